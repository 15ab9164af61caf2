#include "phonebook/bookfile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"

namespace cimtekercs {
namespace {

std::uint64_t WriteRuns(RecordFile& file, const RecordStore& store) {
  std::uint64_t offset = 0;
  store.ForEachRun([&](const TAdatlap* run, std::size_t count) {
    file.WriteAt(offset, run, count * kRecordSize);
    offset += count * kRecordSize;
  });
  return offset;
}

void WriteInPlace(RecordFile& file, const ContentWriter& write) {
  file.Truncate(write(file));
  file.Sync();
}

std::string ResolvedTarget(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

// The most memory a book may take: the machine's memory, and the process's own limits.
std::uint64_t MemoryCap() {
  std::uint64_t cap = UINT64_MAX;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) {
    cap = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
  }
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      cap = std::min<std::uint64_t>(cap, limit.rlim_cur);
    }
  }
  return cap;
}

// The list is counted in 32-bit numbers (Count, Position, the link words).
constexpr std::uint64_t kMostRecords = INT32_MAX;

void WriteNewFile(RecordFile& file, const std::string& target, const ContentWriter& write,
                  const struct stat* like) {
  TNewFile fresh(target, like);
  write(fresh.File());
  fresh.File().Sync();
  fresh.Commit(/*replace=*/like != nullptr);
  file = fresh.Release();
}

}  // namespace

bool ReadAllRecords(const RecordFile& file, RecordStore& store, const ReadProgress& progress) {
  const std::uint64_t size = file.Size();
  std::uint64_t whole = size / kRecordSize;
  // A book bigger than the memory it could ever have is refused before anything is read.
  if (whole > kMostRecords || size > MemoryCap()) throw TIOError(kOutOfMemory);
  const auto total = static_cast<std::size_t>(whole);
  std::size_t read = 0;
  std::uint64_t offset = 0;
  while (whole > 0) {
    if (progress && !progress(read, total)) return false;
    std::size_t granted = 0;
    TAdatlap* block = nullptr;
    try {
      block = store.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(whole, SIZE_MAX)),
                            &granted);
    } catch (const std::bad_alloc&) {
      throw TIOError(kOutOfMemory);
    }
    const std::size_t bytes = file.ReadAt(offset, block, granted * kRecordSize);
    const std::size_t records = bytes / kRecordSize;
    store.CommitReserved(records);
    if (records < granted) throw TIOError(kReadBeyondEnd);  // the file shrank while we read it
    offset += bytes;
    whole -= records;
    read += records;
  }
  // An empty file fails at its first read, a partial record at its own.
  if (size == 0 || size % kRecordSize != 0) throw TIOError(kReadBeyondEnd);
  if (progress) progress(read, total);
  return true;
}

void WriteWholeList(RecordFile& file, const std::string& path, const RecordStore& store) {
  WriteWholeContent(file, path, [&](RecordFile& to) { return WriteRuns(to, store); });
}

void WriteWholeContent(RecordFile& file, const std::string& path, const ContentWriter& write) {
  const std::string target = ResolvedTarget(path);
  struct stat st{};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) throw TIOError::FromErrno(errno);
    return WriteNewFile(file, target, write, nullptr);
  }
  if (!S_ISREG(st.st_mode)) return WriteInPlace(file, write);
  try {
    WriteNewFile(file, target, write, &st);
  } catch (const TIOError& error) {
    // Only a folder that takes no new file, beside a book that is open for writing, is written in
    // place; for want of space, inodes, descriptors or a name the save fails and the book stays.
    if (error.Code() != kFileAccessDenied || !file.IsOpen() || !file.IsFileAt(target)) throw;
    // Whether the folder refused the new file or the rename: the new file is gone either way.
    WriteInPlace(file, write);
  }
}

void WriteNewBook(RecordFile& file, const std::string& path, const RecordStore& store) {
  WriteNewContent(file, path, [&](RecordFile& to) { return WriteRuns(to, store); });
}

void WriteNewContent(RecordFile& file, const std::string& path, const ContentWriter& write) {
  WriteNewFile(file, ResolvedTarget(path), write, nullptr);
}

void AppendRecord(RecordFile& file, const TAdatlap& record) {
  // After the last whole record: a torn end left by a writer that was stopped is written over.
  const std::uint64_t size = file.Size();
  const std::uint64_t end = size - size % kRecordSize;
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
