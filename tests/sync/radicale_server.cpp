/*
 * Runs a local Radicale CardDAV server for the sync tests and talks to it in plain HTTP. The
 * constructor writes a plain-text password file, picks a free loopback port, forks and starts
 * radicale with its storage and logins under the given folder and its output in radicale.log, then
 * polls until it takes a connection, stopping it if it exits or never answers. Request sends one
 * HTTP/1.1 request with Basic authorization and returns the status code; Cards reads the stored
 * .vcf files straight from disk. Stop ends and reaps the child and does nothing once pid_ is not
 * positive.
 */
#include "tests/sync/radicale_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace cimtekercs::testing {

namespace {

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  // With PATH unset the usual system folders are searched.
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // X_OK: the file must be executable, not only present.
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A port no one listens on now: the system's choice for a socket bound to port 0.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(s);
    // Zero means no port; the constructor then starts no server.
    return 0;
  }
  ::close(s);
  return ntohs(address.sin_port);
}

int Connect(int port) {
  // SOCK_CLOEXEC keeps this socket out of any program started later by exec.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

std::string Base64(const std::string& text) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Each three bytes become four digits; e.g. "ab" left over gives n = 0x616200, digits 24, 22 and
  // 8, so "YWI=".
  for (; i + 2 < text.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(text[i]) << 16) |
                       (static_cast<unsigned char>(text[i + 1]) << 8) |
                       static_cast<unsigned char>(text[i + 2]);
    out += {digits[n >> 18], digits[(n >> 12) & 63], digits[(n >> 6) & 63], digits[n & 63]};
  }
  // One byte left gives two digits and "==".
  if (i + 1 == text.size()) {
    const unsigned n = static_cast<unsigned char>(text[i]) << 16;
    out += {digits[n >> 18], digits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == text.size()) {
    const unsigned n = (static_cast<unsigned char>(text[i]) << 16) |
                       (static_cast<unsigned char>(text[i + 1]) << 8);
    out += {digits[n >> 18], digits[(n >> 12) & 63], digits[(n >> 6) & 63], '='};
  }
  return out;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the cards' CR LF line ends as stored.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool SyncProgramsPresent() {
  return OnPath("vdirsyncer") && OnPath("radicale");
}

RadicaleServer::RadicaleServer(const std::string& folder) : folder_(folder) {
  // The password is stored as plain text, matching the plain encryption radicale is told to use.
  std::ofstream(folder_ + "/users") << kUser << ':' << kPassword << '\n';
  port_ = FreePort();
  if (port_ == 0) return;
  const std::string hosts = "127.0.0.1:" + std::to_string(port_);
  const std::string storage = folder_ + "/storage";
  const std::string users = folder_ + "/users";
  const std::string log = folder_ + "/radicale.log";
  pid_ = ::fork();
  if (pid_ == 0) {
    // Both outputs go to one log; stderr opens in append mode so it does not cut off what stdout
    // wrote.
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    ::execlp("radicale", "radicale", "--config", "", "--server-hosts", hosts.c_str(),
             "--storage-filesystem-folder", storage.c_str(), "--auth-type", "htpasswd",
             "--auth-htpasswd-filename", users.c_str(), "--auth-htpasswd-encryption", "plain",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Ready once it takes a connection.
  for (int tries = 0; tries < 300; ++tries) {
    // Up to 300 tries 50 ms apart, about 15 seconds.
    const int s = Connect(port_);
    if (s >= 0) {
      ::close(s);
      return;
    }
    int status = 0;
    // A child that has already exited will never answer, so waiting ends early.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop();
}

void RadicaleServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string RadicaleServer::BookUrl(const std::string& name) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + kUser + "/" + name + "/";
}

int RadicaleServer::Request(const std::string& method, const std::string& path,
                            const std::string& body, const std::string& content_type) {
  const int s = Connect(port_);
  if (s < 0) return -1;
  // Content-Length is always sent, 0 for an empty body, and Connection: close makes the server end
  // the connection after its answer.
  std::string request =
      method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
      "\r\nAuthorization: Basic " + Base64(std::string(kUser) + ":" + kPassword) +
      "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (!content_type.empty()) request += "Content-Type: " + content_type + "\r\n";
  request += "\r\n" + body;
  // send may take only part of the request, so it loops; MSG_NOSIGNAL turns a closed connection
  // into an error instead of SIGPIPE.
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(s, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buffer[4096];
  // Reads until the server closes; the status code is parsed from offset 9, after "HTTP/1.1 ", and
  // an answer of 12 bytes or fewer gives -1.
  for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  ::close(s);
  // "HTTP/1.1 201 Created"
  return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : -1;
}

int RadicaleServer::MakeBook(const std::string& name) {
  // MKCOL with the addressbook resource type makes a CardDAV address book, not a plain collection.
  return Request("MKCOL", std::string("/") + kUser + "/" + name + "/",
                 "<?xml version=\"1.0\"?><D:mkcol xmlns:D=\"DAV:\" "
                 "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype>"
                 "<D:collection/><C:addressbook/></D:resourcetype></D:prop></D:set></D:mkcol>",
                 "application/xml");
}

int RadicaleServer::PutCard(const std::string& book, const std::string& href,
                            const std::string& card) {
  // href is the card's name within the book's collection.
  return Request("PUT", std::string("/") + kUser + "/" + book + "/" + href, card,
                 "text/vcard; charset=utf-8");
}

int RadicaleServer::DeleteCard(const std::string& book, const std::string& href) {
  return Request("DELETE", std::string("/") + kUser + "/" + book + "/" + href, "", "");
}

std::vector<std::string> RadicaleServer::Cards(const std::string& book) const {
  std::vector<std::string> cards;
  // The files are read from radicale's storage folder, not through the server.
  const std::string folder = folder_ + "/storage/collection-root/" + kUser + "/" + book;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return cards;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Only names ending in ".vcf" count, in the order readdir gives them.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vcf") == 0)
      cards.push_back(ReadAll(folder + "/" + name));
  }
  ::closedir(dir);
  return cards;
}

}  // namespace cimtekercs::testing
