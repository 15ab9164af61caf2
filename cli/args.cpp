/*
 * Splits a subcommand's arguments in one pass from left to right. Anything not starting with "--",
 * and everything after a bare "--", is positional, and "--help" only sets a flag. Every other
 * option must be a known flag or valued option; its value comes from "=value" or from the next
 * argument. The accessors then read the collected map and set.
 */
#include "cli/args.h"

#include "cli/command.h"

namespace cimtekercs::cli {

Args::Args(const std::vector<std::string>& args, const std::set<std::string>& valued,
           const std::set<std::string>& flags) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and single-dash words such as "-x" are positionals.
    if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help") {
      help_ = true;
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool has_inline_value = false;
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_inline_value = true;
    }
    // A name found in both sets is treated as a flag.
    if (flags.count(name) > 0) {
      if (has_inline_value) throw UsageError("--" + name + " takes no value");
      flags_.insert(name);
    } else if (valued.count(name) > 0) {
      if (!has_inline_value) {
        if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
        // The next argument is taken even when it starts with "--". For example, "--vnev --knev"
        // stores "--knev" as the value of vnev.
        value = args[++i];
      }
      values_[name].push_back(value);
    } else {
      throw UsageError("unknown option --" + name);
    }
  }
}

bool Args::Has(const std::string& name) const { return values_.count(name) > 0; }

std::string Args::Value(const std::string& name, const std::string& fallback) const {
  const auto it = values_.find(name);
  // A repeated option answers with its last value.
  return it == values_.end() ? fallback : it->second.back();
}

std::vector<std::string> Args::Values(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace cimtekercs::cli
