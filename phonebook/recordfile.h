// An open book file: POSIX calls behind RAII, moving whole blocks of bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cimtekercs {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens an existing file for reading and writing; never creates one. Throws TIOError.
  static RecordFile OpenExisting(const std::string& path);
  // Opens an existing file for reading only, as the commands that never write a book do. Throws
  // TIOError.
  static RecordFile OpenForReading(const std::string& path);
  // Opens a file for reading and writing, creating it when missing; its contents stay. Throws TIOError.
  static RecordFile OpenOrCreate(const std::string& path);
  // Adopts an open descriptor.
  static RecordFile Adopt(int fd);

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Takes the exclusive advisory lock of this open file (flock) if no other open file holds it:
  // one try, no wait. True when this file holds the lock now; a file system that keeps no locks
  // counts as held. The lock goes when the file is closed. See booklock.h.
  bool TryLock();
  bool Locked() const { return locked_; }
  // Lets the lock go and keeps the file open (a window that lends its book to another writer).
  void Unlock();
  // Whether `path` names this very file now (same device and inode).
  bool IsFileAt(const std::string& path) const;

  std::uint64_t Size() const;
  // Reads up to `length` bytes; fewer only at the end of the file.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const;
  // Writes all bytes or throws; a write that stops short is a full disk.
  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t length);
  // Copies `length` bytes at `from` of `source` to `offset` of this file inside the kernel, never
  // through this process's memory. Returns how many it copied: fewer where the file system will
  // not copy between the two files (the caller copies the rest itself) or where `source` ends.
  // Throws TIOError for a failed write (a full disk, say).
  std::uint64_t CopyFrom(const RecordFile& source, std::uint64_t from, std::uint64_t offset,
                         std::uint64_t length);
  // For tests: CopyFrom copies nothing, as where the file system refuses it.
  static void SetKernelCopyRefusedForTest(bool refused);
  void Truncate(std::uint64_t length);
  // Starts writing [offset, offset + length) to the disk without waiting for it: a writer of a big
  // file that calls it as it goes finds little left for its Sync. Advice only: no error.
  void StartWriteback(std::uint64_t offset, std::uint64_t length);
  void Sync();
  void Close();

 private:
  explicit RecordFile(int fd) : fd_(fd) {}
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace cimtekercs
