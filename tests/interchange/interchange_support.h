// Helpers of the vCard and CSV tests: records from UTF-8 texts and their texts back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/recordstore.h"

namespace cimtekercs::testing {

// Field texts in UTF-8, in record order; slots as lists (empty entries keep their slot empty).
struct Texts {
  std::string vnev{}, knev{}, enev{}, orszag{}, varos{}, irsz{}, utca{}, hazsz{};
  std::vector<std::string> tel{}, email{}, web{};
  bool operator==(const Texts&) const = default;
};
void PrintTo(const Texts& texts, std::ostream* out);

TAdatlap RecordOf(const Texts& texts);
// The record's texts; lists by the display rule (up to the first empty slot).
Texts TextsOf(const TAdatlap& record);
std::vector<Texts> TextsOf(const std::vector<TAdatlap>& records);

}  // namespace cimtekercs::testing
