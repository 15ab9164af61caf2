// A vCard book's file as sync sees it: the cards, each as its exact bytes, and the text around
// them (a wrapper such as BEGIN:VADDRESSBOOK), so that the book is written back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cimtekercs::sync {

struct TSplitBook {
  // The text before the first card and after the last (a wrapper's lines, blank lines).
  std::string head;
  std::string tail;
  std::vector<std::string> cards;
  // The text between card i and card i + 1 (empty for a book written card after card); as many
  // as there are cards, the last one unused.
  std::vector<std::string> between;
};

// Splits `bytes` at its cards' BEGIN:VCARD and END:VCARD lines (a card nested inside a card, as
// a 2.1 AGENT, stays inside it).
TSplitBook SplitBook(std::string_view bytes);
// The book again: head, the cards with what stood between them, tail.
std::string JoinBook(const TSplitBook& book);

// The card's UID (its value as written); empty when it has none.
std::string CardUid(std::string_view card);
// The card with `line` (a property without its line end) added before its END:VCARD, with the
// card's own line end.
std::string WithLine(std::string_view card, const std::string& line);
inline std::string WithUid(std::string_view card, const std::string& uid) {
  return WithLine(card, "UID:" + uid);
}
// The card without its own properties named `name` (upper case), folded lines and all.
std::string WithoutProperty(std::string_view card, const std::string& name);
// A UID made from the card's bytes and `salt`: the same card gets the same one on each attempt
// until a sync has gone through, so an interrupted first upload never leaves a copy behind.
std::string MadeUid(std::string_view card, unsigned salt);

}  // namespace cimtekercs::sync
