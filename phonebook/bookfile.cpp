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

#include "phonebook/bookreplace.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "phonebook/memorycap.h"
#include "phonebook/newfile.h"

namespace cimtekercs {
namespace {

// The store's chunks begin on huge-page boundaries: every run is written from aligned memory.
std::uint64_t WriteRuns(RecordFile& file, const RecordStore& store) {
  std::uint64_t offset = 0;
  store.ForEachRun([&](const TAdatlap* run, std::size_t count) {
    file.WriteAt(offset, run, count * kRecordSize);
    offset += count * kRecordSize;
  });
  return offset;
}

BookContent ListContent(const RecordStore& store) {
  return [&store](RecordFile& out, bool) { return WriteRuns(out, store); };
}

void WriteInPlace(RecordFile& file, const BookContent& content) {
  file.Truncate(content(file, /*in_place=*/true));
  file.Sync();
}

std::string ResolvedTarget(const std::string& path) {
  return ResolvedPath(path);
}

// The list is counted in 32-bit numbers (Count, Position, the link words).
constexpr std::uint64_t kMostRecords = INT32_MAX;

void WriteNewFile(RecordFile& file, const std::string& target, const BookContent& content,
                  const struct stat* like, mode_t mode = 0666) {
  TNewFile fresh(target, like, mode);
  content(fresh.File(), /*in_place=*/false);
  fresh.File().Sync();
  if (like != nullptr) {
    // The file it replaces stays as the book's previous version.
    ReplaceBookFile(target, [&] { fresh.Commit(/*replace=*/true); });
  } else {
    fresh.Commit(/*replace=*/false);
  }
  file = fresh.Release();
}

}  // namespace

std::size_t WholeRecords(const RecordFile& file) {
  const std::uint64_t size = file.Size();
  const std::uint64_t whole = size / kRecordSize;
  if (whole > kMostRecords) throw TIOError(kOutOfMemory);
  if (size % kRecordSize != 0) throw TIOError(kReadBeyondEnd);
  return static_cast<std::size_t>(whole);
}

void LinkAsRead(TAdatlap& record, std::size_t index, std::size_t total) {
  // ReadAllRecords reads a store chunk at a time, and each block read links its first record to
  // the one before it and ends the list at its last.
  constexpr std::size_t kBlock = RecordStore::kChunkRecords;
  if (index % kBlock == 0) record.SetPrevLink(static_cast<std::uint32_t>(index));
  if (index + 1 == total) {
    record.SetNextLink(0);
  } else if ((index + 1) % kBlock == 0) {
    record.SetNextLink(static_cast<std::uint32_t>(index + 2));
  }
}

void LinkInList(TAdatlap& record, std::size_t index, std::size_t total) {
  record.SetPrevLink(static_cast<std::uint32_t>(index));
  record.SetNextLink(index + 1 < total ? static_cast<std::uint32_t>(index + 2) : 0);
}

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
  // A partial record fails at its own read; an empty file is a book without records.
  if (size % kRecordSize != 0) throw TIOError(kReadBeyondEnd);
  if (progress) progress(read, total);
  return true;
}

void WriteWholeList(RecordFile& file, const std::string& path, const RecordStore& store,
                    mode_t new_mode) {
  ReplaceBook(file, path, ListContent(store), new_mode);
}

void ReplaceBook(RecordFile& file, const std::string& path, const BookContent& content,
                 mode_t new_mode, TNoNewFile no_new_file) {
  const std::string target = ResolvedTarget(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) throw TIOError::FromErrno(errno);
    return WriteNewFile(file, target, content, nullptr, new_mode);
  }
  if (!S_ISREG(st.st_mode)) return WriteInPlace(file, content);
  try {
    WriteNewFile(file, target, content, &st);
  } catch (const TIOError& error) {
    // Only a folder that takes no new file, beside a book that is open for writing, is written in
    // place; for want of space, inodes, descriptors or a name the save fails and the book stays.
    if (error.Code() != kFileAccessDenied || !file.IsOpen() || !file.IsFileAt(target)) throw;
    if (no_new_file == TNoNewFile::kRefuse) {
      throw TIOError(kFileAccessDenied, booktexts::kNoNewFileInFolder);
    }
    // Whether the folder refused the new file or the rename: the new file is gone either way.
    WriteInPlace(file, content);
  }
}

void WriteNewBook(RecordFile& file, const std::string& path, const RecordStore& store,
                  mode_t mode) {
  WriteNewContent(file, path, ListContent(store), mode);
}

void WriteNewContent(RecordFile& file, const std::string& path, const BookContent& content,
                     mode_t mode) {
  WriteNewFile(file, ResolvedTarget(path), content, nullptr, mode);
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
