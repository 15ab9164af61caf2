// A contact file's bytes to records: vCard or CSV, told apart by their content when not named.
#pragma once

#include <optional>
#include <string_view>

#include "interchange/importreport.h"

namespace cimtekercs::interchange {

enum class ContactFormat { VCard, Csv };

// Throws ImportError for a file that cannot be read at all: empty, binary, neither vCard nor CSV
// with known headings. UTF-16 files with a byte order mark are read too. With a sink the records go
// to it in batches as they are made (importreport.h).
ImportResult ReadContactFile(std::string_view bytes, std::optional<ContactFormat> format = {},
                             RecordBatchSink sink = {});

// The same as a vCard book's cards with their extras, for an import into a vCard book: a vCard
// file's cards with every property (what a damaged file lost among the warnings), a CSV file's rows
// with every column a card has a place for (csvreader.h).
ImportResult ReadContactFileAsCards(std::string_view bytes,
                                    std::optional<ContactFormat> format = {});

}  // namespace cimtekercs::interchange
