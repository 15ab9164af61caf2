/*
 * Replaces this process with a helper program, looked up beside this executable (found through
 * /proc/self/exe) or under libexec relative to it.
 */
#include "cli/helperprogram.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>

#include "cli/command.h"

namespace cimtekercs::cli {
namespace {

std::string OwnFolder() {
  char path[PATH_MAX];
  // One byte is held back, and readlink does not terminate the text, so n gives its length.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

std::string HelperPath(const char* name) {
  const std::string folder = OwnFolder();
  for (const std::string& candidate :
       {folder + "/" + name, folder + "/../libexec/cimtekercs/" + name}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // When neither path is executable, the path beside this program is used, so the execv error
  // names it.
  return folder + "/" + name;
}

}  // namespace

int ExecHelper(const char* name, const std::vector<std::string>& args) {
  std::string helper = HelperPath(name);
  std::vector<std::string> words = args;
  std::vector<char*> argv = {helper.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Buffered output would be lost once execv replaces the process.
  std::cout.flush();
  ::execv(helper.c_str(), argv.data());
  std::cerr << "cimtekercs-cli: cannot run " << helper << ": " << std::strerror(errno) << '\n';
  return kExitFailure;
}

}  // namespace cimtekercs::cli
