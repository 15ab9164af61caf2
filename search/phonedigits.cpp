#include "search/phonedigits.h"

#include <algorithm>
#include <array>

namespace cimtekercs {
namespace {

constexpr std::array<bool, 256> kIgnored = [] {
  std::array<bool, 256> ignored{};
  for (const unsigned char c : {' ', '-', '/', '.', '(', ')'}) ignored[c] = true;
  return ignored;
}();

bool Ignored(char c) {
  return kIgnored[static_cast<unsigned char>(c)];
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Drops the prefix in place; `text` holds no ignored character any more. Compared byte by byte:
// a call per test would cost more than the test on a book's worth of numbers.
std::string_view WithoutPrefix(std::string_view text) {
  const std::size_t n = text.size();
  if (n >= 3 && text[0] == '+' && text[1] == '3' && text[2] == '6') return text.substr(3);
  if (n >= 4 && text[0] == '0' && text[1] == '0' && text[2] == '3' && text[3] == '6') {
    return text.substr(4);
  }
  if (n >= 2 && text[0] == '0' && text[1] == '6') return text.substr(2);
  return text;
}

// Whether `run` stands somewhere in `number`; both are a few bytes long.
bool Contains(std::string_view number, std::string_view run) {
  if (run.size() > number.size()) return false;
  const std::size_t last = number.size() - run.size();
  for (std::size_t at = 0; at <= last; ++at) {
    std::size_t i = 0;
    while (i < run.size() && number[at + i] == run[i]) ++i;
    if (i == run.size()) return true;
  }
  return false;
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

bool TPhoneMatcher::Holds(std::string_view field) const {
  // A record's field holds at most 255 bytes: its national number is built without the heap.
  std::array<char, 255> buffer;
  if (field.size() > buffer.size()) {
    const std::string number = NationalNumber(field);
    return whole_field_ ? number == wanted_ : number.find(wanted_) != std::string::npos;
  }
  // Every byte is written and only the kept ones counted: no branch on the bytes.
  std::size_t length = 0;
  for (const char c : field) {
    buffer[length] = c;
    length += Ignored(c) ? 0 : 1;
  }
  const std::string_view number = WithoutPrefix({buffer.data(), length});
  if (whole_field_) return number == wanted_;
  return Contains(number, wanted_);
}

bool MatchPhoneDigits(std::string_view field, std::string_view search_text, bool whole_field) {
  return TPhoneMatcher(search_text, whole_field).Matches(field);
}

}  // namespace cimtekercs
