// UTF-8 as the program reads and writes it, shared by the record codec and the contact file reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cimtekercs::utf8 {

// One character read at a position: its code point and the bytes it took. A broken sequence reads as
// U+FFFD, taking its lead byte and the continuation bytes that followed it, so the next read starts
// at the first byte that broke it; `valid` tells the two apart.
struct TDecoded {
  char32_t code_point;
  std::size_t length;
  bool valid;
};
TDecoded DecodeAt(std::string_view text, std::size_t at);

void Append(std::string& out, char32_t code_point);

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace cimtekercs::utf8
