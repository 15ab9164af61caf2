// The keys of a book's records, each kept once with its first holder: the one-pass duplicate
// search's table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "duplicates/duplicatekeys.h"

namespace cimtekercs::duplicates {

std::uint64_t HashBytes(const char* data, std::size_t n, std::uint64_t seed);

// An open-addressed table of 16-byte entries (the first holder, its field, the match the key
// makes, a part of the hash) over one buffer that holds each key's bytes once: a key found again
// is compared with those bytes, never made again from its first holder.
class TKeyIndex {
 public:
  static constexpr std::uint32_t kNoMatch = ~std::uint32_t{0};

  explicit TKeyIndex(std::size_t expected_keys);

  // The place of the entry holding the key, or of the new entry made for (record, field) when none
  // does; `inserted` tells which. A place stays valid until the next insertion.
  std::size_t FindOrInsert(TMatchRule rule, std::string_view key, std::uint32_t record,
                           unsigned field, bool* inserted);
  std::optional<std::size_t> Find(TMatchRule rule, std::string_view key) const;

  std::uint32_t RecordAt(std::size_t at) const { return entries_[at].record; }
  unsigned FieldAt(std::size_t at) const { return entries_[at].field; }
  // The index of the match the key makes, kNoMatch while only one record holds it.
  std::uint32_t& MatchAt(std::size_t at) { return entries_[at].match; }

 private:
  static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
  struct Entry {
    std::uint32_t record = kEmpty;
    std::uint32_t key_at = 0;
    std::uint32_t match = kNoMatch;
    std::uint8_t field = 0;
    std::uint8_t length = 0;
    std::uint16_t tag = 0;
  };

  std::size_t Probe(std::uint64_t hash, TMatchRule rule, std::string_view key) const;
  std::string_view KeyAt(const Entry& entry) const {
    return {keys_.data() + entry.key_at, entry.length};
  }
  void Grow();

  std::vector<Entry> entries_;
  std::vector<char> keys_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

}  // namespace cimtekercs::duplicates
