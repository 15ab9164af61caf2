// The person record: 896 bytes that are at once the in-memory record and its image in the book file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "phonebook/shortstring.h"

namespace cimtekercs {

inline constexpr std::size_t kTelSlots = 10;
inline constexpr std::size_t kEmailSlots = 5;
inline constexpr std::size_t kWebSlots = 10;

using TelSlot = ShortString<15>;
using EmailSlot = ShortString<20>;
using WebSlot = ShortString<40>;

struct TAdatlap {
  ShortString<40> vnev;      // surname
  ShortString<40> knev;      // given name
  ShortString<40> tartalek;  // reserved, always stored empty
  ShortString<10> enev;      // other name prefixes
  ShortString<15> orszag;    // country
  ShortString<20> varos;     // town
  ShortString<4> irsz;       // postal code
  ShortString<32> utca;      // street or square
  ShortString<3> hazsz;      // house number
  std::array<TelSlot, kTelSlots> tel;
  std::array<EmailSlot, kEmailSlots> email;
  std::array<WebSlot, kWebSlots> web;
  // Link words, little-endian. Readers never follow them; writers store 0 where there is no neighbour.
  std::uint8_t prev[4];
  std::uint8_t next[4];

  // Slots are numbered from 1, as everywhere in the program. Out-of-range numbers give an empty text.
  std::string_view Tel(std::size_t n) const;
  std::string_view Email(std::size_t n) const;
  std::string_view Web(std::size_t n) const;

  void SetPrevLink(std::uint32_t value);
  void SetNextLink(std::uint32_t value);
  std::uint32_t PrevLink() const;
  std::uint32_t NextLink() const;

  // A record filled with zero bytes, as every new record starts.
  static TAdatlap Zeroed();
};

static_assert(sizeof(TAdatlap) == 896, "the record is the file image");
static_assert(std::is_standard_layout_v<TAdatlap> && std::is_trivially_copyable_v<TAdatlap>);
inline constexpr std::size_t kRecordSize = sizeof(TAdatlap);

// Stores entries into slots 1..min(k, slots) in order; later entries are dropped and the other slots
// are left untouched.
template <std::size_t N, std::size_t Slots>
void StoreSlotList(std::array<ShortString<N>, Slots>& list, const std::vector<std::string>& entries) {
  const std::size_t m = entries.size() < Slots ? entries.size() : Slots;
  for (std::size_t i = 0; i < m; ++i) list[i].Store(entries[i]);
}

// The display rule: slots from 1 upwards, stopping before the first empty one.
template <std::size_t N, std::size_t Slots>
std::vector<std::string> ReadSlotList(const std::array<ShortString<N>, Slots>& list) {
  std::vector<std::string> out;
  for (const auto& slot : list) {
    if (slot.Empty()) break;
    out.push_back(slot.Text());
  }
  return out;
}

}  // namespace cimtekercs
