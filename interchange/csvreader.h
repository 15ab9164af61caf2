// Reads CSV contact files: the program's own columns, or a Google Contacts or Outlook export.
#pragma once

#include <string_view>

#include "interchange/importreport.h"

namespace cimtekercs::interchange {

// Each row after the headings becomes a record (rows of the program's own columns always do, even
// empty ones, so that a book comes back whole; an empty row of another export is skipped). Throws
// ImportError when the file is empty or its headings are none of the known ones. With a sink the
// records go to it in batches as they are made.
ImportResult ReadCsv(std::string_view bytes, RecordBatchSink sink = {});

// The rows as a vCard book's cards, with their extras: every column the card has a place for
// (the birthday, notes, nickname, organisation and title, groups, every telephone, e-mail address,
// web page and address with its label, the photo's link), whole. Throws as ReadCsv does.
ImportResult ReadCsvCards(std::string_view bytes);

}  // namespace cimtekercs::interchange
