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

}  // namespace cimtekercs::cli
