// What the program's own command line asks before any window: --help and --version.
#pragma once

#include <optional>

namespace cimtekercs {

// Answers --help and --version (on standard output) and returns the exit status then; nothing
// when the command line names books to open. "--" ends the options: a book named after it may
// begin with "-".
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace cimtekercs
