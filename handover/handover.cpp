#include "handover/handover.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cimtekercs::handover {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A folder of this user's alone: a socket there cannot be put up by another user.
bool PrivateFolder(const std::string& path) {
  // Made if missing; one that another start made at the same moment serves as well.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

std::string DisplayKey() {
  std::string display = Env("WAYLAND_DISPLAY");
  if (display.empty()) display = Env("DISPLAY");
  std::string key;
  for (const char c : display) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    key += plain ? c : '_';
  }
  return key;
}

bool Address(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Connects to the program listening at `address`: -1 when none does.
int Connect(const sockaddr_un& address) {
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.Get() < 0) return -1;
  while (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINTR) return -1;
  }
  return fd.Release();
}

int Listen(const sockaddr_un& address) {
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.Get() < 0) return -1;
  // Nobody answered under the lock: a socket file still there was left by a program that ended.
  ::unlink(address.sun_path);
  if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.Get(), 16) != 0) {
    return -1;
  }
  return fd.Release();
}

}  // namespace

std::string SocketPath() {
  std::string folder = Env("XDG_RUNTIME_DIR");
  if (folder.empty() || !PrivateFolder(folder)) {
    folder = "/tmp/cimtekercs-" + std::to_string(::getuid());
    if (!PrivateFolder(folder)) return {};
  }
  std::string path = folder + "/cimtekercs-" + DisplayKey() + ".socket";
  sockaddr_un address{};
  return Address(path, address) ? path : std::string();
}

std::string EncodeBooks(const std::vector<std::string>& paths) {
  std::string message;
  for (const std::string& path : paths) {
    message += path;
    message += '\0';
  }
  return message;
}

std::vector<std::string> DecodeBooks(std::string_view bytes) {
  std::vector<std::string> paths;
  for (std::size_t end = bytes.find('\0'); end != std::string_view::npos; end = bytes.find('\0')) {
    if (end > 0) paths.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return paths;
}

TStartRole HandOverOrListen(const std::string& socket_path, const std::vector<std::string>& paths) {
  sockaddr_un address{};
  if (!Address(socket_path, address)) return {};
  const std::string lock_path = socket_path + ".lock";
  Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.Get() < 0) return {};
  while (::flock(lock.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) return {};
  }
  if (const Descriptor running(Connect(address)); running.Get() >= 0) {
    // A program that ended between the connect and the write takes nothing: this start listens
    // in its place then, and opens the books itself.
    if (WriteAll(running.Get(), EncodeBooks(paths))) return {true, -1};
  }
  return {false, Listen(address)};
}

bool ReadHandedBooks(int fd, std::string& message) {
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      message.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    return true;  // closed, or an error: what came is all there is
  }
}

}  // namespace cimtekercs::handover
