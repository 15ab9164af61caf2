/*
 * Matches record fields against search words or one search text, after folding both through the
 * byte table that the accent and case options pick. The word matcher finds whether any non-empty
 * word begins the folded field. MatchWhole takes a text already normalised and needs the whole
 * field equal; MatchEntry normalises its entry first and takes whole_field from the caller.
 */
#include "search/matching.h"

#include <cstddef>

namespace cimtekercs {

TWordPrefixMatcher::TWordPrefixMatcher(const TKeresoszavak& words, const TFoldTable& table)
    : table_(&table), words_(words) {
  std::array<bool, 256> folded_starts{};
  for (std::size_t w = 0; w < words.Count(); ++w) {
    const std::string_view word = words.Word(w);
    if (!word.empty()) folded_starts[static_cast<unsigned char>(word[0])] = true;
  }
  // starts_word_[b] is true when raw byte b, once folded, is the first byte of some non-empty
  // word.
  for (std::size_t b = 0; b < 256; ++b) starts_word_[b] = folded_starts[table[b]];
}

bool TWordPrefixMatcher::MatchesWords(std::string_view field) const {
  for (std::size_t w = 0; w < words_.Count(); ++w) {
    const std::string_view word = words_.Word(w);
    // Empty words, which doubled blanks produce, are skipped, so they never make a field match.
    if (!word.empty() && FoldedStartsWith(*table_, field, word)) return true;
  }
  return false;
}

TTextMatcher::TTextMatcher(std::string_view text, const TFoldTable& table, bool whole_field,
                           bool already_normalised)
    : table_(&table),
      text_(already_normalised ? std::string(text) : NormaliseText(text, table)),
      whole_field_(whole_field) {}

bool MatchWordPrefix(std::string_view field, const TKeresoszavak& words, bool replace_accents,
                     bool case_sensitive) {
  return TWordPrefixMatcher(words, NormaliseTable(replace_accents, case_sensitive)).Matches(field);
}

bool MatchWhole(std::string_view field, std::string_view normalised_text, bool replace_accents,
                bool case_sensitive) {
  return TTextMatcher(normalised_text, NormaliseTable(replace_accents, case_sensitive), true, true)
      .Matches(field);
}

bool MatchEntry(std::string_view field, std::string_view entry, bool replace_accents,
                bool case_sensitive, bool whole_field) {
  return TTextMatcher(entry, NormaliseTable(replace_accents, case_sensitive), whole_field)
      .Matches(field);
}

}  // namespace cimtekercs
