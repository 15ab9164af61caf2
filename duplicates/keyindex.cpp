/*
 * Stores each distinct key of a match rule once, with the record and field that first held it, in
 * an open-addressed table probed linearly. FindOrInsert and Find hash the key, seeded by the rule,
 * and let Probe walk to the matching entry or to the first empty place. Before an insertion the
 * table grows when it would pass 70% full, so every probe has an empty place to stop at.
 */
#include "duplicates/keyindex.h"

#include <cstring>

namespace cimtekercs::duplicates {
namespace {

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

std::uint64_t HashKey(TMatchRule rule, std::string_view key) {
  return HashBytes(key.data(), key.size(), rule);
}

// The tag takes the hash's top 16 bits while the place comes from its low bits, so keys that start
// at the same place still mostly differ in tag and skip the byte compare.
std::uint16_t Tag(std::uint64_t hash) {
  return static_cast<std::uint16_t>(hash >> 48);
}

}  // namespace

std::uint64_t HashBytes(const char* data, std::size_t n, std::uint64_t seed) {
  std::uint64_t h = seed * 0x9E3779B97F4A7C15ULL + n;
  while (n >= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, data, 8);
    h = (h ^ chunk) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    data += 8;
    n -= 8;
  }
  std::uint64_t tail = 0;
  // Here n is below 8, so the last 0 to 7 bytes go into a zero-filled word.
  std::memcpy(&tail, data, n);
  return Mix(h ^ tail);
}

TKeyIndex::TKeyIndex(std::size_t expected_keys) {
  // Keeps the capacity a power of two, at least 1024 and at least 1.5 times the expected keys, so
  // mask_ can stand in for a modulo: 1000 expected keys give 2048.
  std::size_t capacity = 1024;
  while (capacity < expected_keys + expected_keys / 2) capacity *= 2;
  entries_.resize(capacity);
  mask_ = capacity - 1;
  keys_.reserve(expected_keys * 16);
}

std::size_t TKeyIndex::Probe(std::uint64_t hash, TMatchRule rule, std::string_view key) const {
  const std::uint16_t tag = Tag(hash);
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Entry& entry = entries_[at];
    if (entry.record == kEmpty) return at;
    if (entry.tag != tag || entry.length != key.size() || RuleOfField(entry.field) != rule)
      continue;
    if (std::memcmp(keys_.data() + entry.key_at, key.data(), key.size()) == 0) return at;
  }
}

std::size_t TKeyIndex::FindOrInsert(TMatchRule rule, std::string_view key, std::uint32_t record,
                                    unsigned field, bool* inserted) {
  // Grows when the next key would pass 70%: with 1024 places, a call with 716 used grows (7170 >
  // 7168).
  if ((used_ + 1) * 10 > entries_.size() * 7) Grow();
  const std::uint64_t hash = HashKey(rule, key);
  const std::size_t at = Probe(hash, rule, key);
  Entry& entry = entries_[at];
  *inserted = entry.record == kEmpty;
  if (*inserted) {
    entry.record = record;
    entry.key_at = static_cast<std::uint32_t>(keys_.size());
    entry.field = static_cast<std::uint8_t>(field);
    entry.length = static_cast<std::uint8_t>(key.size());
    entry.tag = Tag(hash);
    keys_.insert(keys_.end(), key.begin(), key.end());
    ++used_;
  }
  return at;
}

std::optional<std::size_t> TKeyIndex::Find(TMatchRule rule, std::string_view key) const {
  const std::size_t at = Probe(HashKey(rule, key), rule, key);
  if (entries_[at].record == kEmpty) return std::nullopt;
  return at;
}

void TKeyIndex::Grow() {
  // Every stored key is distinct, so reinsertion only needs a free place and compares no bytes.
  // Entries move here, which is why a returned place is valid only until the next insertion.
  std::vector<Entry> old(entries_.size() * 2);
  old.swap(entries_);
  mask_ = entries_.size() - 1;
  for (const Entry& entry : old) {
    if (entry.record == kEmpty) continue;
    const std::uint64_t hash = HashKey(RuleOfField(entry.field), KeyAt(entry));
    std::size_t at = hash & mask_;
    while (entries_[at].record != kEmpty) at = (at + 1) & mask_;
    entries_[at] = entry;
  }
}

}  // namespace cimtekercs::duplicates
