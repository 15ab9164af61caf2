// Writes records in the program's own CSV columns: UTF-8 with a byte order mark, CRLF rows.
#pragma once

#include <string>

#include "interchange/textsink.h"
#include "phonebook/adatlap.h"
#include "phonebook/recordsource.h"
#include "phonebook/recordstore.h"

namespace cimtekercs::interchange {

inline constexpr char kDefaultCsvSeparator = ';';  // what Hungarian spreadsheet programs open

void AppendCsvHeadings(std::string& out, char separator);
// One row: every field and every slot, empty ones included.
void AppendCsvRow(std::string& out, const TAdatlap& record, char separator);

// The headings, then every record in list order (all-zero ones too: the book comes back whole),
// handed to `sink` block by block as they are read (from memory or, block by block, from the
// book's file). TIOError passes through.
void WriteCsv(const RecordSource& records, char separator, const TextSink& sink);
// The same as one text.
std::string WriteCsv(const RecordStore& records, char separator = kDefaultCsvSeparator);

}  // namespace cimtekercs::interchange
