/*
 * Turns a record's name, telephone and e-mail fields into comparable keys and compares two records
 * by them. Name keys fold both name fields, drop listed title words and sort the remaining words,
 * so word order and those titles make no difference. Phone keys keep the national number only when
 * it has enough digits. E-mail keys are trimmed and folded. MatchRecords collects every rule that
 * two records share.
 */
#include "duplicates/duplicatekeys.h"

#include <algorithm>
#include <cstring>

#include "search/phonedigits.h"
#include "search/textfold.h"

namespace cimtekercs::duplicates {
namespace {

// Titles and the like that people put before a name in the name fields themselves, folded.
constexpr std::string_view kPrefixWords[] = {"dr",  "dr.",  "prof", "prof.", "ifj", "ifj.",
                                             "id.", "ozv", "ozv.", "mr",    "mr.", "mrs",
                                             "mrs.", "ms", "ms.",  "phd",   "phd."};

bool IsPrefixWord(std::string_view word) {
  return std::find(std::begin(kPrefixWords), std::end(kPrefixWords), word) != std::end(kPrefixWords);
}

// Only blanks and commas split words; other punctuation stays part of a word.
bool IsWordBreak(char c) { return c == ' ' || c == ','; }

void Append(TKey& key, std::string_view text) {
  std::memcpy(key.bytes.data() + key.length, text.data(), text.size());
  key.length += text.size();
}

}  // namespace

TKey NameKey(const TAdatlap& record) {
  const TFoldTable& fold = NormaliseTable(true, false);
  // Both fields folded into one text, each ended by a blank.
  std::array<char, 2 * (40 + 1)> text;
  std::size_t n = 0;
  for (const std::string_view field : {record.vnev.View(), record.knev.View()}) {
    for (const char c : field) text[n++] = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    // The trailing blank ends each field's last word, so the split loop needs no special end case
    // and a word never runs across both fields.
    text[n++] = ' ';
  }
  std::array<std::string_view, 41> words;
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsWordBreak(text[i])) continue;
    const std::string_view word(text.data() + start, i - start);
    // Doubled blanks or a comma followed by a blank yield empty words, which are skipped: "a,  b"
    // gives two words.
    if (!word.empty() && !IsPrefixWord(word)) words[count++] = word;
    start = i + 1;
  }
  // Sorting makes the key independent of word order: "b a" and "a b" both give "a b".
  std::sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
  TKey key;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) Append(key, " ");
    Append(key, words[i]);
  }
  return key;
}

TKey PhoneKey(std::string_view slot) {
  TKey key;
  const std::string number = NationalNumber(slot);
  // A number too long for the key, or one with fewer than kMinPhoneDigits digits, gives a key of
  // length 0.
  if (number.size() > key.bytes.size()) return key;
  const auto digits = std::count_if(number.begin(), number.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (static_cast<std::size_t>(digits) < kMinPhoneDigits) return key;
  Append(key, number);
  return key;
}

TKey EmailKey(std::string_view slot) {
  TKey key;
  const auto first = slot.find_first_not_of(' ');
  if (first == std::string_view::npos) return key;
  const auto last = slot.find_last_not_of(' ');
  // Only the outer blanks are trimmed; inner characters are kept and folded one at a time.
  const std::string_view address = slot.substr(first, last - first + 1);
  if (address.size() > key.bytes.size()) return key;
  const TFoldTable& lower = NormaliseTable(false, false);
  for (const char c : address) {
    key.bytes[key.length++] = static_cast<char>(lower[static_cast<unsigned char>(c)]);
  }
  return key;
}

TMatchRule RuleOfField(unsigned field) {
  if (field == kNameField) return kSameName;
  return field < kFirstEmailField ? kSamePhone : kSameEmail;
}

TKey KeyOfField(const TAdatlap& record, unsigned field) {
  if (field == kNameField) return NameKey(record);
  if (field < kFirstEmailField) return PhoneKey(record.tel[field - kFirstTelField].View());
  return EmailKey(record.email[field - kFirstEmailField].View());
}

std::string ShownName(const TAdatlap& record) {
  std::string name(record.vnev.View());
  if (!record.knev.Empty()) {
    if (!name.empty()) name += ' ';
    name += record.knev.View();
  }
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Outer blanks are cut off, and an all-blank name gives an empty string.
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string_view FieldText(const TAdatlap& record, unsigned field) {
  if (field == kNameField) return {};
  if (field < kFirstEmailField) return record.tel[field - kFirstTelField].View();
  return record.email[field - kFirstEmailField].View();
}

TPairMatch MatchRecords(const TAdatlap& a, const TAdatlap& b) {
  TPairMatch match;
  ForEachKey(a, [&](TMatchRule rule, unsigned field, const TKey& key) {
    // Each rule is counted once: after one shared phone key, further phone keys of a are skipped.
    if (match.rules & rule) return;
    bool same = false;
    ForEachKey(b, [&](TMatchRule other_rule, unsigned, const TKey& other) {
      same = same || (other_rule == rule && other.View() == key.View());
    });
    if (!same) return;
    if (match.rules == 0) {
      // first_rule and value come from the first shared key in the order that ForEachKey yields
      // a's keys.
      match.first_rule = rule;
      match.value = rule == kSameName ? ShownName(a) : std::string(FieldText(a, field));
    }
    match.rules |= rule;
  });
  return match;
}

}  // namespace cimtekercs::duplicates
