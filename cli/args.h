// Parses a subcommand's arguments: positionals, --name value (or --name=value) and plain flags.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cimtekercs::cli {

class Args {
 public:
  // `valued` options take a value and may repeat; `flags` take none. Throws UsageError.
  Args(const std::vector<std::string>& args, const std::set<std::string>& valued,
       const std::set<std::string>& flags);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool Has(const std::string& name) const;
  bool Flag(const std::string& name) const { return flags_.count(name) > 0; }
  // The last value given for the option, or `fallback`.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  std::vector<std::string> Values(const std::string& name) const;
  bool WantsHelp() const { return help_; }

 private:
  std::vector<std::string> positionals_;
  std::map<std::string, std::vector<std::string>> values_;
  std::set<std::string> flags_;
  bool help_ = false;
};

}  // namespace cimtekercs::cli
