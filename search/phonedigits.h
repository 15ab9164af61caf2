// Telephone numbers compared by their digits: "06 1 234 5678" finds "+36 1 234 5678".
#pragma once

#include <string>
#include <string_view>

namespace cimtekercs {

// The national number of a telephone text: blanks, "-", "/", ".", "(" and ")" are dropped, then a
// leading "+36", "0036" or "06" is. Other characters stay, and so split the digits into runs.
std::string NationalNumber(std::string_view text);

// A telephone field matches a search text when the search text's national number holds a digit
// and appears in the field's national number as one unbroken run (with whole_field: is all of
// it). A search text without digits of its own, such as "06" alone, matches no field.
class TPhoneMatcher {
 public:
  TPhoneMatcher(std::string_view search_text, bool whole_field);
  // Most slots are empty: they are passed over without a call.
  bool Matches(std::string_view field) const { return usable_ && !field.empty() && Holds(field); }

 private:
  bool Holds(std::string_view field) const;

  std::string wanted_;
  bool whole_field_;
  bool usable_;
};

bool MatchPhoneDigits(std::string_view field, std::string_view search_text, bool whole_field);

}  // namespace cimtekercs
