// What cimtekercs-cli and its helper programs do with their command line: find the command named
// by the first word, show its help or run it, and turn what went wrong into its text and status.
#pragma once

#include <vector>

#include "cli/command.h"

namespace cimtekercs::cli {

int CliMain(const std::vector<const Command*>& commands, int argc, char** argv);

}  // namespace cimtekercs::cli
