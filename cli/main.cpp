// cimtekercs-cli: the phone book core's face for scripts.
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/lineoutput.h"
#include "phonebook/ioerror.h"

namespace {

using cimtekercs::cli::Command;

const std::vector<const Command*>& Commands() {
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
      &cimtekercs::cli::ImportCommand(),
      &cimtekercs::cli::ExportCommand(),
  };
  return commands;
}

void PrintUsage(std::ostream& out) {
  out << "usage: cimtekercs-cli COMMAND [ARGS...]\n\ncommands:\n";
  for (const Command* command : Commands()) {
    out << "  " << command->name << std::string(10 - std::strlen(command->name), ' ')
        << command->summary << '\n';
  }
  out << "\n'cimtekercs-cli COMMAND --help' describes a command.\n";
}

// What a command printed must have reached standard output for its status to stand.
int Finished(int status, int failure_status) {
  try {
    cimtekercs::cli::FinishOutput();
  } catch (const cimtekercs::cli::OutputError& error) {
    std::cerr << error.what() << ".\n";
    return failure_status;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cimtekercs::cli;
  // A file-size limit makes a write fail (EFBIG) and the command clean up, instead of killing it.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return Finished(kExitOk, kExitFailure);
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command* command : Commands()) {
    if (name != command->name) continue;
    for (const auto& arg : args) {
      if (arg == "--") break;
      if (arg == "--help") {
        std::cout << command->help;
        return Finished(kExitOk, command->failure_status);
      }
    }
    try {
      return Finished(command->run(args), command->failure_status);
    } catch (const UsageError& error) {
      std::cerr << "cimtekercs-cli " << name << ": " << error.what() << '\n' << command->help;
      return kExitUsage;
    } catch (const OutputError& error) {
      std::cerr << error.what() << ".\n";
      return command->failure_status;
    } catch (const std::bad_alloc&) {
      std::cerr << cimtekercs::TIOError(cimtekercs::kOutOfMemory).what() << ".\n";
      return command->failure_status;
    } catch (const std::exception& error) {
      std::cerr << error.what() << ".\n";
      return command->failure_status;
    }
  }
  std::cerr << "cimtekercs-cli: unknown command '" << name << "'\n";
  PrintUsage(std::cerr);
  return kExitUsage;
}
