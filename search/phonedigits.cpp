#include "search/phonedigits.h"

#include <algorithm>
#include <array>

namespace cimtekercs {
namespace {

bool Ignored(char c) {
  return c == ' ' || c == '-' || c == '/' || c == '.' || c == '(' || c == ')';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Drops the prefix in place; `text` holds no ignored character any more.
std::string_view WithoutPrefix(std::string_view text) {
  for (const std::string_view prefix : {"+36", "0036", "06"}) {
    if (text.starts_with(prefix)) return text.substr(prefix.size());
  }
  return text;
}

}  // namespace

std::string NationalNumber(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (!Ignored(c)) kept += c;
  }
  return std::string(WithoutPrefix(kept));
}

TPhoneMatcher::TPhoneMatcher(std::string_view search_text, bool whole_field)
    : wanted_(NationalNumber(search_text)),
      whole_field_(whole_field),
      usable_(std::any_of(wanted_.begin(), wanted_.end(), IsDigit)) {}

bool TPhoneMatcher::Matches(std::string_view field) const {
  if (!usable_ || field.empty()) return false;
  // A record's field holds at most 255 bytes: its national number is built without the heap.
  std::array<char, 255> buffer;
  if (field.size() > buffer.size()) {
    const std::string number = NationalNumber(field);
    return whole_field_ ? number == wanted_ : number.find(wanted_) != std::string::npos;
  }
  std::size_t length = 0;
  for (const char c : field) {
    if (!Ignored(c)) buffer[length++] = c;
  }
  const std::string_view number = WithoutPrefix({buffer.data(), length});
  if (whole_field_) return number == wanted_;
  return number.find(wanted_) != std::string_view::npos;
}

bool MatchPhoneDigits(std::string_view field, std::string_view search_text, bool whole_field) {
  return TPhoneMatcher(search_text, whole_field).Matches(field);
}

}  // namespace cimtekercs
