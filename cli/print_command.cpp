// cimtekercs-cli print: a book as a PDF file, laid out as the program prints it. The PDF is made
// by cimtekercs-cli-print, the one part of the tool that needs the toolkit.
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/helperprogram.h"
#include "cli/print_selection.h"
#include "phonebook/newfile.h"

namespace cimtekercs::cli {
namespace {

int RunPrint(const std::vector<std::string>& raw) {
  std::set<std::string> valued = PrintSelectionValued();
  valued.insert("pdf");
  const Args args(raw, valued, PrintSelectionFlags());
  if (args.Positionals().size() != 1) throw UsageError("print takes exactly one BOOK");
  std::string out_path = args.Value("pdf");
  if (out_path.empty()) throw UsageError("print needs --pdf OUT.pdf");
  // Checked here, so that bad usage never starts the helper.
  ReadPrintSelection(args);

  // The PDF never goes over the book, whatever name or link leads to it.
  if (IsSameFile(args.Positionals()[0], out_path)) throw UsageError("OUT.pdf is the book itself");
  std::vector<std::string> helper_args = {args.Positionals()[0], out_path};
  for (std::string& option : PrintSelectionArguments(args)) helper_args.push_back(std::move(option));
  return ExecHelper("cimtekercs-cli-print", helper_args);
}

std::string Help() {
  return std::string(
      "usage: cimtekercs-cli print BOOK --pdf OUT.pdf\n"
      "                            [--search TEXT [--fields LIST]] [--vnev X] ... [--web X]\n"
      "                            [--phone] [--case-sensitive] [--no-accents] [--whole-field]\n"
      "                            [--from first|current|last] [--position N]\n"
      "\n"
      "Prints the records of BOOK to OUT.pdf on A4 pages at 600 dpi: a header on\n"
      "every page and two lines per person, as the program's Print command lays them\n"
      "out. Needs no display. On success prints \"N records on P pages\"; on a terminal\n"
      "the records printed so far are shown on standard error meanwhile. A vCard\n"
      "book's values print as its cards keep them, not cut to the record's fields; a\n"
      "line longer than the page continues on the next.\n"
      "A BOOK that cannot be read whole, or an OUT.pdf that cannot be written: the\n"
      "error on standard error and the exit status is 1 (2 with a search, below). The\n"
      "PDF is written beside OUT.pdf and takes its place only when complete, so a\n"
      "failed print leaves an existing OUT.pdf as it was. An OUT.pdf that is BOOK\n"
      "itself (by any name or link) is refused with exit status 2, as bad usage is.\n"
      "\n") + kPrintSelectionHelp;
}

}  // namespace

const Command& PrintCommand() {
  static const std::string help = Help();
  static const Command command{"print", "print a book, or a search's hits, to a PDF file",
                               help.c_str(), RunPrint};
  return command;
}

}  // namespace cimtekercs::cli
