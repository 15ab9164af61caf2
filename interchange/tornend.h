// A vCard book's torn end: the start of a card that a writer stopped part-way (a killed commit)
// left after the book's last whole card. It was never committed: the book is the cards before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cimtekercs::interchange {

// Where the torn card begins in `bytes`, a vCard book's whole file: after the last line that is
// END:VCARD (or at the file's start, past a byte order mark, when no line is), nothing but blanks
// and line ends, then a line that begins with BEGIN:VCARD, or a last line cut off within those
// letters. None when the file ends with a whole card, or in anything else (damage, which the
// reader names).
std::optional<std::size_t> TornCardAt(std::string_view bytes);

// The torn end as the book's readers name it: the card's number in the file and its bytes.
std::string TornCardText(std::size_t card_number, std::size_t bytes);

}  // namespace cimtekercs::interchange
