// A book's previous versions: the files its full saves replaced, kept side by side in the user's
// data folder under names that group them by book and sort them by time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "versions/versionsettings.h"

namespace cimtekercs::versions {

struct TVersion {
  std::string path;
  // When a save replaced it: microseconds since 1970-01-01 UTC.
  std::int64_t time_us = 0;
  std::uint64_t size = 0;
  // The whole records it holds.
  std::uint64_t Records() const;
};

// $XDG_DATA_HOME/cimtekercs/versions ($HOME/.local/share when that is unset or not absolute);
// empty when there is neither.
std::string VersionsFolder();

// The path that names a book for its versions: its links resolved; a book that is not there (any
// more) by its folder's real path and its name.
std::string RealBookPath(const std::string& book_path);

// The file name of the version of the book at `real_path` made at `time_us`: a hash of the real
// path (one book's versions begin alike), the time in UTC (they sort by it), then the book's own
// name.
std::string VersionName(const std::string& real_path, std::int64_t time_us);

// The versions of the book at `book_path` in the versions folder, newest first.
std::vector<TVersion> ListVersions(const std::string& book_path);

// Removes the versions of the book beyond the newest `keep_count` that are older than `keep_age`
// at `now_us`. Best effort: a version that cannot be removed stays.
void PruneVersions(const std::string& book_path, std::int64_t now_us,
                   const TVersionSettings& settings);

// The time now, as version names hold it.
std::int64_t NowMicroseconds();

}  // namespace cimtekercs::versions
