/*
 * Keeps one settings object for the process and routes version notices. The settings are read from
 * the environment at first use, and SetVersionSettings can replace them. A notice goes to the sink
 * the program set, or to standard error when none is set, and each book-and-text pair is said only
 * once.
 */
#include "versions/versionsettings.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <set>
#include <utility>

namespace cimtekercs::versions {
namespace {

TVersionSettings FromEnvironment() {
  TVersionSettings settings;
  if (const char* text = std::getenv(kCopyLimitVariable); text != nullptr && *text != '\0') {
    std::uint64_t megabytes = 0;
    const char* end = text + std::char_traits<char>::length(text);
    const auto [stop, error] = std::from_chars(text, end, megabytes);
    // A value that is no number leaves the default: the versions are a safety net, not a command.
    if (error == std::errc() && stop == end && megabytes <= (UINT64_MAX >> 20)) {
      settings.copy_limit = megabytes << 20;
    }
  }
  return settings;
}

TVersionSettings& Current() {
  // Built on the first call, so the variable is read once; later changes to it are not seen.
  static TVersionSettings settings = FromEnvironment();
  return settings;
}

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

const TVersionSettings& VersionSettings() {
  return Current();
}

void SetVersionSettings(const TVersionSettings& settings) {
  Current() = settings;
}

void SetNoticeSink(std::function<void(const std::string&)> sink) {
  Sink() = std::move(sink);
}

void Notice(const std::string& real_path, const std::string& text) {
  static std::set<std::pair<std::string, std::string>> said;
  // emplace fails for a pair already said, and that pair is then never said again in this process.
  if (!said.emplace(real_path, text).second) return;
  if (Sink()) {
    Sink()(text);
  } else {
    std::cerr << text << '\n';
  }
}

}  // namespace cimtekercs::versions
