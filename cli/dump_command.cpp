// cimtekercs-cli dump: every record of a book as one JSON line.
#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/json.h"
#include "cli/lineoutput.h"
#include "cli/readbook.h"
#include "interchange/vcardstream.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::cli {
namespace {

// With extras, the line is built as a string. Without extras, the JSON goes straight into the
// output buffer: Room reserves the longest possible record JSON plus one byte for the newline, and
// Commit keeps only the length actually written plus that newline.
void PrintRecord(const TAdatlap& record, const TExtras* extras, LineOutput& out) {
  if (extras != nullptr) {
    out.Line(RecordJson(record, extras));
    return;
  }
  char* line = out.Room(kMostRecordJson + 1);
  const std::size_t length = WriteRecordJson(record, line);
  line[length] = '\n';
  out.Commit(length + 1);
}

// A vCard book read block by block in fixed memory: the records read are printed as they come,
// then what the reading skipped and left out, as the whole book's reading names it.
int DumpVCardBook(const RecordFile& file, LineOutput& out) {
  // Only one block of records is held at a time. The callback is called per block with the records
  // read and their extras column, and it returns true for every block.
  const auto read = interchange::StreamVCardBook(
      file, [&](const RecordStore& records, const ExtrasColumn& extras, std::size_t) {
        for (std::size_t i = 0; i < records.Size(); ++i)
          PrintRecord(records[i], extras.Get(i), out);
        return true;
      });
  // Flushing first means every record read has reached standard output before the damage is
  // reported on standard error.
  out.Flush();
  // The skipped parts come first, then the torn end. This is the order the help promises.
  for (const auto& line : read.damage) std::cerr << line << '\n';
  if (!read.torn_end.empty()) std::cerr << read.torn_end << '\n';
  // What was whole before a damaged end has been printed.
  if (!read.damage.empty()) throw TIOError(kReadBeyondEnd);
  return kExitOk;
}

int RunDump(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  if (args.Positionals().size() != 1) throw UsageError("dump takes exactly one BOOK");
  LineOutput out;
  const std::string& path = args.Positionals()[0];
  try {
    // A vCard book is streamed with its extras. Any other book is read whole through ReadBook.
    if (KeepsExtras(path)) return DumpVCardBook(RecordFile::OpenForReading(path), out);
    const ReadBook book(path);
    // Records come in runs of consecutive records. index is the book number of first, so index + i
    // finds each record's extras.
    book.Records().ForEachRun(0, false,
                              [&](const TAdatlap* first, std::size_t count, std::size_t index) {
                                for (std::size_t i = 0; i < count; ++i)
                                  PrintRecord(first[i], book.Extras(index + i), out);
                                return true;
                              });
    // What was whole before a damaged end has been printed.
    if (!book.Whole()) throw TIOError(kReadBeyondEnd);
  } catch (const TIOError& error) {
    // Flushing before the message puts whatever was printed ahead of the error.
    out.Flush();
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const Command& DumpCommand() {
  static const Command command{
      "dump", "print every record of a book as JSON, one line per record",
      "usage: cimtekercs-cli dump BOOK\n"
      "\n"
      "Prints one JSON object per record of BOOK, in order, one per line:\n"
      "  {\"vnev\":...,\"knev\":...,\"enev\":...,\"orszag\":...,\"varos\":...,\"irsz\":...,\n"
      "   \"utca\":...,\"hazsz\":...,\"tel\":[10 texts],\"email\":[5 texts],\"web\":[10 texts]}\n"
      "Texts are UTF-8; slots are listed by number, empty ones as \"\".\n"
      "A vCard book's records add what they hold beside these, a key per kind, absent\n"
      "when empty: \"whole\" (the whole texts of cut fields: {\"email1\":...}), \"note\",\n"
      "\"birthday\", \"anniversary\", \"org\", \"title\", \"nickname\", \"groups\" (a list),\n"
      "\"photo\", \"uid\", \"rev\", and \"more\" (every other property as its vCard line).\n"
      "A vCard book shows what its file holds: a card without a UID shows none.\n"
      "A book that cannot be read whole: the records read are printed, then the error\n"
      "on standard error (for a vCard book, after what was skipped), and the exit\n"
      "status is 1. So it is when standard output cannot be written (however much\n"
      "was printed) or memory runs out.\n",
      RunDump};
  return command;
}

}  // namespace cimtekercs::cli
