// cimtekercs-cli dump: every record of a book as one JSON line.
#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/json.h"
#include "cli/lineoutput.h"
#include "phonebook/filerecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::cli {
namespace {

int RunDump(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  if (args.Positionals().size() != 1) throw UsageError("dump takes exactly one BOOK");
  LineOutput out;
  try {
    const RecordFile file = RecordFile::OpenForReading(args.Positionals()[0]);
    const FileRecordSource records(file);
    records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t) {
      for (std::size_t i = 0; i < count; ++i) {
        char* line = out.Room(kMostRecordJson + 1);
        const std::size_t length = WriteRecordJson(first[i], line);
        line[length] = '\n';
        out.Commit(length + 1);
      }
      return true;
    });
    // What was whole before a damaged end has been printed.
    if (!records.Whole()) throw TIOError(kReadBeyondEnd);
  } catch (const TIOError& error) {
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
      "A book that cannot be read whole: the records read are printed, then the error\n"
      "on standard error, and the exit status is 1. So it is when standard output\n"
      "cannot be written (however much was printed) or memory runs out.\n",
      RunDump};
  return command;
}

}  // namespace cimtekercs::cli
