// Which state of a book's file a document read or last wrote: the file itself (device and inode),
// its size and the time of its last change, so that a change by another program is noticed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "phonebook/recordfile.h"

namespace cimtekercs {

struct TFileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  // Nanoseconds since 1970: a program that rewrites the file in place within the same second
  // still changes it.
  std::int64_t modified_ns = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// The file at `path` as it is now; none when nothing (or no regular file) is there.
std::optional<TFileIdentity> FileIdentityAt(const std::string& path);
// The open file as it is now; none when it is not open.
std::optional<TFileIdentity> FileIdentityOf(const RecordFile& file);

}  // namespace cimtekercs
