/*
 * Decodes UTF-8 one character at a time, rejecting overlong forms, surrogates and values above
 * U+10FFFF. It also writes a code point as one to four bytes.
 */
#include "phonebook/utf8.h"

namespace cimtekercs::utf8 {

TDecoded DecodeAt(std::string_view text, std::size_t at) {
  // `at` must lie inside `text`; this byte is read unchecked.
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t extra;
  char32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  } else {
    // A continuation byte or 0xF8 and up cannot lead, so the replacement takes that one byte.
    return {kReplacement, 1, false};
  }
  std::size_t length = 1;
  for (; length <= extra; ++length) {
    // A sequence cut off by the end of the text takes what is there. For example, a trailing E2 82
    // gives length 2.
    if (at + length >= text.size()) return {kReplacement, length, false};
    const auto next = static_cast<unsigned char>(text[at + length]);
    if ((next & 0xC0) != 0x80) return {kReplacement, length, false};
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  // kShortest[extra] is the least value that needs `extra` continuation bytes. C0 80 decodes to 0,
  // below 0x80, so it is rejected as overlong after taking both bytes.
  if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return {kReplacement, length, false};
  }
  return {cp, length, true};
}

void Append(std::string& out, char32_t cp) {
  // Example: U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace cimtekercs::utf8
