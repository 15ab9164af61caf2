/*
 * Turns one result row into the UTF-8 text of a column: record bytes are converted from
 * Windows-1252, and columns past the fourth come back empty.
 */
#include "search/talalat.h"

#include "phonebook/ansitext.h"

namespace cimtekercs {

std::string TalalatCell(const TTalalat& row, int column) {
  switch (column) {
    case 0:
      return std::to_string(row.Index);
    case 1:
      return row.FieldLabel;
    case 2:
      return ansitext::ToUtf8(row.FieldValue);
    case kTalalatNameColumn:
      return ansitext::ToUtf8(row.Name);
    default:
      return {};
  }
}

}  // namespace cimtekercs
