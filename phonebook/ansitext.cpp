#include "phonebook/ansitext.h"

#include <cstdint>

#include "phonebook/utf8.h"

namespace cimtekercs::ansitext {
namespace {

// Code points of the bytes 0x80..0x9F; the unassigned ones map to themselves.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Base letters of U+0100..U+017F; '?' where the letter has no canonical decomposition (Đ, ħ, ı, ...),
// except ł and Ł, which are written as l and L. Letters that Windows-1252 holds never get here.
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDd"   // U+0100
    "??EeEeEeEeEeGgGg"   // U+0110
    "GgGgHh??IiIiIiIi"   // U+0120
    "I???JjKk?LlLlLl?"   // U+0130
    "?LlNnNnNn???OoOo"   // U+0140
    "OoOo" "RrRrRrSsSsSs"  // U+0150
    "SsTtTt??UuUuUuUu"   // U+0160
    "UuUuWwYyYZzZzZz?";  // U+0170

// The program's own letters: the bytes Windows-1252 gives to ô Ô û Û are its ő Ő ű Ű.
char32_t CharFor(unsigned char b) {
  switch (b) {
    case 0xF4: return 0x0151;  // ő
    case 0xD4: return 0x0150;  // Ő
    case 0xFB: return 0x0171;  // ű
    case 0xDB: return 0x0170;  // Ű
    default: break;
  }
  return b >= 0x80 && b < 0xA0 ? static_cast<char32_t>(kHighControls[b - 0x80]) : b;
}

bool IsCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

// The byte for a code point, or 0 when the code page has none (U+0000 itself is handled before).
unsigned char ByteFor(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int k = 0; k < 32; ++k) {
    if (kHighControls[k] == cp) return static_cast<unsigned char>(0x80 + k);
  }
  switch (cp) {
    case 0x0151: return 0xF4;  // ő (ô has the same byte)
    case 0x0150: return 0xD4;  // Ő (Ô)
    case 0x0171: return 0xFB;  // ű (û)
    case 0x0170: return 0xDB;  // Ű (Û)
    default: break;
  }
  if (cp >= 0x0100 && cp <= 0x017F) return static_cast<unsigned char>(kLatinExtendedA[cp - 0x0100]);
  return '?';
}

}  // namespace

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  ToUtf8(bytes, out);
  return out;
}

namespace {

// Each byte's character in UTF-8: length, then up to three bytes.
struct Utf8Table {
  unsigned char bytes[256][4];
  Utf8Table() {
    for (int b = 0; b < 256; ++b) {
      std::string one;
      utf8::Append(one, CharFor(static_cast<unsigned char>(b)));
      bytes[b][0] = static_cast<unsigned char>(one.size());
      for (std::size_t k = 0; k < one.size(); ++k) bytes[b][k + 1] = static_cast<unsigned char>(one[k]);
    }
  }
};

}  // namespace

void ToUtf8(std::string_view bytes, std::string& out) {
  static const Utf8Table table;
  // ASCII, which most texts are wholly, stays as it is.
  std::size_t ascii = 0;
  while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  out.assign(bytes.substr(0, ascii));
  if (ascii == bytes.size()) return;
  out.resize(ascii + (bytes.size() - ascii) * 3);  // no character of the code page takes more
  char* to = out.data() + ascii;
  for (const char c : bytes.substr(ascii)) {
    const unsigned char* code = table.bytes[static_cast<unsigned char>(c)];
    for (int k = 1; k <= code[0]; ++k) *to++ = static_cast<char>(code[k]);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string FromUtf8(std::string_view text) {
  std::string out;
  FromUtf8(text, out);
  return out;
}

void FromUtf8(std::string_view text, std::string& out) {
  out.resize(text.size());  // a character never takes more bytes here than in UTF-8
  char* to = out.data();
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      *to++ = text[i++];
      continue;
    }
    const utf8::TDecoded read = utf8::DecodeAt(text, i);
    i += read.length;
    if (IsCombiningMark(read.code_point)) continue;  // the base letter before it already stands
    *to++ = static_cast<char>(ByteFor(read.code_point));
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace cimtekercs::ansitext
