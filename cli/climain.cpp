#include "cli/climain.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "cli/lineoutput.h"
#include "interchange/vcardbook.h"
#include "phonebook/ioerror.h"
#include "versions/keepversion.h"

namespace cimtekercs::cli {
namespace {

void PrintUsage(const std::vector<const Command*>& commands, std::ostream& out) {
  out << "usage: cimtekercs-cli COMMAND [ARGS...]\n"
         "       cimtekercs-cli --version\n\ncommands:\n";
  // The summaries stand in one column, two spaces past the longest name.
  std::size_t width = 0;
  for (const Command* command : commands) width = std::max(width, std::strlen(command->name));
  for (const Command* command : commands) {
    out << "  " << command->name << std::string(width + 2 - std::strlen(command->name), ' ')
        << command->summary << '\n';
  }
  out << "\n'cimtekercs-cli COMMAND --help' describes a command.\n";
}

// What a command printed must have reached standard output for its status to stand.
int Finished(int status, int failure_status) {
  try {
    FinishOutput();
  } catch (const OutputError& error) {
    std::cerr << error.what() << ".\n";
    return failure_status;
  }
  return status;
}

}  // namespace

int CliMain(const std::vector<const Command*>& commands, int argc, char** argv) {
  // A file-size limit makes a write fail (EFBIG) and the command clean up, instead of killing it.
  std::signal(SIGXFSZ, SIG_IGN);
  interchange::InstallBookKinds();
  // Every replace of a book's file keeps the file it replaces as a previous version.
  versions::InstallVersionKeeping();
  if (argc < 2) {
    PrintUsage(commands, std::cerr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(commands, std::cout);
    return Finished(kExitOk, kExitFailure);
  }
  if (name == "--version") {
    std::cout << "cimtekercs-cli " << CIMTEKERCS_VERSION << '\n';
    return Finished(kExitOk, kExitFailure);
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command* command : commands) {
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
  PrintUsage(commands, std::cerr);
  return kExitUsage;
}

}  // namespace cimtekercs::cli
