#include "versions/keepversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "phonebook/bookreplace.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "phonebook/recordfile.h"
#include "versions/versionsettings.h"
#include "versions/versionstore.h"

namespace cimtekercs::versions {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// "256 MB", "300,5 MB" (rounded up: a book just over the limit never reads as the limit), or bytes
// below a megabyte.
std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  if (bytes < kMegabyte) return std::to_string(bytes) + " bájt";
  const std::uint64_t tenths = (bytes * 10 + kMegabyte - 1) / kMegabyte;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " MB";
}

// The folder and those above it that are missing, private to the user as data folders are.
void MakeFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) throw TIOError::FromErrno(errno);
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) throw TIOError::FromErrno(errno);
  if (!S_ISDIR(st.st_mode)) throw TIOError::FromErrno(ENOTDIR);
}

// A copy that appears under its name only once complete, with the book's permission bits.
void CopyBook(const std::string& book, const struct stat& st, const std::string& to) {
  const RecordFile from = RecordFile::OpenForReading(book);
  TNewFile copy(to, &st);
  std::vector<char> block(kCopyBlock);
  std::uint64_t offset = 0;
  for (;;) {
    const std::size_t read = from.ReadAt(offset, block.data(), block.size());
    if (read == 0) break;
    copy.File().WriteAt(offset, block.data(), read);
    offset += read;
  }
  copy.File().Sync();
  copy.Commit(/*replace=*/false);
}

// Makes the version of the book as it is now; returns its path, or empty when none was made.
std::string MakeVersion(const std::string& real_path) {
  struct stat st {};
  if (::stat(real_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const TVersionSettings& settings = VersionSettings();
  const std::string folder = VersionsFolder();
  if (folder.empty()) throw TIOError(kFileNotFound);
  MakeFolder(folder);
  std::int64_t time_us = NowMicroseconds();
  for (int attempt = 0;; ++attempt, ++time_us) {
    const std::string path = folder + "/" + VersionName(real_path, time_us);
    if (!settings.always_copy) {
      if (::link(real_path.c_str(), path.c_str()) == 0) return path;
      // Another file system (or one without links, or links not allowed): a copy then.
      if (errno == EEXIST && attempt < 100) continue;
    }
    if (static_cast<std::uint64_t>(st.st_size) > settings.copy_limit) {
      Notice(real_path, "Nem készült korábbi változat (" + NameOf(real_path) +
                            "): " + SizeText(static_cast<std::uint64_t>(st.st_size)) +
                            ", nagyobb a másolás határánál (" + SizeText(settings.copy_limit) +
                            ").");
      return {};
    }
    try {
      CopyBook(real_path, st, path);
      return path;
    } catch (const TIOError& error) {
      if (error.Code() != EEXIST || attempt >= 100) throw;
    }
  }
}

}  // namespace

void ReplaceKeepingVersion(const std::string& book_path, const std::function<void()>& replace) {
  const std::string real_path = RealBookPath(book_path);
  std::string version;
  try {
    version = MakeVersion(real_path);
  } catch (const std::bad_alloc&) {
    // The save goes on without it; the user hears why, once.
    Notice(real_path, "Nem készült korábbi változat (" + NameOf(real_path) +
                          "): " + TIOError(kOutOfMemory).what() + ".");
  } catch (const std::exception& error) {
    Notice(real_path,
           "Nem készült korábbi változat (" + NameOf(real_path) + "): " + error.what() + ".");
  }
  try {
    replace();
  } catch (...) {
    // The book stays what it was, and may yet be written in place: its link must not follow.
    if (!version.empty()) ::unlink(version.c_str());
    throw;
  }
  try {
    PruneVersions(real_path, NowMicroseconds(), VersionSettings());
  } catch (...) {
    // Pruning is tidying: what stays is removed at the next save.
  }
}

std::string KeepAsVersion(const std::string& book_path,
                          const std::function<void(const std::string& path)>& write) {
  const std::string real_path = RealBookPath(book_path);
  const std::string folder = VersionsFolder();
  if (folder.empty()) throw TIOError(kFileNotFound);
  MakeFolder(folder);
  std::int64_t time_us = NowMicroseconds();
  for (int attempt = 0;; ++attempt, ++time_us) {
    const std::string path = folder + "/" + VersionName(real_path, time_us);
    try {
      write(path);
      try {
        PruneVersions(real_path, NowMicroseconds(), VersionSettings());
      } catch (...) {
        // Tidying only, as after a save.
      }
      return path;
    } catch (const TIOError& error) {
      if (error.Code() != EEXIST || attempt >= 100) throw;
    }
  }
}

void InstallVersionKeeping() {
  SetReplaceKeeper(ReplaceKeepingVersion);
}

}  // namespace cimtekercs::versions
