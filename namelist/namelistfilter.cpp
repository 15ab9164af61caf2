#include "namelist/namelistfilter.h"

#include <algorithm>
#include <cstring>

#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"
#include "search/extrasmatch.h"
#include "search/matching.h"

namespace cimtekercs::namelist {
namespace {

constexpr std::array<bool, 256> kWordBytes = [] {
  std::array<bool, 256> word{};
  for (int c = 0; c < 256; ++c) {
    word[static_cast<std::size_t>(c)] =
        c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return word;
}();

// Whether one of the eight bytes of `x` is 0.
bool HasZeroByte(std::uint64_t x) {
  return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

bool HasDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TNameFilter::TNameFilter(std::string_view text, std::string_view group)
    : table_(&NormaliseTable(true, false)), phone_(ansitext::FromUtf8(text), false) {
  const std::string bytes = ansitext::FromUtf8(text);
  const std::string folded = NormaliseText(bytes, *table_);
  std::size_t at = 0;
  while (at < folded.size()) {
    const std::size_t end = std::min(folded.find(' ', at), folded.size());
    if (end > at) words_.push_back({folded.substr(at, end - at), {}});
    at = end + 1;
  }
  for (TWord& word : words_) word.Prepare(*table_);
  phone_usable_ = HasDigit(NationalNumber(bytes));
  if (!group.empty()) group_ = NormaliseText(ansitext::FromUtf8(group), *table_);
}

bool TNameFilter::TWord::AtWordStart(const TFoldTable& table, std::string_view text) const {
  if (folded.size() > text.size()) return false;
  const std::size_t last = text.size() - folded.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at <= last;) {
    // Eight bytes at a time while none of them may begin the word: most texts hold no such byte.
    if (swar_ && at + 8 <= text.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, bytes + at, 8);
      if (!HasZeroByte(eight ^ begin_a_) && !HasZeroByte(eight ^ begin_b_) &&
          (eight & high_) == 0) {
        at += 8;
        continue;
      }
    }
    if ((kinds[bytes[at]] & kMayBegin) && (at == 0 || !(kinds[bytes[at - 1]] & kWordByte)) &&
        FoldedStartsWith(table, text.substr(at), folded)) {
      return true;
    }
    ++at;
  }
  return false;
}

void TNameFilter::TWord::Prepare(const TFoldTable& table) {
  std::vector<std::uint8_t> low;
  bool any_high = false;
  for (std::size_t c = 0; c < 256; ++c) {
    const bool begins = table[c] == static_cast<unsigned char>(folded[0]);
    kinds[c] =
        static_cast<std::uint8_t>((kWordBytes[c] ? kWordByte : 0) | (begins ? kMayBegin : 0));
    if (!begins) continue;
    if (c >= 0x80) {
      any_high = true;
    } else {
      low.push_back(static_cast<std::uint8_t>(c));
    }
  }
  // The bytes below 0x80 that fold to the first byte are compared eight at a time (a letter and
  // its capital at most); a word whose first letter some accented letter folds to stops at every
  // byte from 0x80 up.
  swar_ = !low.empty() && low.size() <= 2;
  if (!swar_) return;
  constexpr std::uint64_t kEach = 0x0101010101010101ULL;
  begin_a_ = kEach * low.front();
  begin_b_ = kEach * low.back();
  high_ = any_high ? kEach * 0x80 : 0;
}

bool TNameFilter::WordMatches(const TWord& word, const TAdatlap* record,
                              const std::vector<std::string>* groups) const {
  if (record != nullptr) {
    if (word.AtWordStart(*table_, record->vnev.View()) ||
        word.AtWordStart(*table_, record->knev.View()) ||
        word.AtWordStart(*table_, record->enev.View()) ||
        word.AtWordStart(*table_, record->varos.View())) {
      return true;
    }
    // The person's telephones and e-mails as the window shows them: up to the first empty slot.
    for (const TelSlot& tel : record->tel) {
      if (tel.Empty()) break;
      if (word.AtWordStart(*table_, tel.View())) return true;
    }
    for (const EmailSlot& email : record->email) {
      if (email.Empty()) break;
      if (word.AtWordStart(*table_, email.View())) return true;
    }
  }
  if (groups != nullptr) {
    for (const std::string& group : *groups) {
      if (word.AtWordStart(*table_, group)) return true;
    }
  }
  return false;
}

bool TNameFilter::Matches(const TAdatlap& record, const TExtras* extras) const {
  if (!group_.empty() && !InGroup(*table_, extras, group_)) return false;
  if (words_.empty() && !phone_usable_) return true;
  if (phone_usable_) {
    for (const TelSlot& tel : record.tel) {
      if (tel.Empty()) break;
      if (phone_.Matches(tel.View())) return true;
    }
  }
  if (words_.empty()) return false;
  // The groups are read from the card only when a word is found nowhere else.
  std::vector<std::string> groups;
  bool groups_read = extras == nullptr;
  for (const TWord& word : words_) {
    if (WordMatches(word, &record, nullptr)) continue;
    if (!groups_read) {
      for (const std::string& group : GroupsOf(extras)) groups.push_back(ansitext::FromUtf8(group));
      groups_read = true;
    }
    if (groups.empty() || !WordMatches(word, nullptr, &groups)) return false;
  }
  return true;
}

bool TNameFilter::Narrows(const TNameFilter& wider) const {
  if (phone_usable_) return false;
  if (!wider.group_.empty() && wider.group_ != group_) return false;
  return std::all_of(wider.words_.begin(), wider.words_.end(), [&](const TWord& before) {
    return std::any_of(words_.begin(), words_.end(),
                       [&](const TWord& now) { return now.folded.starts_with(before.folded); });
  });
}

}  // namespace cimtekercs::namelist
