// cimtekercs-cli: the phone book core's face for scripts.
#include <vector>

#include "cli/climain.h"
#include "cli/command.h"

namespace {

using cimtekercs::cli::Command;

// The command table handed to CliMain, built on the first call; each entry points to an object
// returned by its own accessor.
const std::vector<const Command*>& Commands() {
  // print is listed only in builds that define CIMTEKERCS_CLI_PRINT.
  static const std::vector<const Command*> commands = {
      &cimtekercs::cli::DumpCommand(),
      &cimtekercs::cli::AddCommand(),
#ifdef CIMTEKERCS_CLI_PRINT
      &cimtekercs::cli::PrintCommand(),
#endif
      &cimtekercs::cli::SearchCommand(),
      &cimtekercs::cli::DetailedCommand(),
      &cimtekercs::cli::EditCommand(),
      &cimtekercs::cli::DeleteCommand(),
      &cimtekercs::cli::SortCommand(),
      &cimtekercs::cli::ImportCommand(),
      &cimtekercs::cli::ExportCommand(),
      &cimtekercs::cli::VersionsCommand(),
      &cimtekercs::cli::RestoreCommand(),
      &cimtekercs::cli::DuplicatesCommand(),
      &cimtekercs::cli::MergeCommand(),
      &cimtekercs::cli::ConvertCommand(),
      &cimtekercs::cli::BirthdaysCommand(),
      &cimtekercs::cli::SyncCommand(),
  };
  return commands;
}

}  // namespace

// The arguments go unchanged to CliMain, whose result becomes the exit status.
int main(int argc, char** argv) { return cimtekercs::cli::CliMain(Commands(), argc, argv); }
