#include "search/keresoszavak.h"

namespace cimtekercs {

bool TKeresoszavak::Add(std::string_view word) {
  if (count_ == kMaxWords) return false;
  words_[count_++].Store(word);
  return true;
}

TKeresoszavak SplitWords(std::string_view normalised_text) {
  TKeresoszavak words;
  // As if one blank were appended: the last word is ended by the end of the text.
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = normalised_text.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? normalised_text.size() : blank;
    if (!words.Add(normalised_text.substr(start, end - start))) break;
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return words;
}

}  // namespace cimtekercs
