// A text field of the record layout: one length byte, then a fixed number of text bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cimtekercs {

template <std::size_t Capacity>
struct ShortString {
  static_assert(Capacity > 0 && Capacity <= 255, "a length byte holds at most 255");
  static constexpr std::size_t kCapacity = Capacity;

  std::uint8_t length;
  char bytes[Capacity];

  // The length as it may be read: a damaged length byte never reaches outside the field.
  std::size_t Length() const { return length <= Capacity ? length : Capacity; }
  std::string_view View() const { return {bytes, Length()}; }
  std::string Text() const { return std::string(View()); }
  bool Empty() const { return length == 0; }

  // Cuts to the capacity without notice; the bytes after the stored text stay as they were.
  void Store(std::string_view text) {
    const std::size_t n = text.size() < Capacity ? text.size() : Capacity;
    length = static_cast<std::uint8_t>(n);
    text.copy(bytes, n);
  }
};

}  // namespace cimtekercs
