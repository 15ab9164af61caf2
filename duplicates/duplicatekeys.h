// What makes two records likely the same person: the keys of the name, telephone and e-mail rules.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "phonebook/adatlap.h"

namespace cimtekercs::duplicates {

// The rules, as bits of a TRuleSet: a pair of records says which of them matched. kSyncConflict
// pairs the two versions of a card that a sync found changed on both sides (the server's version
// names the book's by its UID), whatever their names and numbers.
enum TMatchRule : unsigned { kSameName = 1, kSamePhone = 2, kSameEmail = 4, kSyncConflict = 8 };
using TRuleSet = unsigned;

// A shorter number ("1234", an extension) says too little about a person.
inline constexpr std::size_t kMinPhoneDigits = 6;

// A key in a buffer of its own: a record's keys are made a million times in a pass over a big book.
struct TKey {
  std::array<char, 88> bytes{};
  std::size_t length = 0;
  std::string_view View() const { return {bytes.data(), length}; }
  bool Empty() const { return length == 0; }
};

// The name: surname and given name folded as the quick search folds them (accents, case), cut into
// words at blanks and commas, without the prefix words (dr., ifj., ...), in byte order with one
// blank between; the prefix field does not count. "Kovács Anna" and "anna KOVACS" give one key.
TKey NameKey(const TAdatlap& record);
// The telephone number's national digits (the phone-digit search's rules) when it holds at least
// kMinPhoneDigits digits; otherwise empty.
TKey PhoneKey(std::string_view slot);
// The e-mail address without the blanks around it, its ASCII letters lowered; empty for none.
TKey EmailKey(std::string_view slot);

// Every key of a record: f(rule, field, key), field 0 for the name, 1..10 for the telephone slots,
// 11..15 for the e-mail slots. Empty keys are left out: an empty record gives none.
inline constexpr unsigned kNameField = 0;
inline constexpr unsigned kFirstTelField = 1;
inline constexpr unsigned kFirstEmailField = kFirstTelField + kTelSlots;
TMatchRule RuleOfField(unsigned field);
TKey KeyOfField(const TAdatlap& record, unsigned field);
// The field's text as the record holds it, to show beside a match.
std::string_view FieldText(const TAdatlap& record, unsigned field);

template <class F>
void ForEachKey(const TAdatlap& record, F&& f) {
  if (TKey name = NameKey(record); !name.Empty()) f(kSameName, kNameField, name);
  for (unsigned i = 0; i < kTelSlots; ++i) {
    if (record.tel[i].Empty()) continue;
    if (TKey key = PhoneKey(record.tel[i].View()); !key.Empty()) f(kSamePhone, kFirstTelField + i, key);
  }
  for (unsigned i = 0; i < kEmailSlots; ++i) {
    if (record.email[i].Empty()) continue;
    if (TKey key = EmailKey(record.email[i].View()); !key.Empty()) {
      f(kSameEmail, kFirstEmailField + i, key);
    }
  }
}

// Which rules two records match by, and the value of the first of them as `a` holds it (the name
// as "surname given name").
struct TPairMatch {
  TRuleSet rules = 0;
  TMatchRule first_rule = kSameName;
  std::string value;
};
TPairMatch MatchRecords(const TAdatlap& a, const TAdatlap& b);

// The name as shown in lists: "surname given name", trimmed (stored bytes).
std::string ShownName(const TAdatlap& record);

}  // namespace cimtekercs::duplicates
