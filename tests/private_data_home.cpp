// Every test process keeps the versions its saves make in a data folder of its own, and the
// program's settings in a configuration folder of its own, both removed at its end: no test
// writes into the user's real home. Its saves keep versions as the program's do.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "versions/keepversion.h"

namespace {

std::string& DataHome() {
  static std::string folder;
  return folder;
}

const pid_t kOwner = [] {
  std::string pattern =
      std::filesystem::temp_directory_path().string() + "/cimtekercs-data-home-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  DataHome() = pattern;
  ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
  std::atexit([] {
    // Forked children of a test end with _exit; this is the test process itself.
    if (::getpid() != kOwner) return;
    std::error_code ignored;
    std::filesystem::remove_all(DataHome(), ignored);
  });
  cimtekercs::versions::InstallVersionKeeping();
  return ::getpid();
}();

}  // namespace
