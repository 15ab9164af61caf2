/*
 * Converts the bytes of a contact file to UTF-8. The charset is chosen by name through
 * CharsetByName, and WithoutBom and IsValidUtf8 help decide what the bytes are. For UTF-8 input,
 * ToUtf8 copies valid sequences and replaces invalid ones with the replacement character. For the
 * 8-bit sets, ASCII bytes are copied and higher bytes go through HighByte. HighByte looks up a
 * per-set table for 0x80..0xBF and a table shared by the two Central European sets for 0xC0..0xFF.
 * A byte with no entry becomes the code point of the same number.
 */
#include "interchange/charsets.h"

#include <cstdint>

#include "phonebook/utf8.h"

namespace cimtekercs::interchange {
namespace {

// clang-format off
// Code points of the bytes 0x80..0xBF of each 8-bit set; 0 marks a byte that stands for itself.
using LowerPart = char16_t[64];

// Only 0x80..0x9F are given; the remaining entries are zero, so 0xA0..0xBF stand for themselves.
constexpr LowerPart kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// The zero rows leave 0x80..0x9F as code points of their own value.
constexpr LowerPart kLatin2 = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                  // 80..8F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                  // 90..9F
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,  // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,  // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,  // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,  // B8
};

constexpr LowerPart kWindows1250 = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
};

// 0xC0..0xFF, the same in ISO-8859-2 and Windows-1250.
constexpr char16_t kCentralEuropeanLetters[64] = {
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};
// clang-format on

// The code point of a byte of 0x80 and above.
char32_t HighByte(unsigned char b, Charset charset) {
  // Only the two Central European sets use the shared upper table; for the other sets bytes from
  // 0xC0 fall through to the byte value.
  if (b >= 0xC0 && (charset == Charset::Latin2 || charset == Charset::Windows1250)) {
    return kCentralEuropeanLetters[b - 0xC0];
  }
  // Latin1 and Utf8 get no table, so every high byte maps to itself. Utf8 text does not reach here
  // through ToUtf8.
  const LowerPart* table = charset == Charset::Latin2        ? &kLatin2
                           : charset == Charset::Windows1250 ? &kWindows1250
                           : charset == Charset::Windows1252 ? &kWindows1252
                                                             : nullptr;
  // The b < 0xC0 guard keeps Windows1252 bytes from 0xC0 off the end of its 64-entry table.
  const char16_t mapped = table && b < 0xC0 ? (*table)[b - 0x80] : 0;
  // Windows-1252 byte 0xE9 has no entry and becomes U+00E9; Latin2 byte 0x85 becomes U+0085.
  return mapped ? mapped : b;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name in lower case without '-', '_' and blanks: "ISO_8859-2" and "iso88592" are one name.
std::string Squeezed(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c != '-' && c != '_' && c != ' ') out += Lower(c);
  }
  return out;
}

}  // namespace

std::optional<Charset> CharsetByName(std::string_view name) {
  // "Windows-1250" squeezes to "windows1250". US-ASCII is taken as Latin1, its superset.
  const std::string n = Squeezed(name);
  if (n == "utf8") return Charset::Utf8;
  if (n == "iso88591" || n == "latin1" || n == "l1" || n == "usascii" || n == "ascii") {
    return Charset::Latin1;
  }
  if (n == "iso88592" || n == "latin2" || n == "l2") return Charset::Latin2;
  if (n == "windows1250" || n == "cp1250" || n == "win1250") return Charset::Windows1250;
  if (n == "windows1252" || n == "cp1252" || n == "win1252") return Charset::Windows1252;
  // An unknown name gives none, leaving the caller to choose.
  return std::nullopt;
}

bool IsValidUtf8(std::string_view bytes) {
  // Each valid sequence advances by its own length; empty input counts as valid.
  for (std::size_t i = 0; i < bytes.size();) {
    const utf8::TDecoded read = utf8::DecodeAt(bytes, i);
    if (!read.valid) return false;
    i += read.length;
  }
  return true;
}

std::string_view WithoutBom(std::string_view bytes) {
  // Drops a leading UTF-8 byte order mark. Shorter or other input is returned as it is.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

std::string ToUtf8(std::string_view bytes, Charset charset) {
  std::string out;
  // Reserves some room beyond the input size for the bytes that conversion adds.
  out.reserve(bytes.size() + bytes.size() / 4);
  if (charset == Charset::Utf8) {
    for (std::size_t i = 0; i < bytes.size();) {
      const utf8::TDecoded read = utf8::DecodeAt(bytes, i);
      if (read.valid) {
        // Valid sequences are copied byte for byte; each invalid one becomes a single replacement
        // character, and decoding goes on after the length DecodeAt reported.
        out.append(bytes.substr(i, read.length));
      } else {
        utf8::Append(out, utf8::kReplacement);
      }
      i += read.length;
    }
    return out;
  }
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 0x80 are the same in every set and in UTF-8.
    if (b < 0x80) {
      out += c;
    } else {
      utf8::Append(out, HighByte(b, charset));
    }
  }
  return out;
}

}  // namespace cimtekercs::interchange
