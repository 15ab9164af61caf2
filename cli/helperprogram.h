// The helper programs of cimtekercs-cli: the parts that need a library the other commands start
// without (the toolkit for print, the collation library for sort).
#pragma once

#include <string>
#include <vector>

namespace cimtekercs::cli {

// Runs the helper `name` in place of this process with `args` after its name; found beside this
// program in the build tree, under libexec where it is installed. Returns only when it cannot run,
// having said why on standard error, with the failure status.
int ExecHelper(const char* name, const std::vector<std::string>& args);

}  // namespace cimtekercs::cli
