#include "printing/pdffile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"

namespace cimtekercs {
namespace {

constexpr std::size_t kBlock = 1 << 18;

}  // namespace

TPdfFile::TPdfFile(const std::string& path) {
  struct stat st{};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw TIOError::FromErrno(errno);
  } else {
    char resolved[PATH_MAX];
    const bool real = exists && ::realpath(path.c_str(), resolved) != nullptr;
    fresh_ = std::make_unique<TNewFile>(real ? std::string(resolved) : path, exists ? &st : nullptr);
    fd_ = fresh_->File().Descriptor();
  }
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TPdfFile::~TPdfFile() {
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
  buffer_.append(data, static_cast<std::size_t>(size));
  if (buffer_.size() >= kBlock) Flush();
  return size;
}

void TPdfFile::Flush() {
  std::size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

}  // namespace cimtekercs
