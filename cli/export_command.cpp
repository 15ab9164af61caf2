// cimtekercs-cli export: a book as vCard 3.0, vCard 4.0 or CSV.
#include <cstdio>
#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "interchange/contactio.h"
#include "interchange/csvwriter.h"
#include "interchange/vcardwriter.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {
namespace {

char SeparatorOption(const Args& args) {
  const std::string separator = args.Value("separator", ";");
  if (separator == ";" || separator == ",") return separator[0];
  if (separator == "tab" || separator == "\t") return '\t';
  throw UsageError("--separator takes ';', ',' or tab");
}

std::string Exported(const Args& args, const RecordStore& records) {
  const int formats = args.Flag("vcard") + args.Flag("vcard4") + args.Flag("csv");
  if (formats != 1) throw UsageError("export takes exactly one of --vcard, --vcard4 and --csv");
  if (args.Has("separator") && !args.Flag("csv")) throw UsageError("--separator goes with --csv");
  if (args.Flag("csv")) return interchange::WriteCsv(records, SeparatorOption(args));
  return interchange::WriteVCards(
      records, args.Flag("vcard4") ? interchange::VCardVersion::V4 : interchange::VCardVersion::V3);
}

int RunExport(const std::vector<std::string>& raw) {
  const Args args(raw, {"separator"}, {"vcard", "vcard4", "csv"});
  if (args.Positionals().empty() || args.Positionals().size() > 2) {
    throw UsageError("export takes a BOOK and at most one OUT");
  }
  const std::string& path = args.Positionals()[0];
  TAdatlapLista book;
  Exported(args, book.Records());  // usage first, before the book is read
  try {
    book.OpenBook(path);
  } catch (const TIOError& error) {
    std::cerr << path << ": " << error.what() << ".\n";
    return kExitFailure;
  }
  const std::string bytes = Exported(args, book.Records());
  if (args.Positionals().size() == 2) {
    const std::string& out = args.Positionals()[1];
    try {
      interchange::WriteWholeFile(out, bytes);
    } catch (const TIOError& error) {
      std::cerr << out << ": " << error.what() << ".\n";
      return kExitFailure;
    }
    return kExitOk;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    std::cerr << "cimtekercs-cli export: the output could not be written.\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const Command& ExportCommand() {
  static const Command command{
      "export", "write a book as vCard or CSV",
      "usage: cimtekercs-cli export BOOK --vcard|--vcard4|--csv [--separator ';'|','|tab] [OUT]\n"
      "\n"
      "Writes every record of BOOK to OUT, or to standard output without OUT:\n"
      "  --vcard   vCard 3.0, UTF-8 (records never filled in are left out)\n"
      "  --vcard4  vCard 4.0, UTF-8\n"
      "  --csv     the program's own columns, every field and slot, UTF-8 with a byte\n"
      "            order mark, ';' between fields unless --separator says otherwise\n"
      "OUT is replaced only once it is written whole. Exit status: 0 on success, 1\n"
      "when BOOK cannot be read whole or OUT cannot be written, 2 on bad usage.\n",
      RunExport};
  return command;
}

}  // namespace cimtekercs::cli
