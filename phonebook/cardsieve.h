// A sieve that a reader of a book's cards passes each card through before it reads the card whole:
// the card's texts of the parts the sieve looks at, as the file holds them, decide whether the card
// is worth reading. A sieve may let through a card that then gives nothing; it never turns away one
// that would give something.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace cimtekercs {

// The parts of a card that fill a record's fields or that a search compares.
enum class TCardPart : std::uint8_t {
  Name,     // N and FN: vnev, knev, enev
  Address,  // every address: orszag, varos, irsz, utca, hazsz
  Tel,
  Email,
  Web,
  Note,
  Groups,
  Birthday,  // BDAY
};
inline constexpr std::size_t kCardParts = 8;

// One property's value as the card holds it: UTF-8, its escapes ("\,", "\n") and its structure
// (';' between components, ',' between list items) still in it.
struct TCardValue {
  TCardPart part;
  std::string_view text;
};

struct TCardSieve {
  std::array<bool, kCardParts> looks_at{};
  // The card's values of the parts looked at, in the card's order; true lets the card through.
  std::function<bool(const std::vector<TCardValue>& values)> passes;

  bool LooksAt(TCardPart part) const { return looks_at[static_cast<std::size_t>(part)]; }
};

}  // namespace cimtekercs
