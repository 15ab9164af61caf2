// "Not the same person" kept in the cards of a vCard book: each card names the other's UID, so
// the pair stays apart through saves, sorts and other programs.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "phonebook/extras.h"

namespace cimtekercs::duplicates {

// The property that names the UID of a card that is another person.
inline constexpr std::string_view kNotSameProperty = "X-CIMTEKERCS-NEM-UGYANAZ";

// The UID a card is known by (its value as the card writes it); empty for none.
std::string CardUid(const TExtras* extras);

// The pairs of records whose cards say they are not the same person (either card naming the
// other is enough). A UID that several cards hold stands for each of them.
class TKeptApart {
 public:
  TKeptApart() = default;
  // Over the first `count` records of the column.
  TKeptApart(const ExtrasColumn& extras, std::size_t count);
  bool Contains(std::size_t a, std::size_t b) const;
  bool Involves(std::size_t index) const { return involved_.count(index) > 0; }
  bool Empty() const { return pairs_.empty(); }

 private:
  std::set<std::pair<std::size_t, std::size_t>> pairs_;
  std::unordered_set<std::size_t> involved_;
};

// The records' new extras that keep each pair apart, in index order: each card of a pair names
// the other. A card without a UID, or with one another card of the book holds too, gets a new UID
// first, so that the mark names it alone. Pairs already kept apart change nothing.
std::vector<std::pair<std::size_t, ExtrasPtr>> KeepApart(
    const TAdatlapLista& book, const std::vector<std::pair<std::size_t, std::size_t>>& pairs);

}  // namespace cimtekercs::duplicates
