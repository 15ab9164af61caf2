// A subcommand of cimtekercs-cli and the conventions they share.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace cimtekercs::cli {

// Bad usage: the message goes to standard error and the program exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  const char* name;
  const char* summary;
  const char* help;  // the full --help text
  int (*run)(const std::vector<std::string>& args);
  // The exit status of an error met outside the command's own checks: standard output that could
  // not be written, memory that ran out.
  int failure_status = kExitFailure;
};

const Command& DumpCommand();
const Command& AddCommand();
// Only in builds with the toolkit (PDF output).
const Command& PrintCommand();
const Command& SearchCommand();
const Command& DetailedCommand();
const Command& EditCommand();
const Command& DeleteCommand();
const Command& SortCommand();
const Command& ImportCommand();
const Command& ExportCommand();
const Command& VersionsCommand();
const Command& RestoreCommand();
const Command& DuplicatesCommand();
const Command& MergeCommand();
const Command& ConvertCommand();
const Command& BirthdaysCommand();
const Command& SyncCommand();

}  // namespace cimtekercs::cli
