// The three comparisons that decide whether a stored field is a hit, plain and prepared for a run.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "search/keresoszavak.h"
#include "search/textfold.h"

namespace cimtekercs {

// Quick search, word mode: the folded field begins with a non-empty word of the list.
bool MatchWordPrefix(std::string_view field, const TKeresoszavak& words, bool replace_accents,
                     bool case_sensitive);
// Quick search, whole-field mode: the folded field equals the (already normalised) search text.
bool MatchWhole(std::string_view field, std::string_view normalised_text, bool replace_accents,
                bool case_sensitive);
// Detailed search: the folded field begins with, or with whole_field equals, the folded entry.
bool MatchEntry(std::string_view field, std::string_view entry, bool replace_accents,
                bool case_sensitive, bool whole_field);

// The folded `field` begins with `folded`, compared byte by byte where the field lies.
inline bool FoldedStartsWith(const TFoldTable& table, std::string_view field,
                             std::string_view folded) {
  if (folded.size() > field.size()) return false;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (table[static_cast<unsigned char>(field[i])] != static_cast<unsigned char>(folded[i])) {
      return false;
    }
  }
  return true;
}

// MatchWordPrefix with its table and words set up once; Matches() folds the field's bytes in place
// as it compares them, and turns most fields away on their first byte. `table` is one of
// NormaliseTable's, which live for the whole program.
class TWordPrefixMatcher {
 public:
  TWordPrefixMatcher(const TKeresoszavak& words, const TFoldTable& table);
  bool Matches(std::string_view field) const {
    // An empty field never matches, and neither does an empty word: both fall out here.
    return !field.empty() && starts_word_[static_cast<unsigned char>(field[0])] &&
           MatchesWords(field);
  }

 private:
  bool MatchesWords(std::string_view field) const;

  const TFoldTable* table_;
  TKeresoszavak words_;
  // Raw bytes whose folded form starts some non-empty word.
  std::array<bool, 256> starts_word_{};
};

// The folded field equals, or (whole off) begins with, a folded text: MatchWhole and MatchEntry.
class TTextMatcher {
 public:
  // `text` is folded here unless `already_normalised`; `table` as for TWordPrefixMatcher.
  TTextMatcher(std::string_view text, const TFoldTable& table, bool whole_field,
               bool already_normalised = false);
  bool Matches(std::string_view field) const {
    if (whole_field_ ? field.size() != text_.size() : field.size() < text_.size()) return false;
    return FoldedStartsWith(*table_, field, text_);
  }

 private:
  const TFoldTable* table_;
  std::string text_;
  bool whole_field_;
};

}  // namespace cimtekercs
