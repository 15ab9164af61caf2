// A later start's handover: where the running program listens, the message, and who listens when
// two starts meet or a program has left its socket behind.
#include "handover/handover.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "handover/booklending.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::handover {
namespace {

using testing::ScratchDir;

// Sets an environment variable for one test, and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Handover, MessageCarriesEveryPathWhole) {
  const std::vector<std::string> paths = {"/home/anna/Címtekercs/család.cir", "/tmp/a b\nc.vcf",
                                          "/x"};
  EXPECT_EQ(DecodeBooks(EncodeBooks(paths)), paths);
  EXPECT_TRUE(DecodeBooks(EncodeBooks({})).empty());
  // A message cut short loses its unfinished path, not the whole ones before it.
  const std::string message = EncodeBooks(paths);
  EXPECT_EQ(DecodeBooks(std::string_view(message).substr(0, message.size() - 2)),
            std::vector<std::string>(paths.begin(), paths.end() - 1));
}

TEST(Handover, SocketIsTheDisplaysInThePrivateRuntimeFolder) {
  ScratchDir dir;
  const std::string runtime = dir.File("run");
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  const ScopedEnv runtime_dir("XDG_RUNTIME_DIR", runtime.c_str());
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  {
    const ScopedEnv display("DISPLAY", ":1.0");
    EXPECT_EQ(SocketPath(), runtime + "/cimtekercs-_1.0.socket");
  }
  {
    const ScopedEnv display("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(SocketPath(), runtime + "/cimtekercs-wayland-0.socket");
  }
  // A runtime folder that others may write in is not used.
  ASSERT_EQ(::chmod(runtime.c_str(), 0777), 0);
  const std::string fallback = SocketPath();
  EXPECT_EQ(fallback.rfind("/tmp/cimtekercs-" + std::to_string(::getuid()) + "/", 0), 0u)
      << fallback;
}

TEST(Handover, FirstStartListensLaterStartsHandTheirBooksOver) {
  ScratchDir dir;
  const std::string socket = dir.File("cimtekercs-test.socket");
  const TStartRole first = HandOverOrListen(socket, {"/a.cir"});
  EXPECT_FALSE(first.handed_over);
  ASSERT_GE(first.listening, 0);

  const std::vector<std::string> books = {"/konyvek/b.cir", "/konyvek/c.vcf"};
  const TStartRole second = HandOverOrListen(socket, books);
  EXPECT_TRUE(second.handed_over);
  EXPECT_EQ(second.listening, -1);

  const int connection = ::accept(first.listening, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  std::string message;
  EXPECT_TRUE(ReadHandedBooks(connection, message)) << "the later start closed after writing";
  EXPECT_EQ(DecodeBooks(message), books);
  ::close(connection);

  // The program ends without taking its socket away: the next start listens in its place.
  ::close(first.listening);
  const TStartRole after_end = HandOverOrListen(socket, {"/d.cir"});
  EXPECT_FALSE(after_end.handed_over);
  EXPECT_GE(after_end.listening, 0);
  ::close(after_end.listening);
}

TEST(Handover, NoSocketMeansRunningAlone) {
  const TStartRole alone = HandOverOrListen("", {"/a.cir"});
  EXPECT_FALSE(alone.handed_over);
  EXPECT_EQ(alone.listening, -1);
  const TStartRole too_long = HandOverOrListen("/tmp/" + std::string(200, 'x'), {});
  EXPECT_FALSE(too_long.handed_over);
  EXPECT_EQ(too_long.listening, -1);
}

TEST(BookLending, ARequestNamesItsBookAndNoHandoverIsOne) {
  const std::string request = EncodeLendRequest("/home/anna/kártyák.vcf");
  EXPECT_EQ(LendRequestPath(request), "/home/anna/kártyák.vcf");
  EXPECT_FALSE(LendRequestPath(request.substr(0, request.size() - 1))) << "not whole yet";
  EXPECT_TRUE(MayBeLendRequest(request.substr(0, 3)));
  EXPECT_FALSE(MayBeLendRequest(EncodeBooks({"/lend", "/x.cir"})));
  EXPECT_FALSE(LendRequestPath(EncodeBooks({"/lend", "/x.cir"})));
  EXPECT_FALSE(LendRequestPath(EncodeBooks({})));
}

// A program's side of one lend request, in a thread: answers `answer`, then notes when the
// borrower gives the book back (closes).
class Lender {
 public:
  Lender(const std::string& socket, char answer) {
    listening_ = HandOverOrListen(socket, {}).listening;
    // The program's socket takes connections as they come; this one waits for its one.
    ::fcntl(listening_, F_SETFL, ::fcntl(listening_, F_GETFL) & ~O_NONBLOCK);
    thread_ = std::thread([this, answer] {
      const int fd = ::accept(listening_, nullptr, nullptr);
      if (fd < 0) return;
      std::string message;
      char byte;
      while (!LendRequestPath(message) && ::recv(fd, &byte, 1, 0) == 1) message += byte;
      path_ = LendRequestPath(message).value_or("");
      ::send(fd, &answer, 1, MSG_NOSIGNAL);
      while (::recv(fd, &byte, 1, 0) > 0) {
      }
      given_back_ = true;
      ::close(fd);
    });
  }
  ~Lender() {
    ::shutdown(listening_, SHUT_RDWR);
    thread_.join();
    ::close(listening_);
  }
  bool WaitGivenBack() {
    for (int i = 0; i < 500 && !given_back_; ++i) ::usleep(10000);
    return given_back_;
  }
  bool GivenBack() const { return given_back_; }
  std::string Path() const { return path_; }

 private:
  int listening_ = -1;
  std::thread thread_;
  std::atomic<bool> given_back_{false};
  std::string path_;
};

TEST(BookLending, WhatWasLentIsKeptUntilReleasedAndARefusalGivesEverythingBack) {
  ScratchDir dir;
  const std::string book = "/konyvek/k.vcf";
  {
    Lender lends(dir.File("cimtekercs-_0.socket"), kLent);
    Lender not_open(dir.File("cimtekercs-_1.socket"), kNotOpen);
    // A socket file a program that ended left behind, and a file of another kind.
    ASSERT_EQ(::close(::open(dir.File("cimtekercs-_9.socket").c_str(), O_CREAT | O_WRONLY, 0600)),
              0);
    TBookLoan loan = BorrowBook(book, dir.Path());
    EXPECT_FALSE(loan.refused);
    EXPECT_EQ(loan.lent, 1);
    EXPECT_EQ(lends.Path(), book);
    ::usleep(50000);
    EXPECT_FALSE(lends.GivenBack()) << "kept while the loan lasts";
    loan.Release();
    EXPECT_TRUE(lends.WaitGivenBack());
    EXPECT_TRUE(not_open.WaitGivenBack()) << "closed at once";
  }
  {
    Lender lends(dir.File("cimtekercs-_0.socket"), kLent);
    Lender refuses(dir.File("cimtekercs-_1.socket"), kRefused);
    const TBookLoan loan = BorrowBook(book, dir.Path());
    EXPECT_TRUE(loan.refused);
    EXPECT_EQ(loan.lent, 1);
    EXPECT_TRUE(lends.WaitGivenBack()) << "a refusal gives back what others lent";
  }
}

}  // namespace
}  // namespace cimtekercs::handover
