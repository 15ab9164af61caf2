/*
 * Handles the informational options before any window exists. The first --help, -h or --version
 * found before a "--" prints its text and yields the exit status; otherwise the caller goes on to
 * open books.
 */
#include "shell/commandline.h"

#include <cstdio>
#include <cstring>

#include "shell/version.h"

namespace cimtekercs {

namespace {

constexpr const char* kUsage =
    "usage: cimtekercs [BOOK.cir|BOOK.vcf...]\n"
    "       cimtekercs --help | --version\n"
    "\n"
    "Opens each BOOK (a .cir phone book or a vCard book) in a window of its own, as\n"
    "File > Open does. While the program runs on this desktop, a later start hands\n"
    "its books to it instead: they open there (a book already open there comes to the\n"
    "front) and the program comes to the front. -- ends the options: a BOOK after it\n"
    "may begin with -.\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      // Status 1 when standard output could not be written, such as a closed pipe, so a failed
      // print is not reported as success.
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("cimtekercs %s\n", VersionText);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
  }
  return std::nullopt;
}

}  // namespace cimtekercs
