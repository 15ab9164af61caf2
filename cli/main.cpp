// cimtekercs-cli: the phone book core's face for scripts.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"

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

}  // namespace

int main(int argc, char** argv) {
  using namespace cimtekercs::cli;
  if (argc < 2) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return kExitOk;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command* command : Commands()) {
    if (name != command->name) continue;
    for (const auto& arg : args) {
      if (arg == "--") break;
      if (arg == "--help") {
        std::cout << command->help;
        return kExitOk;
      }
    }
    try {
      return command->run(args);
    } catch (const UsageError& error) {
      std::cerr << "cimtekercs-cli " << name << ": " << error.what() << '\n' << command->help;
      return kExitUsage;
    }
  }
  std::cerr << "cimtekercs-cli: unknown command '" << name << "'\n";
  PrintUsage(std::cerr);
  return kExitUsage;
}
