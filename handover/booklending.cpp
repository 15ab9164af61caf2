/*
 * Asks every program listening in the socket folder to lend one book, following the protocol in
 * booklending.h. BorrowBook lists the folder's socket files with SocketsIn, connects to each,
 * sends the request from EncodeLendRequest and waits for the one-byte answer. It keeps each lent
 * connection in the TBookLoan it returns. LendRequestPath and MayBeLendRequest are the listening
 * side's parsers for the same message. A loan closes its descriptors when it is released, moved
 * over or destroyed.
 */
#include "handover/booklending.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "handover/handover.h"

namespace cimtekercs::handover {
namespace {

// The length is given because the zero byte is part of the word; built from the literal alone, the
// view would stop before it.
constexpr std::string_view kLendWord("lend\0", 5);

// The length check keeps prefix and suffix from overlapping, so "cimtekercs-.socket" (18 bytes, an
// empty display key) is the shortest name that matches.
bool IsSocketName(const std::string& name) {
  const std::string prefix = "cimtekercs-";
  const std::string suffix = ".socket";
  return name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder that cannot be opened gives no sockets; the names come in readdir's order.
std::vector<std::string> SocketsIn(const std::string& folder) {
  std::vector<std::string> sockets;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return sockets;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsSocketName(entry->d_name)) sockets.push_back(folder + "/" + entry->d_name);
  }
  ::closedir(dir);
  return sockets;
}

int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating zero, so a path of exactly its size is refused.
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A connect cut short by a signal is retried; any other failure closes the socket and gives -1.
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a peer that has gone return an error instead of raising SIGPIPE; a send
    // of zero bytes also counts as failure.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The program's one-byte answer; kNotOpen when none came in time.
char Answer(int fd, std::chrono::milliseconds wait) {
  pollfd ready{fd, POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&ready, 1, static_cast<int>(wait.count()));
  } while (rc < 0 && errno == EINTR);
  // A timeout (0) or a poll error gives kNotOpen; a peer that closed without answering reaches
  // recv, reads 0 bytes and gives kNotOpen too.
  if (rc <= 0) return kNotOpen;
  char answer = kNotOpen;
  ssize_t n;
  do {
    n = ::recv(fd, &answer, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n == 1 ? answer : kNotOpen;
}

}  // namespace

// For "/b" the message is "lend", a zero byte, "/b" and a zero byte: 8 bytes.
std::string EncodeLendRequest(const std::string& path) {
  std::string message(kLendWord);
  message += path;
  message += '\0';
  return message;
}

std::optional<std::string> LendRequestPath(std::string_view message) {
  // A message shorter than the word compares unequal here, so a partial message gives none.
  if (message.substr(0, kLendWord.size()) != kLendWord) return std::nullopt;
  message.remove_prefix(kLendWord.size());
  const std::size_t end = message.find('\0');
  // No zero byte yet means the path is not whole, and an empty path is no request; bytes after the
  // zero are ignored.
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  return std::string(message.substr(0, end));
}

bool MayBeLendRequest(std::string_view message) {
  // Compares only as much as has come: an empty message and "le" may still be one, while "lx" may
  // not.
  const std::size_t n = std::min(message.size(), kLendWord.size());
  return message.substr(0, n) == kLendWord.substr(0, n);
}

TBookLoan::TBookLoan(TBookLoan&& other) noexcept
    : refused(other.refused), lent(other.lent), connections_(std::move(other.connections_)) {
  // A moved-from vector is only valid, not surely empty; clearing it keeps the other's destructor
  // from closing the moved descriptors.
  other.connections_.clear();
}

TBookLoan& TBookLoan::operator=(TBookLoan&& other) noexcept {
  if (this != &other) {
    // This loan's own connections are closed first, since their books would otherwise never be
    // given back.
    Release();
    refused = other.refused;
    lent = other.lent;
    connections_ = std::move(other.connections_);
    other.connections_.clear();
  }
  return *this;
}

TBookLoan::~TBookLoan() { Release(); }

void TBookLoan::Release() {
  for (const int fd : connections_) ::close(fd);
  connections_.clear();
}

TBookLoan BorrowBook(const std::string& path, const std::string& socket_folder,
                     std::chrono::milliseconds wait) {
  std::string folder = socket_folder;
  if (folder.empty()) {
    const std::string own = SocketPath();
    // Without a usable socket path the default loan is returned: nothing lent and nothing refused.
    if (own.empty()) return {};
    // The folder is the socket path without its last component.
    folder = own.substr(0, own.rfind('/'));
  }
  TBookLoan loan;
  const std::string request = EncodeLendRequest(path);
  for (const std::string& socket : SocketsIn(folder)) {
    // A socket file a program left behind answers no connection.
    const int fd = Connect(socket);
    if (fd < 0) continue;
    // A failed send counts as kNotOpen. Any byte other than kLent or kRefused only closes the
    // connection.
    const char answer = SendAll(fd, request) ? Answer(fd, wait) : kNotOpen;
    if (answer == kLent) {
      loan.Keep(fd);
      ++loan.lent;
      continue;
    }
    ::close(fd);
    // Asking goes on after a refusal, so every program still gets the request.
    if (answer == kRefused) loan.refused = true;
  }
  // On a refusal every kept connection is closed, giving back what others lent, while lent keeps
  // its count.
  if (loan.refused) loan.Release();
  return loan;
}

}  // namespace cimtekercs::handover
