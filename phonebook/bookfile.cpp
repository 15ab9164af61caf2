#include "phonebook/bookfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "phonebook/ioerror.h"

namespace cimtekercs {
namespace {

void WriteRuns(RecordFile& file, const RecordStore& store) {
  std::uint64_t offset = 0;
  store.ForEachRun([&](const TAdatlap* run, std::size_t count) {
    file.WriteAt(offset, run, count * kRecordSize);
    offset += count * kRecordSize;
  });
}

void WriteInPlace(RecordFile& file, const RecordStore& store) {
  WriteRuns(file, store);
  file.Truncate(static_cast<std::uint64_t>(store.Size()) * kRecordSize);
  file.Sync();
}

std::string ResolvedTarget(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the data itself is already on disk
  ::close(fd);
}

}  // namespace

void ReadAllRecords(const RecordFile& file, RecordStore& store) {
  const std::uint64_t size = file.Size();
  std::uint64_t whole = size / kRecordSize;
  std::uint64_t offset = 0;
  while (whole > 0) {
    std::size_t granted = 0;
    TAdatlap* block = store.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(whole, SIZE_MAX)),
                                    &granted);
    const std::size_t bytes = file.ReadAt(offset, block, granted * kRecordSize);
    const std::size_t records = bytes / kRecordSize;
    store.CommitReserved(records);
    if (records < granted) throw TIOError(kReadBeyondEnd);  // the file shrank while we read it
    offset += bytes;
    whole -= records;
  }
  // An empty file fails at its first read, a partial record at its own.
  if (size == 0 || size % kRecordSize != 0) throw TIOError(kReadBeyondEnd);
}

void WriteWholeList(RecordFile& file, const std::string& path, const RecordStore& store) {
  const std::string target = ResolvedTarget(path);
  struct stat st{};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(file, store);

  const std::string folder = FolderOf(target);
  std::string temp_name = target + ".XXXXXX";
  std::vector<char> temp_path(temp_name.begin(), temp_name.end());
  temp_path.push_back('\0');
  const int fd = ::mkostemp(temp_path.data(), O_CLOEXEC);
  if (fd < 0) return WriteInPlace(file, store);

  RecordFile temp = RecordFile::Adopt(fd);
  try {
    if (exists) {
      ::fchmod(fd, st.st_mode & 07777);
      if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Keeping the owner needs privileges we may not have; the bits above are what matters.
      }
    }
    WriteRuns(temp, store);
    temp.Sync();
    if (::rename(temp_path.data(), target.c_str()) != 0) throw TIOError::FromErrno(errno);
  } catch (...) {
    ::unlink(temp_path.data());
    throw;
  }
  SyncFolder(folder);
  file = std::move(temp);
}

void AppendRecord(RecordFile& file, const TAdatlap& record) {
  const std::uint64_t end = file.Size();
  try {
    file.WriteAt(end, &record, kRecordSize);
    file.Sync();  // a committed record is the user's work: it must survive a crash
  } catch (...) {
    try {
      file.Truncate(end);
    } catch (...) {
      // The write error is the one worth reporting.
    }
    throw;
  }
}

}  // namespace cimtekercs
