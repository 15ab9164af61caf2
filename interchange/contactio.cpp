#include "interchange/contactio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "phonebook/ioerror.h"

namespace cimtekercs::interchange {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw TIOError::FromErrno(errno);
    if (n == 0) throw TIOError(kDiskFull);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw TIOError::FromErrno(errno);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw TIOError::FromErrno(errno);
  if (S_ISDIR(info.st_mode)) throw TIOError::FromErrno(EISDIR);
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  alignas(4096) char buffer[1 << 16];  // the kernel copies into a page-aligned block fastest
  while (true) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw TIOError::FromErrno(errno);
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::string temp = path + ".XXXXXX";
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.Get() < 0) {
    // A folder that takes no new file: the target itself, written in place.
    const Descriptor direct(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (direct.Get() < 0) throw TIOError::FromErrno(errno);
    WriteAll(direct.Get(), bytes);
    return;
  }
  try {
    // mkstemp makes the file private; an export gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd.Get(), 0666 & ~mask);
    WriteAll(fd.Get(), bytes);
    if (::fsync(fd.Get()) != 0) throw TIOError::FromErrno(errno);
    if (::close(fd.Release()) != 0) throw TIOError::FromErrno(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) throw TIOError::FromErrno(errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace cimtekercs::interchange
