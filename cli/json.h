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

// The most bytes RecordJson gives for any record: every text byte escaped as \u00XX, and room for
// WriteRecordJson's whole-word stores behind the end.
inline constexpr std::size_t kMostRecordJson = 6 * 814 + 512;
// RecordJson's bytes written at `out`, which has room for kMostRecordJson; returns how many. Made
// for dumping a whole book: no text is built on the way.
std::size_t WriteRecordJson(const TAdatlap& record, char* out);

}  // namespace cimtekercs::cli
