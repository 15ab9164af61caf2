/*
 * Sends a PDF writer's output to `path` through a 256 KiB buffer: writeData fills it, and Flush
 * empties it with write and keeps the first errno rather than reporting it. An existing file that
 * is not regular, such as a device or a pipe, is truncated and written in place. Anything else is
 * written as a TNewFile, which Finish syncs and commits over the path. Finish throws the kept
 * error before anything is committed.
 */
#include "printing/pdffile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"

namespace cimtekercs {
namespace {

constexpr std::size_t kBlock = 1 << 18;

}  // namespace

TPdfFile::TPdfFile(const std::string& path, unsigned mode) : buffer_(kBlock) {
  struct stat st{};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw TIOError::FromErrno(errno);
  } else {
    char resolved[PATH_MAX];
    // realpath resolves symbolic links, so the new file is given the link target's path.
    const bool real = exists && ::realpath(path.c_str(), resolved) != nullptr;
    fresh_ = std::make_unique<TNewFile>(real ? std::string(resolved) : path,
                                        exists ? &st : nullptr, static_cast<mode_t>(mode));
    fd_ = fresh_->File().Descriptor();
  }
  // Unbuffered, since buffer_ already gathers writes into blocks.
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TPdfFile::~TPdfFile() {
  // Under fresh_ the descriptor belongs to TNewFile, so it is closed here only when it was opened
  // directly.
  if (!fresh_ && fd_ >= 0) ::close(fd_);
}

void TPdfFile::Finish() {
  Flush();
  QIODevice::close();
  if (error_ != 0) throw TIOError::FromErrno(error_);
  if (fresh_) {
    fresh_->File().Sync();
    fresh_->Commit(/*replace=*/true);
    fresh_->Release().Close();
  } else {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw TIOError::FromErrno(errno);
  }
}

qint64 TPdfFile::writeData(const char* data, qint64 size) {
  auto left = static_cast<std::size_t>(size);
  while (left > 0) {
    const std::size_t n = std::min(left, kBlock - filled_);
    std::memcpy(buffer_.Data() + filled_, data, n);
    filled_ += n;
    data += n;
    left -= n;
    if (filled_ == kBlock) Flush();
  }
  return size;
}

void TPdfFile::Flush() {
  std::size_t done = 0;
  while (error_ == 0 && done < filled_) {
    const ssize_t n = ::write(fd_, buffer_.Data() + done, filled_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns zero bytes is recorded as a full disk.
      error_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  filled_ = 0;
}

}  // namespace cimtekercs
