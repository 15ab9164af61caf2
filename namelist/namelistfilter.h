// What the name list's filter box and group box let through: the rule, apart from any window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"
#include "search/phonedigits.h"
#include "search/textfold.h"

namespace cimtekercs::namelist {

// A person passes when they are in the chosen group (when one is chosen) and the typed text is
// blank, or its telephone digits stand in one of their telephone numbers as one unbroken run
// (TPhoneMatcher: "06 30 123" finds "+36 30 123 4567"), or every word of the text begins a word of
// their prefixes, surname, given name, town, telephones, e-mails or groups. Their telephones and
// e-mails are those the phone book window shows: the slots up to the first empty one. Accents and
// case do not count (the quick search's folding), nor does the order of the words: "jános kov"
// finds "Kovács János". Compared are the record's bytes, as every search compares them.
class TNameFilter {
 public:
  // `text` as typed and `group` as the book spells it, both UTF-8; an empty group chooses none.
  explicit TNameFilter(std::string_view text = {}, std::string_view group = {});

  // Whether every person passes.
  bool LetsAllThrough() const { return words_.empty() && !phone_usable_ && group_.empty(); }
  bool Matches(const TAdatlap& record, const TExtras* extras) const;
  // Whether everyone this filter lets through `wider` lets through too: then only the rows that
  // `wider` listed need a look. So it is when the text gives no telephone digits and each word of
  // `wider` begins a word of this one, in the same group or `wider` in none.
  bool Narrows(const TNameFilter& wider) const;

 private:
  struct TWord {
    static constexpr std::uint8_t kWordByte = 1;  // a letter or digit: no word begins after it
    static constexpr std::uint8_t kMayBegin = 2;  // folds to the word's first byte
    std::string folded;
    std::array<std::uint8_t, 256> kinds;
    // Eight copies of the bytes that may begin the word, for the test of eight bytes at once.
    bool swar_ = false;
    std::uint64_t begin_a_ = 0, begin_b_ = 0, high_ = 0;
    // Sets the kinds and the copies for `table`.
    void Prepare(const TFoldTable& table);
    // Whether the word begins a word of `text` (record bytes), folded by `table`.
    bool AtWordStart(const TFoldTable& table, std::string_view text) const;
  };
  // Whether `word` begins a word of the record's texts or of the groups (either may be none).
  bool WordMatches(const TWord& word, const TAdatlap* record,
                   const std::vector<std::string>* groups) const;

  const TFoldTable* table_;
  // The folded words, none empty.
  std::vector<TWord> words_;
  TPhoneMatcher phone_;
  bool phone_usable_ = false;
  // The chosen group, folded (record bytes).
  std::string group_;
};

}  // namespace cimtekercs::namelist
