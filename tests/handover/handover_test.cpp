// A later start's handover: where the running program listens, the message, and who listens when
// two starts meet or a program has left its socket behind.
#include "handover/handover.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace cimtekercs::handover
