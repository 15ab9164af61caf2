/*
 * Builds a TFileIdentity from stat of a path or fstat of an open RecordFile. Both go through
 * IdentityOf, and a failed call or anything but a regular file gives none.
 */
#include "phonebook/fileidentity.h"

#include <sys/stat.h>

namespace cimtekercs {

namespace {

std::optional<TFileIdentity> IdentityOf(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  TFileIdentity identity;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds are folded into one count: 5 s and 250 ns give 5000000250.
  identity.modified_ns =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return identity;
}

}  // namespace

std::optional<TFileIdentity> FileIdentityAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

std::optional<TFileIdentity> FileIdentityOf(const RecordFile& file) {
  struct stat st {};
  if (!file.IsOpen() || ::fstat(file.Descriptor(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

}  // namespace cimtekercs
