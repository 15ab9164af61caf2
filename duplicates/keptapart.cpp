/*
 * Reads and writes the marks by which vCard cards say two records are not the same person: a card
 * carries a kNotSameProperty whose value is the other card's UID. TKeptApart turns those marks
 * into pairs of record indices; KeepApart makes the new extras that add marks for given pairs,
 * which TKeepApartCommand swaps in.
 */
#include "duplicates/keptapart.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "interchange/vcardtext.h"

namespace cimtekercs::duplicates {

std::string CardUid(const TExtras* extras) {
  if (extras == nullptr) return {};
  return extras->Value("UID").value_or(std::string());
}

TKeptApart::TKeptApart(const ExtrasColumn& extras, std::size_t count) {
  if (!extras.Any()) return;
  std::vector<std::pair<std::size_t, std::string>> marks;
  std::unordered_map<std::string, std::vector<std::size_t>> holders;
  for (std::size_t i = 0; i < count; ++i) {
    const TExtras* e = extras.Get(i);
    if (e == nullptr) continue;
    for (const TExtraProperty& p : e->properties) {
      if (p.Is(kNotSameProperty) && !p.value.empty()) {
        marks.emplace_back(i, p.value);
        // Only UIDs that some mark names become keys, so the next pass collects holders of those
        // alone.
        holders.try_emplace(p.value);
      }
    }
  }
  // Without any mark there are no pairs, and the second pass over the cards is skipped.
  if (marks.empty()) return;
  for (std::size_t i = 0; i < count; ++i) {
    const auto held = holders.find(CardUid(extras.Get(i)));
    if (held != holders.end()) held->second.push_back(i);
  }
  for (const auto& [i, uid] : marks) {
    // A UID held by several cards pairs each holder with the marking card.
    for (const std::size_t j : holders[uid]) {
      if (j == i) continue;
      // Stored as (smaller, larger), so Contains finds a pair in either order; a card naming its
      // own UID is skipped.
      pairs_.insert(std::minmax(i, j));
      involved_.insert(i);
      involved_.insert(j);
    }
  }
}

bool TKeptApart::Contains(std::size_t a, std::size_t b) const {
  return pairs_.count(std::minmax(a, b)) > 0;
}

std::vector<std::pair<std::size_t, ExtrasPtr>> KeepApart(
    const TAdatlapLista& book, const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
  std::map<std::size_t, TExtras> changed;
  // Copies the record's extras on first use; a record without extras starts from empty ones.
  const auto working = [&](std::size_t i) -> TExtras& {
    auto [it, made] = changed.try_emplace(i);
    if (made && book.Extras(i) != nullptr) it->second = *book.Extras(i);
    return it->second;
  };
  std::unordered_map<std::string, std::size_t> held;
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    // Counts how many cards hold each UID, since a UID held twice cannot name one card.
    if (std::string uid = CardUid(book.Extras(i)); !uid.empty()) ++held[uid];
  }
  std::map<std::size_t, std::string> uids;
  for (const auto& [a, b] : pairs) {
    for (const std::size_t i : {a, b}) {
      if (uids.count(i) > 0) continue;
      std::string uid = CardUid(book.Extras(i));
      // A card without a UID, or sharing one, gets a new UID; the count drops so the last holder
      // keeps it. E.g. three cards with U, two in pairs: the first gets a new UID (3 to 2), the
      // second too (2 to 1).
      if (uid.empty() || held[uid] > 1) {
        if (!uid.empty()) --held[uid];
        uid = interchange::NewUrnUuid();
        working(i).Set("UID", uid);
      }
      uids[i] = uid;
    }
  }
  const auto mark = [&](std::size_t i, const std::string& other) {
    // Looks at the working copy once one exists, so a mark added earlier in this call is seen and
    // not added twice.
    const TExtras* now = changed.count(i) > 0 ? &changed[i] : book.Extras(i);
    if (now != nullptr &&
        std::any_of(now->properties.begin(), now->properties.end(), [&](const TExtraProperty& p) {
          return p.Is(kNotSameProperty) && p.value == other;
        })) {
      return;
    }
    working(i).properties.push_back({std::string(kNotSameProperty), "", other});
  };
  for (const auto& [a, b] : pairs) {
    // A record paired with itself gets no mark.
    if (a == b) continue;
    mark(a, uids[b]);
    mark(b, uids[a]);
  }
  std::vector<std::pair<std::size_t, ExtrasPtr>> out;
  // Only records whose extras changed are returned, each as new shared extras.
  for (auto& [i, extras] : changed) {
    out.emplace_back(i, std::make_shared<const TExtras>(std::move(extras)));
  }
  return out;
}

}  // namespace cimtekercs::duplicates
