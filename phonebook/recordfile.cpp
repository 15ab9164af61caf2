#include "phonebook/recordfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "phonebook/ioerror.h"

namespace cimtekercs {
namespace {

int OpenChecked(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw TIOError::FromErrno(errno);
  // A folder opens read-only on some systems before the write fails; refuse it here.
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw TIOError::FromErrno(EISDIR);
  }
  return fd;
}

}  // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), locked_(std::exchange(other.locked_, false)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    locked_ = std::exchange(other.locked_, false);
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

RecordFile RecordFile::OpenExisting(const std::string& path) {
  return RecordFile(OpenChecked(path, O_RDWR));
}

RecordFile RecordFile::OpenForReading(const std::string& path) {
  return RecordFile(OpenChecked(path, O_RDONLY));
}

RecordFile RecordFile::OpenOrCreate(const std::string& path) {
  return RecordFile(OpenChecked(path, O_RDWR | O_CREAT));
}

RecordFile RecordFile::Adopt(int fd) { return RecordFile(fd); }

bool RecordFile::TryLock() {
  if (fd_ < 0) return false;
  if (locked_) return true;
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  // Without locks on its file system (ENOLCK, EOPNOTSUPP) a book is written as it always was.
  if (rc == 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) locked_ = true;
  return locked_;
}

void RecordFile::Unlock() {
  if (fd_ < 0 || !locked_) return;
  while (::flock(fd_, LOCK_UN) != 0 && errno == EINTR) {
  }
  locked_ = false;
}

bool RecordFile::IsFileAt(const std::string& path) const {
  struct stat mine{};
  struct stat named{};
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

std::uint64_t RecordFile::Size() const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) throw TIOError::FromErrno(errno);
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t RecordFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw TIOError::FromErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

namespace {

// Below this a block goes to the file by pwrite: the pipe is not worth its calls.
constexpr std::size_t kSpliceFrom = 64 * 1024;

// Writes through a pipe: the buffer's pages are lent to the pipe (vmsplice) and the kernel copies
// them into the file from there (splice). On some machines the kernel copies from its own pages
// into a file's pages at several times the speed it copies from a process's memory, the copy
// pwrite makes. Returns the bytes written: fewer where the file or the kernel takes no splice
// (the caller writes the rest); throws TIOError for a failed write.
std::size_t SpliceAt(int fd, std::uint64_t offset, const char* in, std::size_t length) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return 0;
  // The largest pipe an unprivileged process may ask for; the default one takes 16 pages a turn.
  ::fcntl(pipe_ends[1], F_SETPIPE_SZ, 1 << 20);
  std::size_t done = 0;
  int error = 0;
  while (done < length && error == 0) {
    iovec piece{const_cast<char*>(in + done), length - done};
    const ssize_t lent = ::vmsplice(pipe_ends[1], &piece, 1, 0);
    if (lent <= 0) break;  // no splice here: the rest by pwrite
    // The pipe is emptied into the file before the buffer is used again: the copy is made then.
    auto at = static_cast<loff_t>(offset + done);
    std::size_t moved = 0;
    while (moved < static_cast<std::size_t>(lent)) {
      const ssize_t n = ::splice(pipe_ends[0], nullptr, fd, &at,
                                 static_cast<std::size_t>(lent) - moved, SPLICE_F_MOVE);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : -1;  // nothing taken: a full disk, as for pwrite
        break;
      }
      moved += static_cast<std::size_t>(n);
    }
    done += moved;
  }
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  // A file that takes no splice at all is written by pwrite; a write that failed is the write's.
  if (error != 0 && !(done == 0 && (error == EINVAL || error == EBADF))) {
    throw error < 0 ? TIOError(kDiskFull) : TIOError::FromErrno(error);
  }
  return done;
}

}  // namespace

void RecordFile::WriteAt(std::uint64_t offset, const void* buffer, std::size_t length) {
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = length >= kSpliceFrom ? SpliceAt(fd_, offset, in, length) : 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd_, in + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw TIOError::FromErrno(errno);
    }
    if (n == 0) throw TIOError(kDiskFull);
    done += static_cast<std::size_t>(n);
  }
}

namespace {
bool g_kernel_copy_refused = false;
}  // namespace

void RecordFile::SetKernelCopyRefusedForTest(bool refused) { g_kernel_copy_refused = refused; }

std::uint64_t RecordFile::CopyFrom(const RecordFile& source, std::uint64_t from,
                                   std::uint64_t offset, std::uint64_t length) {
  if (g_kernel_copy_refused) return 0;
  auto in = static_cast<loff_t>(from);
  auto out = static_cast<loff_t>(offset);
  std::uint64_t done = 0;
  while (done < length) {
    const ssize_t n = ::copy_file_range(source.fd_, &in, fd_, &out,
                                        static_cast<std::size_t>(length - done), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Failures of the write itself are the write's; any other refusal leaves the copy to the
      // caller (file systems, kernels and file kinds that do not copy between these two files).
      if (errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EFBIG) {
        throw TIOError::FromErrno(errno);
      }
      break;
    }
    if (n == 0) break;
    done += static_cast<std::uint64_t>(n);
  }
  return done;
}

void RecordFile::Truncate(std::uint64_t length) {
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) throw TIOError::FromErrno(errno);
}

void RecordFile::StartWriteback(std::uint64_t offset, std::uint64_t length) {
  ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
}

void RecordFile::Sync() {
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) throw TIOError::FromErrno(errno);
}

void RecordFile::Close() {
  if (fd_ < 0) return;
  locked_ = false;
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) throw TIOError::FromErrno(errno);
}

}  // namespace cimtekercs
