// JSON output of records for scripts.
#pragma once

#include <string>
#include <string_view>

#include "phonebook/adatlap.h"

namespace cimtekercs::cli {

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);
// One record as a single-line JSON object; texts decoded from the record's bytes, slots by number.
std::string RecordJson(const TAdatlap& record);

// The most bytes RecordJson gives for any record: every text byte escaped as \u00XX, and room for
// WriteRecordJson's whole-word stores behind the end.
inline constexpr std::size_t kMostRecordJson = 6 * 814 + 512;
// RecordJson's bytes written at `out`, which has room for kMostRecordJson; returns how many. Made
// for dumping a whole book: no text is built on the way.
std::size_t WriteRecordJson(const TAdatlap& record, char* out);

}  // namespace cimtekercs::cli
