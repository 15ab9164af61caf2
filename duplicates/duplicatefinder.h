// Finding the likely duplicates of a book in one pass: every key hashed once, never every pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "duplicates/duplicatekeys.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::duplicates {

// Records that share one key: the rule, the value as the first of them holds it, and the records
// (0-based indices, ascending).
struct TDuplicateMatch {
  TMatchRule rule = kSameName;
  std::string value;
  std::vector<std::size_t> records;
};

// Records linked by matches, directly or through each other: three copies of a person are one
// group. Records ascending; matches in the order of their first record.
struct TDuplicateGroup {
  std::vector<std::size_t> records;
  std::vector<TDuplicateMatch> matches;
  TRuleSet Rules() const;
};

// Pairs the user said are not the same person. A record is known by its texts, so a pair stays
// apart while neither of them is changed, wherever they move in the list.
class TDismissedPairs {
 public:
  void Add(const TAdatlap& a, const TAdatlap& b);
  bool Contains(const TAdatlap& a, const TAdatlap& b) const;
  bool Involves(const TAdatlap& record) const;
  bool Empty() const { return pairs_.empty(); }

 private:
  static std::uint64_t Identity(const TAdatlap& record);
  std::set<std::pair<std::uint64_t, std::uint64_t>> pairs_;
  std::unordered_set<std::uint64_t> involved_;
};

// Told the records looked at so far and in all, now and then; false stops the search.
using FindProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The groups of the book's committed records (a record being entered is left out), in the order of
// their first record; pairs in `dismissed` are no match. A telephone number or e-mail address
// links its holders only when their names agree (sharedvalues.h): one held by many different
// names is no match but goes to `shared`, when given, in the order of its first record. None when
// `progress` stopped it.
std::optional<std::vector<TDuplicateGroup>> FindDuplicates(
    const TAdatlapLista& book, const TDismissedPairs* dismissed = nullptr,
    const FindProgress& progress = {}, std::vector<TDuplicateMatch>* shared = nullptr);
// The same over the first `count` records of a store.
std::optional<std::vector<TDuplicateGroup>> FindDuplicates(
    const RecordStore& records, std::size_t count, const TDismissedPairs* dismissed = nullptr,
    const FindProgress& progress = {}, std::vector<TDuplicateMatch>* shared = nullptr);

// The committed records of a book as they are when it is made, indexed once by their keys, so that
// records about to join the book (an import's, batch by batch) find their pairs among them alone.
class TBookPairIndex {
 public:
  explicit TBookPairIndex(const TAdatlapLista& book);
  ~TBookPairIndex();
  TBookPairIndex(const TBookPairIndex&) = delete;
  TBookPairIndex& operator=(const TBookPairIndex&) = delete;
  // For each of `incoming`, the first indexed record it pairs with, if any.
  std::vector<std::optional<std::size_t>> Pairs(const std::vector<TAdatlap>& incoming) const;

 private:
  struct Index;
  std::unique_ptr<Index> index_;
};

// For each of `incoming` (records about to join the book), the first committed record of the book
// it pairs with, if any.
std::vector<std::optional<std::size_t>> PairsInBook(const TAdatlapLista& book,
                                                    const std::vector<TAdatlap>& incoming);

// The first committed record of the book other than `self` that `record` pairs with, passing over
// records that `self` (as the book holds it) already paired with, and those its card and theirs
// keep apart ("not the same person"): a correction asks only about a pair it makes anew.
struct TPartner {
  std::size_t index = 0;
  TPairMatch match;
};
std::optional<TPartner> FindPartner(const TAdatlapLista& book, const TAdatlap& record,
                                    std::optional<std::size_t> self = std::nullopt);

}  // namespace cimtekercs::duplicates
