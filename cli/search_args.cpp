#include "cli/search_args.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/command.h"
#include "cli/lineoutput.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {

std::set<std::string> CommonSearchValued() {
  return {"from", "position"};
}

std::set<std::string> CommonSearchFlags() {
  return {"case-sensitive", "no-accents", "whole-field"};
}

void ReadCommonSearchOptions(const Args& args, TKeresesiFeltetelek& options) {
  options.CaseSensitive = args.Flag("case-sensitive");
  options.ReplaceAccents = !args.Flag("no-accents");
  options.WholeField = args.Flag("whole-field");
  const std::string from = args.Value("from", "first");
  if (from == "first") {
    options.Start = TStart::FromFirst;
  } else if (from == "current") {
    options.Start = TStart::FromCurrent;
  } else if (from == "last") {
    options.Start = TStart::FromLast;
  } else {
    throw UsageError("--from takes first, current or last, not '" + from + "'");
  }
}

bool OpenSearchedBook(const Args& args, const std::string& path, TAdatlapLista& book) {
  const std::string text = args.Value("position", "1");
  std::int32_t position = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
  if (error != std::errc() || end != text.data() + text.size() || position < 1) {
    throw UsageError("--position takes a record number from 1, not '" + text + "'");
  }
  try {
    book.OpenBook(path);
  } catch (const TIOError& e) {
    std::cerr << e.what() << ".\n";
    return false;
  }
  // Paging to a number past the end leaves Position past the end too: the walk then finds nothing,
  // as it would from that Position.
  book.UgrasAdottSzamura(position);
  return true;
}

int PrintRows(const std::vector<TTalalat>& rows) {
  if (rows.empty()) {
    std::cerr << kNotFoundText << '\n';
    return kExitFailure;
  }
  LineOutput out;
  std::string line;
  for (const TTalalat& row : rows) {
    line.clear();
    for (int column = 0; column < kTalalatColumns; ++column) {
      if (column > 0) line += '\t';
      line += TalalatCell(row, column);
    }
    out.Line(line);
  }
  return kExitOk;
}

const char* const kCommonSearchHelp =
    "  --case-sensitive   compare letters with their case (default: A..Z match a..z)\n"
    "  --no-accents       keep accented letters as they are (default: á matches a, ...)\n"
    "  --whole-field      a field must equal the text, not just begin with it\n"
    "  --from WHERE       first (default), current (from --position onwards) or last\n"
    "                     (backwards from the last record)\n"
    "  --position N       the current record number for --from current (default 1)\n"
    "\n"
    "Texts are UTF-8. Each row is printed as INDEX<TAB>LABEL<TAB>VALUE in UTF-8, where\n"
    "INDEX is the record's number in the book. Exit status: 0 when rows were printed,\n"
    "1 when none was found (the message goes to standard error), 2 on bad usage or a\n"
    "book that cannot be read whole.\n";

}  // namespace cimtekercs::cli
