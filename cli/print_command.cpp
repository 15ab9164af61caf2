// cimtekercs-cli print: a book as a PDF file, laid out as the program prints it. The PDF is made
// by cimtekercs-cli-print, the one part of the tool that needs the toolkit.
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/helperprogram.h"
#include "phonebook/newfile.h"

namespace cimtekercs::cli {
namespace {

int RunPrint(const std::vector<std::string>& raw) {
  const Args args(raw, {"pdf"}, {});
  if (args.Positionals().size() != 1) throw UsageError("print takes exactly one BOOK");
  std::string out_path = args.Value("pdf");
  if (out_path.empty()) throw UsageError("print needs --pdf OUT.pdf");

  // The PDF never goes over the book, whatever name or link leads to it.
  if (IsSameFile(args.Positionals()[0], out_path)) throw UsageError("OUT.pdf is the book itself");
  return ExecHelper("cimtekercs-cli-print", {args.Positionals()[0], out_path});
}

}  // namespace

const Command& PrintCommand() {
  static const Command command{
      "print", "print a book to a PDF file, as the program prints it",
      "usage: cimtekercs-cli print BOOK --pdf OUT.pdf\n"
      "\n"
      "Prints every record of BOOK to OUT.pdf on A4 pages at 600 dpi: a header on\n"
      "every page and two lines per person, as the program's Print command lays them\n"
      "out. Needs no display. On success prints \"N records on P pages\"; on a terminal\n"
      "the records printed so far are shown on standard error meanwhile.\n"
      "A BOOK that cannot be read whole, or an OUT.pdf that cannot be written: the\n"
      "error on standard error and the exit status is 1. The PDF is written beside\n"
      "OUT.pdf and takes its place only when complete, so a failed print leaves an\n"
      "existing OUT.pdf as it was. An OUT.pdf that is BOOK itself (by any name or link)\n"
      "is refused with exit status 2, as bad usage is.\n",
      RunPrint};
  return command;
}

}  // namespace cimtekercs::cli
