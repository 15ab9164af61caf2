// cimtekercs-cli dump: every record of a book as one JSON line.
#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/json.h"
#include "cli/lineoutput.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {
namespace {

void PrintRecords(const TAdatlapLista& book) {
  LineOutput out;
  for (std::size_t i = 0; i < book.ListSize(); ++i) out.Line(RecordJson(book.Record(i)));
}

int RunDump(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  if (args.Positionals().size() != 1) throw UsageError("dump takes exactly one BOOK");
  TAdatlapLista book;
  try {
    book.OpenBook(args.Positionals()[0]);
  } catch (const TIOError& error) {
    PrintRecords(book);  // what was whole before the error
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
  PrintRecords(book);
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
      "on standard error, and the exit status is 1.\n",
      RunDump};
  return command;
}

}  // namespace cimtekercs::cli
