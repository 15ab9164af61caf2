// JSON output of records for scripts.
#pragma once

#include <string>
#include <string_view>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"

namespace cimtekercs::cli {

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);
// One record as a single-line JSON object; texts decoded from the record's bytes, slots by number.
std::string RecordJson(const TAdatlap& record);
// The same with the record's extras, a key per kind, absent when it has none: "whole" (the whole
// texts of cut fields by field name: "vnev", "email1", ...), "note", "birthday", "anniversary",
// "org", "title", "nickname", "groups" (a list), "photo", "uid", "rev", and "more": every other
// property that gives the record no field, as its vCard line ("X-FOO;TYPE=a:value").
std::string RecordJson(const TAdatlap& record, const TExtras* extras);

}  // namespace cimtekercs::cli
