// cimtekercs-cli export: a book as vCard 3.0, vCard 4.0 or CSV.
#include <unistd.h>

#include <iostream>
#include <optional>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/export_group.h"
#include "cli/readbook.h"
#include "interchange/contactio.h"
#include "interchange/csvwriter.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardwriter.h"
#include "phonebook/filerecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::cli {
namespace {

char SeparatorOption(const Args& args) {
  const std::string separator = args.Value("separator", ";");
  if (separator == ";" || separator == ",") return separator[0];
  if (separator == "tab" || separator == "\t") return '\t';
  throw UsageError("--separator takes ';', ',' or tab");
}

void CheckFormat(const Args& args) {
  const int formats = args.Flag("vcard") + args.Flag("vcard4") + args.Flag("csv");
  if (formats != 1) throw UsageError("export takes exactly one of --vcard, --vcard4 and --csv");
  if (args.Has("separator") && !args.Flag("csv")) throw UsageError("--separator goes with --csv");
  if (args.Flag("csv")) SeparatorOption(args);
}

// The book's text in the chosen format, handed to `sink` block by block as it is made.
// A vCard book's cards go whole (every property as the book keeps it); in CSV its records' whole
// texts stand in their columns instead of their cut.
void Export(const Args& args, const RecordSource& records, const interchange::TextSink& sink) {
  if (args.Flag("csv")) return interchange::WriteCsv(records, SeparatorOption(args), sink);
  if (records.HasExtras()) {
    return interchange::WriteVCardBook(records, args.Flag("vcard4"), sink);
  }
  interchange::WriteVCards(
      records, args.Flag("vcard4") ? interchange::VCardVersion::V4 : interchange::VCardVersion::V3,
      sink);
}

// `book` written to OUT (a file when `out` is not empty) or standard output; a failed write names
// OUT and is status 1.
int WriteOut(const Args& args, const std::string& path, const std::string& out,
             const RecordSource& book) {
  if (!out.empty()) {
    try {
      interchange::WriteExportFile(
          out, [&](const interchange::TextSink& sink) { Export(args, book, sink); },
          CopyModeOf(path));
    } catch (const TIOError& error) {
      std::cerr << out << ": " << error.what() << ".\n";
      return kExitFailure;
    }
    return kExitOk;
  }
  try {
    Export(args, book, interchange::DescriptorSink(STDOUT_FILENO));
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
  return kExitOk;
}

// A vCard book is read card by card as it is written out: first for its damage alone (a book that
// cannot be read whole is not exported, and no card may have gone out before that is known), then
// block by block into the export.
int ExportVCardBook(const Args& args, const std::string& path, const std::string& out) {
  std::optional<RecordFile> file;
  try {
    file.emplace(RecordFile::OpenForReading(path));
    if (!VCardBookReadsWhole(*file)) throw TIOError(kReadBeyondEnd);
  } catch (const TIOError& error) {
    std::cerr << path << ": " << error.what() << ".\n";
    return kExitFailure;
  }
  const interchange::SievedVCardBook book(*file, TCardSieve{});
  return WriteOut(args, path, out, book);
}

int RunExport(const std::vector<std::string>& raw) {
  const Args args(raw, {"separator", "group"}, {"vcard", "vcard4", "csv"});
  if (args.Positionals().empty() || args.Positionals().size() > 2) {
    throw UsageError("export takes a BOOK and at most one OUT");
  }
  const std::string& path = args.Positionals()[0];
  CheckFormat(args);  // usage first, before the book is read
  // An OUT of "-" is standard output, as in every other tool's arguments.
  const bool to_file = args.Positionals().size() == 2 && args.Positionals()[1] != "-";
  // The export never goes over the book, whatever name or link leads to it.
  if (to_file && IsSameFile(path, args.Positionals()[1]))
    throw UsageError("OUT is the book itself");
  if (args.Has("group")) {
    if (args.Value("group").empty()) throw UsageError("--group G is empty");
    return ExportGroup(path, args.Value("group"), to_file ? args.Positionals()[1] : std::string(),
                       [&](const RecordSource& members, const interchange::TextSink& sink) {
                         Export(args, members, sink);
                       });
  }
  const std::string out = to_file ? args.Positionals()[1] : std::string();
  if (KeepsExtras(path)) return ExportVCardBook(args, path, out);
  // A .cir book is read block by block as it is written out: memory stays small however big it
  // is.
  std::optional<ReadBook> book;
  try {
    book.emplace(path);
    // A book that cannot be read whole is not exported.
    if (!book->Whole()) throw TIOError(kReadBeyondEnd);
  } catch (const TIOError& error) {
    std::cerr << path << ": " << error.what() << ".\n";
    return kExitFailure;
  }
  return WriteOut(args, path, out, book->Records());
}

}  // namespace

const Command& ExportCommand() {
  static const Command command{
      "export", "write a book as vCard or CSV",
      "usage: cimtekercs-cli export BOOK --vcard|--vcard4|--csv [--separator ';'|','|tab]\n"
      "                             [--group G] [OUT]\n"
      "\n"
      "Writes every record of BOOK to OUT, or to standard output (no OUT, or OUT -):\n"
      "  --vcard   vCard 3.0, UTF-8 (records never filled in are left out)\n"
      "  --vcard4  vCard 4.0, UTF-8\n"
      "  --csv     the program's own columns, every field and slot, UTF-8 with a byte\n"
      "            order mark, ';' between fields unless --separator says otherwise\n"
      "A vCard book's cards are written whole, every property as the book keeps it\n"
      "(--vcard4 in 4.0's forms: a photo as a data: URI, dates as 19850314 and --0314);\n"
      "in CSV its long values stand whole in their columns.\n"
      "In CSV a field that a spreadsheet would take for a formula (one that starts\n"
      "with =, +, -, @, a tab or a carriage return) is written quoted with an\n"
      "apostrophe before it, so that it shows as text; import takes it off again.\n"
      "OUT is replaced only once it is written whole, keeping its permission bits; a\n"
      "symbolic link is written through. Exit status: 0 on success, 1 when BOOK cannot\n"
      "be read whole or OUT cannot be written, 2 on bad usage and when OUT is BOOK\n"
      "itself (by any name or link).\n"
      "  --group G  only the members of a vCard book's group G (accents and case do not\n"
      "             count, as in detailed --group), in book order; then the exit status\n"
      "             is a search's: 0 when members were written, 1 when the book has none\n"
      "             (the not-found message on standard error, OUT not written), 2 on bad\n"
      "             usage, a BOOK that cannot be read whole or an OUT not written.\n",
      RunExport};
  return command;
}

}  // namespace cimtekercs::cli
