// What the keeping of previous versions may cost and how long they stay, and where it says what
// it could not do.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace cimtekercs::versions {

struct TVersionSettings {
  // A book is copied into the versions folder only up to this size; a hard link costs nothing.
  std::uint64_t copy_limit = std::uint64_t{256} << 20;
  // Kept at every save: the newest `keep_count` versions of a book, and all younger than
  // `keep_age`.
  std::size_t keep_count = 20;
  std::chrono::seconds keep_age = std::chrono::hours(24 * 7);
  // Copies even where a hard link would do, as when the folder is on another file system.
  bool always_copy = false;
};

// The environment variable that sets the copy limit, in megabytes (MiB).
inline constexpr const char* kCopyLimitVariable = "CIMTEKERCS_VERSION_COPY_LIMIT_MB";

// The settings in force: the defaults, with the copy limit from the environment when it is set.
const TVersionSettings& VersionSettings();
void SetVersionSettings(const TVersionSettings& settings);

// Where the notices go: standard error unless the program shows them elsewhere (a status bar).
// An empty function brings standard error back.
void SetNoticeSink(std::function<void(const std::string&)> sink);
// One line about the versions of the book at `real_path`. The same text for the same book is said
// once per process: a book saved again and again (autosave) does not repeat it.
void Notice(const std::string& real_path, const std::string& text);

}  // namespace cimtekercs::versions
