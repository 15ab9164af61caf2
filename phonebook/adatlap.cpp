/*
 * Gives 1-based access to the record's slot lists, stores and reads its link words, and makes a
 * zero-filled record.
 */
#include "phonebook/adatlap.h"

#include <cstring>

namespace cimtekercs {
namespace {

template <std::size_t N, std::size_t Slots>
std::string_view SlotText(const std::array<ShortString<N>, Slots>& slots, std::size_t n) {
  // Slot 0 and numbers past the list give an empty view.
  if (n < 1 || n > Slots) return {};
  return slots[n - 1].View();
}

void PutWord(std::uint8_t (&word)[4], std::uint32_t value) {
  // Least significant byte first: 0x01020304 is stored as 04 03 02 01, the little-endian form of
  // the file. GetWord reads the bytes back in reverse order.
  for (int i = 0; i < 4; ++i) word[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetWord(const std::uint8_t (&word)[4]) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | word[i];
  return value;
}

}  // namespace

std::string_view TAdatlap::Tel(std::size_t n) const { return SlotText(tel, n); }
std::string_view TAdatlap::Email(std::size_t n) const { return SlotText(email, n); }
std::string_view TAdatlap::Web(std::size_t n) const { return SlotText(web, n); }

void TAdatlap::SetPrevLink(std::uint32_t value) { PutWord(prev, value); }
void TAdatlap::SetNextLink(std::uint32_t value) { PutWord(next, value); }
std::uint32_t TAdatlap::PrevLink() const { return GetWord(prev); }
std::uint32_t TAdatlap::NextLink() const { return GetWord(next); }

TAdatlap TAdatlap::Zeroed() {
  TAdatlap record;
  std::memset(&record, 0, sizeof record);
  return record;
}

}  // namespace cimtekercs
