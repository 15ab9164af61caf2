// The word list of a quick search: the normalised search text cut at its blanks.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "phonebook/shortstring.h"

namespace cimtekercs {

class TKeresoszavak {
 public:
  static constexpr std::size_t kMaxWords = 50;
  static constexpr std::size_t kMaxWordLength = 64;

  std::size_t Count() const { return count_; }
  // 0-based; empty words are members like any other.
  std::string_view Word(std::size_t i) const { return words_[i].View(); }
  // Cuts the word to 64 bytes; returns false, adding nothing, once the list holds 50 words.
  bool Add(std::string_view word);

 private:
  std::array<ShortString<kMaxWordLength>, kMaxWords> words_{};
  std::size_t count_ = 0;
};

// Every blank ends a word, so leading, trailing and doubled blanks give empty words ('a  b' is
// three words). Words after the 50th are dropped: a search text that long asks nothing a shorter
// one doesn't.
TKeresoszavak SplitWords(std::string_view normalised_text);

}  // namespace cimtekercs
