// RFC 4180 text: rows of fields, quoted where they hold separators, quotes or line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cimtekercs::interchange {

// The separator of a file, from its first row: whichever of ';', ',' and tab occurs most often
// outside quotes (';' on a tie or when none does).
char DetectSeparator(std::string_view text);

class CsvRows {
 public:
  CsvRows(std::string_view text, char separator) : text_(text), separator_(separator) {}
  // The next row; false at the end of the text. Blank lines are skipped. A quoted field that starts
  // with an apostrophe put before a formula (see AppendCsvField) loses that apostrophe.
  bool Next(std::vector<std::string>& fields);
  // A quoted field ran to the end of the text without its closing quote.
  bool Unterminated() const { return unterminated_; }

 private:
  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  bool unterminated_ = false;
};

// Appends the field, quoted when it holds the separator, a quote, CR or LF. A field that a
// spreadsheet would take for a formula (one that starts with '=', '+', '-', '@', a tab or a
// carriage return) is written quoted with an apostrophe before it, so that it shows as text; so is
// one that starts with apostrophes before such a character, so that reading gives back every field
// exactly (CsvRows takes that one apostrophe off again).
void AppendCsvField(std::string& out, std::string_view field, char separator);

}  // namespace cimtekercs::interchange
