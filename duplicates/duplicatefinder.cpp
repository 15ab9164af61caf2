/*
 * Finds groups of records that likely hold the same person, pairs incoming records with committed
 * ones, and finds a single partner for a record being committed. FindGroups hashes each key of
 * each record into a TKeyIndex once, and a key seen in two records becomes a TDuplicateMatch.
 * KeepMatchesOfOnePerson then drops or moves phone and e-mail matches, and AddSyncConflictPairs
 * adds the pairs a sync marked. BuildGroups merges the matches through a union-find that respects
 * kept-apart pairs. TBookPairIndex and FindPartner compare the same ForEachKey keys against the
 * committed records.
 */
#include "duplicates/duplicatefinder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

#include "duplicates/keptapart.h"
#include "duplicates/keyindex.h"
#include "duplicates/sharedvalues.h"
#include "sync/booksync.h"

namespace cimtekercs::duplicates {
namespace {

// Identity hashes the bytes of TAdatlap from its start up to the member prev, so only those
// leading fields make up a record's identity.
constexpr std::size_t kTextBytes = offsetof(TAdatlap, prev);
constexpr std::size_t kProgressStep = 65536;

// The committed records, without a record being entered.
std::size_t CommittedRecords(const TAdatlapLista& book) {
  // Indices 0..n-1 then cover the committed records only; for example, 10 listed records with one
  // begun gives n = 9.
  return book.ListSize() - (book.BegunRecordAwaits() ? 1 : 0);
}

// A first guess at the keys of n records (a name and a number or two each); the index grows past
// it.
std::size_t ExpectedKeys(std::size_t n) {
  return n * 2;
}

class TUnionFind {
 public:
  explicit TUnionFind(std::size_t n) : parent_(n) {
    for (std::size_t i = 0; i < n; ++i) parent_[i] = static_cast<std::uint32_t>(i);
  }
  std::size_t Root(std::size_t x) {
    std::size_t root = x;
    while (parent_[root] != root) root = parent_[root];
    // Every record on the way points at the root from now on.
    while (x != root) x = std::exchange(parent_[x], static_cast<std::uint32_t>(root));
    return root;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    // The smaller index is the root: a group's root is its first record.
    if (a < b) std::swap(a, b);
    parent_[a] = static_cast<std::uint32_t>(b);
  }

 private:
  std::vector<std::uint32_t> parent_;
};

// The pairs the user said are not the same person: for the session, and kept in the cards.
struct TApart {
  // book turns indices into records for the dismissed set, which knows records by their content;
  // kept works on indices directly and is null for a bare RecordStore.
  const RecordStore& book;
  const TDismissedPairs* dismissed = nullptr;
  const TKeptApart* kept = nullptr;
  bool None() const {
    return (dismissed == nullptr || dismissed->Empty()) && (kept == nullptr || kept->Empty());
  }
  bool Involves(std::size_t i) const {
    return (dismissed != nullptr && dismissed->Involves(book[i])) ||
           (kept != nullptr && kept->Involves(i));
  }
  bool Contains(std::size_t a, std::size_t b) const {
    return (dismissed != nullptr && dismissed->Contains(book[a], book[b])) ||
           (kept != nullptr && kept->Contains(a, b));
  }
};

// The members of a match linked as the pairs kept apart allow: all of them at once when none of
// them was told apart from anyone, pair by pair otherwise.
void JoinMatch(const TDuplicateMatch& match, const TApart& apart, TUnionFind& groups) {
  const auto& r = match.records;
  // The pairwise pass costs a Contains call for every pair of members, so it runs only when some
  // member appears in a kept-apart or dismissed pair.
  const bool plain = apart.None() || std::none_of(r.begin(), r.end(),
                                                  [&](std::size_t i) { return apart.Involves(i); });
  if (plain) {
    for (std::size_t k = 1; k < r.size(); ++k) groups.Join(r[0], r[k]);
    return;
  }
  for (std::size_t a = 0; a < r.size(); ++a) {
    for (std::size_t b = a + 1; b < r.size(); ++b) {
      // A pair kept apart is only not linked directly by this match; its two members may still end
      // up joined through a third member.
      if (!apart.Contains(r[a], r[b])) groups.Join(r[a], r[b]);
    }
  }
}

std::vector<TDuplicateGroup> BuildGroups(std::vector<TDuplicateMatch>& matches, const TApart& apart,
                                         std::size_t n) {
  TUnionFind links(n);
  for (const auto& match : matches) JoinMatch(match, apart, links);
  std::unordered_map<std::size_t, std::size_t> group_of_root;
  std::vector<TDuplicateGroup> groups;
  // Sorting by first record creates groups and fills their match lists in first-record order;
  // being stable, it keeps the original order among matches that start at the same record.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const TDuplicateMatch& a, const TDuplicateMatch& b) {
                     return a.records.front() < b.records.front();
                   });
  for (auto& match : matches) {
    const std::size_t first_root = links.Root(match.records.front());
    if (std::all_of(match.records.begin(), match.records.end(),
                    [&](std::size_t record) { return links.Root(record) == first_root; })) {
      auto [it, made] = group_of_root.try_emplace(first_root, groups.size());
      if (made) groups.emplace_back();
      groups[it->second].matches.push_back(std::move(match));
      continue;
    }
    // A dismissed pair may leave the members of one match in different groups, or in none.
    std::unordered_map<std::size_t, TDuplicateMatch> parts;
    for (const std::size_t record : match.records) {
      auto& part = parts[links.Root(record)];
      part.rule = match.rule;
      part.records.push_back(record);
    }
    // The loop walks the records rather than the map, so parts follow record order. Erasing a part
    // once used stops a later member with the same root from adding it a second time.
    for (const std::size_t record : match.records) {
      const std::size_t root = links.Root(record);
      auto part = parts.find(root);
      if (part == parts.end() || part->second.records.size() < 2) continue;
      part->second.value = match.value;
      auto [it, made] = group_of_root.try_emplace(root, groups.size());
      if (made) groups.emplace_back();
      groups[it->second].matches.push_back(std::move(part->second));
      parts.erase(part);
    }
  }
  for (auto& group : groups) {
    for (const auto& match : group.matches) {
      group.records.insert(group.records.end(), match.records.begin(), match.records.end());
    }
    std::sort(group.records.begin(), group.records.end());
    group.records.erase(std::unique(group.records.begin(), group.records.end()),
                        group.records.end());
  }
  // Every group holds at least one match of two or more records, so front() always exists.
  std::sort(groups.begin(), groups.end(), [](const TDuplicateGroup& a, const TDuplicateGroup& b) {
    return a.records.front() < b.records.front();
  });
  return groups;
}

std::optional<std::vector<TDuplicateGroup>> FindGroups(const RecordStore& book, std::size_t n,
                                                       const TApart& apart,
                                                       const FindProgress& progress,
                                                       std::vector<TDuplicateMatch>* shared,
                                                       const ExtrasColumn* extras = nullptr);

}  // namespace

TRuleSet TDuplicateGroup::Rules() const {
  TRuleSet rules = 0;
  for (const auto& match : matches) rules |= match.rule;
  return rules;
}

// The hash covers raw bytes, so changing any of those fields gives a new identity and takes the
// record out of its dismissed pairs.
std::uint64_t TDismissedPairs::Identity(const TAdatlap& record) {
  return HashBytes(reinterpret_cast<const char*>(&record), kTextBytes, 0x5eed);
}

void TDismissedPairs::Add(const TAdatlap& a, const TAdatlap& b) {
  const std::uint64_t x = Identity(a);
  const std::uint64_t y = Identity(b);
  pairs_.insert(std::minmax(x, y));
  involved_.insert(x);
  involved_.insert(y);
}

bool TDismissedPairs::Contains(const TAdatlap& a, const TAdatlap& b) const {
  return pairs_.count(std::minmax(Identity(a), Identity(b))) > 0;
}

bool TDismissedPairs::Involves(const TAdatlap& record) const {
  return involved_.count(Identity(record)) > 0;
}

std::optional<std::vector<TDuplicateGroup>> FindDuplicates(const TAdatlapLista& book,
                                                           const TDismissedPairs* dismissed,
                                                           const FindProgress& progress,
                                                           std::vector<TDuplicateMatch>* shared) {
  const std::size_t n = CommittedRecords(book);
  // The kept-apart pairs read from the extras cover the n committed records; the extras are also
  // passed on for sync-conflict pairs.
  const TKeptApart kept(book.AllExtras(), n);
  return FindGroups(book.Records(), n, TApart{book.Records(), dismissed, &kept}, progress, shared,
                    &book.AllExtras());
}

std::optional<std::vector<TDuplicateGroup>> FindDuplicates(const RecordStore& book, std::size_t n,
                                                           const TDismissedPairs* dismissed,
                                                           const FindProgress& progress,
                                                           std::vector<TDuplicateMatch>* shared) {
  // A bare store has no extras, so only dismissed pairs apply and no sync-conflict pairs are
  // added.
  return FindGroups(book, n, TApart{book, dismissed, nullptr}, progress, shared);
}

namespace {

// Leaves out the telephone and e-mail matches whose holders are not one person (a family's
// landline, a switchboard, an info@ address), moving those held by many names to `shared`.
void KeepMatchesOfOnePerson(const RecordStore& book, std::vector<TDuplicateMatch>& matches,
                            std::vector<TDuplicateMatch>* shared) {
  std::vector<TKey> names;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < matches.size(); ++k) {
    TDuplicateMatch& match = matches[k];
    TValueVerdict verdict = TValueVerdict::kOnePerson;
    // Name matches are kept as they are; only phone and e-mail matches are judged by the names of
    // their holders.
    if (match.rule != kSameName) {
      names.clear();
      for (const std::size_t i : match.records) names.push_back(NameKey(book[i]));
      verdict = JudgeSharedValue(names);
    }
    if (verdict == TValueVerdict::kOnePerson) {
      // The list is compacted in place: kept matches move forward to the slot at kept, and the
      // rest are moved out or left for resize to drop.
      if (kept != k) matches[kept] = std::move(match);
      ++kept;
    } else if (verdict == TValueVerdict::kShared && shared != nullptr) {
      // A kShared match goes to shared when one is given; every other verdict except kOnePerson
      // drops the match.
      shared->push_back(std::move(match));
    }
  }
  matches.resize(kept);
  if (shared == nullptr) return;
  std::stable_sort(shared->begin(), shared->end(),
                   [](const TDuplicateMatch& a, const TDuplicateMatch& b) {
                     return a.records.front() < b.records.front();
                   });
}

// The two versions of each card a sync found changed on both sides: the server's names the
// book's by its UID (a UID that several cards hold pairs the marked card with each of them).
void AddSyncConflictPairs(const RecordStore& book, const ExtrasColumn& extras, std::size_t n,
                          std::vector<TDuplicateMatch>& matches) {
  if (!extras.Any()) return;
  std::vector<std::pair<std::size_t, std::string>> marked;
  for (std::size_t i = 0; i < n; ++i) {
    const TExtras* card = extras.Get(i);
    if (card == nullptr) continue;
    // A record with a non-empty conflict property names the UID of the card it clashes with.
    if (auto uid = card->Value(sync::kConflictProperty); uid && !uid->empty())
      marked.emplace_back(i, std::move(*uid));
  }
  if (marked.empty()) return;
  std::unordered_map<std::string, std::vector<std::size_t>> holders;
  for (std::size_t i = 0; i < n; ++i) {
    if (const TExtras* card = extras.Get(i)) {
      if (auto uid = card->Value("UID")) holders[*uid].push_back(i);
    }
  }
  for (const auto& [i, uid] : marked) {
    const auto found = holders.find(uid);
    if (found == holders.end()) continue;
    for (const std::size_t j : found->second) {
      // A marked card that itself holds the UID is not paired with itself. Each pair is stored
      // ascending and labelled with the name of its smaller index.
      if (j == i) continue;
      matches.push_back({kSyncConflict, ShownName(book[std::min(i, j)]), {std::min(i, j),
                                                                          std::max(i, j)}});
    }
  }
}

std::optional<std::vector<TDuplicateGroup>> FindGroups(const RecordStore& book, std::size_t n,
                                                       const TApart& apart,
                                                       const FindProgress& progress,
                                                       std::vector<TDuplicateMatch>* shared,
                                                       const ExtrasColumn* extras) {
  // A false from progress before any work returns none, as a false at any later check does.
  if (progress && !progress(0, n)) return std::nullopt;
  TKeyIndex index(ExpectedKeys(n));
  std::vector<TDuplicateMatch> matches;
  for (std::size_t i = 0; i < n; ++i) {
    if (progress && i > 0 && i % kProgressStep == 0 && !progress(i, n)) return std::nullopt;
    const TAdatlap& record = book[i];
    ForEachKey(record, [&](TMatchRule rule, unsigned field, const TKey& key) {
      bool inserted = false;
      const std::size_t at =
          index.FindOrInsert(rule, key.View(), static_cast<std::uint32_t>(i), field, &inserted);
      const std::size_t first = index.RecordAt(at);
      if (inserted || first == i) return;  // the same number twice in one record is no pair
      std::uint32_t& match = index.MatchAt(at);
      if (match == TKeyIndex::kNoMatch) {
        // The match number is stored on the key entry, so a third holder of the key joins this
        // match instead of starting another. The value is taken from the first holder's field.
        match = static_cast<std::uint32_t>(matches.size());
        const TAdatlap& holder = book[first];
        matches.push_back({rule,
                           rule == kSameName ? ShownName(holder)
                                             : std::string(FieldText(holder, index.FieldAt(at))),
                           {first}});
      }
      auto& members = matches[match].records;
      // Two keys of one record can lead to the same match, for example one address in two e-mail
      // slots, hence the check on the last member. Since i only grows, records stay ascending.
      if (members.back() != i) members.push_back(i);
    });
  }
  if (progress && !progress(n, n)) return std::nullopt;
  KeepMatchesOfOnePerson(book, matches, shared);
  if (extras != nullptr) AddSyncConflictPairs(book, *extras, n, matches);
  return BuildGroups(matches, apart, n);
}

}  // namespace

struct TBookPairIndex::Index {
  explicit Index(const TAdatlapLista& book) : keys(ExpectedKeys(CommittedRecords(book))) {}
  TKeyIndex keys;
};

TBookPairIndex::TBookPairIndex(const TAdatlapLista& book) {
  const std::size_t n = CommittedRecords(book);
  // An empty book leaves index_ null, and Pairs then returns none for each incoming record.
  if (n == 0) return;
  index_ = std::make_unique<Index>(book);
  for (std::size_t i = 0; i < n; ++i) {
    ForEachKey(book.Record(i), [&](TMatchRule rule, unsigned field, const TKey& key) {
      bool inserted = false;
      // Only the first holder of each key is kept here, so the lowest index sharing a key is the
      // one found.
      index_->keys.FindOrInsert(rule, key.View(), static_cast<std::uint32_t>(i), field, &inserted);
    });
  }
}

TBookPairIndex::~TBookPairIndex() = default;

std::vector<std::optional<std::size_t>> TBookPairIndex::Pairs(
    const std::vector<TAdatlap>& incoming) const {
  std::vector<std::optional<std::size_t>> pairs(incoming.size());
  if (!index_) return pairs;
  for (std::size_t k = 0; k < incoming.size(); ++k) {
    ForEachKey(incoming[k], [&](TMatchRule rule, unsigned, const TKey& key) {
      const auto at = index_->keys.Find(rule, key.View());
      if (!at) return;
      const std::size_t record = index_->keys.RecordAt(*at);
      // The lowest index across all keys wins: a name pointing to record 8 and a phone pointing to
      // record 3 give 3.
      if (!pairs[k] || record < *pairs[k]) pairs[k] = record;
    });
  }
  return pairs;
}

std::vector<std::optional<std::size_t>> PairsInBook(const TAdatlapLista& book,
                                                    const std::vector<TAdatlap>& incoming) {
  if (incoming.empty()) return std::vector<std::optional<std::size_t>>{};
  return TBookPairIndex(book).Pairs(incoming);
}

std::optional<TPartner> FindPartner(const TAdatlapLista& book, const TAdatlap& record,
                                    std::optional<std::size_t> self) {
  std::vector<std::pair<TMatchRule, TKey>> keys;
  ForEachKey(record,
             [&](TMatchRule rule, unsigned, const TKey& key) { keys.emplace_back(rule, key); });
  if (keys.empty()) return std::nullopt;
  const std::size_t n = CommittedRecords(book);
  // The pairs the cards keep apart, read once a partner turns up: most commits meet none.
  std::optional<TKeptApart> kept;
  // Records are scanned in order, so the first one that qualifies is returned; each check compares
  // every key of record i with every key of the entered record.
  for (std::size_t i = 0; i < n; ++i) {
    if (self && i == *self) continue;
    bool pairs = false;
    ForEachKey(book.Record(i), [&](TMatchRule rule, unsigned, const TKey& key) {
      for (const auto& [own_rule, own] : keys)
        pairs = pairs || (own_rule == rule && own.View() == key.View());
    });
    if (!pairs) continue;
    // When self is a committed index, partners the stored version of self already paired with are
    // skipped, and so are pairs the cards keep apart.
    if (self && *self < n) {
      if (MatchRecords(book.Record(*self), book.Record(i)).rules != 0) continue;
      if (!kept) kept.emplace(book.AllExtras(), n);
      if (kept->Contains(*self, i)) continue;
    }
    return TPartner{i, MatchRecords(record, book.Record(i))};
  }
  return std::nullopt;
}

}  // namespace cimtekercs::duplicates
