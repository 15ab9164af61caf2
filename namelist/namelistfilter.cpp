#include "namelist/namelistfilter.h"

#include <algorithm>

#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"
#include "search/extrasmatch.h"
#include "search/matching.h"

namespace cimtekercs::namelist {
namespace {

constexpr std::array<bool, 256> kWordByte = [] {
  std::array<bool, 256> word{};
  for (int c = 0; c < 256; ++c) {
    word[static_cast<std::size_t>(c)] =
        c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return word;
}();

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
    if (end > at) words_.push_back(folded.substr(at, end - at));
    at = end + 1;
  }
  for (const std::string& word : words_) {
    for (int c = 0; c < 256; ++c) {
      if ((*table_)[static_cast<std::size_t>(c)] == static_cast<unsigned char>(word[0])) {
        starts_word_[static_cast<std::size_t>(c)] = true;
      }
    }
  }
  phone_usable_ = HasDigit(NationalNumber(bytes));
  if (!group.empty()) group_ = NormaliseText(ansitext::FromUtf8(group), *table_);
}

bool TNameFilter::WordMatches(const std::string& word, const TAdatlap* record,
                              const std::vector<std::string>* groups) const {
  const auto at_word_start = [&](std::string_view text) {
    if (word.size() > text.size()) return false;
    const std::size_t last = text.size() - word.size();
    for (std::size_t at = 0; at <= last; ++at) {
      const auto c = static_cast<unsigned char>(text[at]);
      if (!starts_word_[c] || (*table_)[c] != static_cast<unsigned char>(word[0])) continue;
      if (at > 0 && kWordByte[static_cast<unsigned char>(text[at - 1])]) continue;
      if (FoldedStartsWith(*table_, text.substr(at), word)) return true;
    }
    return false;
  };
  if (record != nullptr) {
    if (at_word_start(record->vnev.View()) || at_word_start(record->knev.View()) ||
        at_word_start(record->enev.View()) || at_word_start(record->varos.View())) {
      return true;
    }
    for (const TelSlot& tel : record->tel) {
      if (at_word_start(tel.View())) return true;
    }
    for (const EmailSlot& email : record->email) {
      if (at_word_start(email.View())) return true;
    }
  }
  if (groups != nullptr) {
    for (const std::string& group : *groups) {
      if (at_word_start(group)) return true;
    }
  }
  return false;
}

bool TNameFilter::Matches(const TAdatlap& record, const TExtras* extras) const {
  if (!group_.empty() && !InGroup(*table_, extras, group_)) return false;
  if (words_.empty() && !phone_usable_) return true;
  if (phone_usable_) {
    for (const TelSlot& tel : record.tel) {
      if (phone_.Matches(tel.View())) return true;
    }
  }
  if (words_.empty()) return false;
  // The groups are read from the card only when a word is found nowhere else.
  std::vector<std::string> groups;
  bool groups_read = extras == nullptr;
  for (const std::string& word : words_) {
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
  return std::all_of(wider.words_.begin(), wider.words_.end(), [&](const std::string& before) {
    return std::any_of(words_.begin(), words_.end(),
                       [&](const std::string& now) { return now.starts_with(before); });
  });
}

}  // namespace cimtekercs::namelist
