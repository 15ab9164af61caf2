#include "phonebook/ansitext.h"
#include "phonebook/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace cimtekercs {
namespace {

TEST(Ansitext, EveryByteSurvivesARoundTrip) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = ansitext::ToUtf8(byte);
    EXPECT_EQ(ansitext::FromUtf8(utf8), byte) << "byte " << b;
  }
}

TEST(Ansitext, DecodesTheCodePage) {
  struct Case {
    std::string bytes, utf8;
  };
  const Case cases[] = {
      {"Kov\xE1" "cs", "Kovács"},
      {"\x80", "€"},
      {"\x8A\x9E", "Šž"},
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
      {"\xF4\xFB\xD4\xDB", "őűŐŰ"},  // the program's letters, not the code page's ô û Ô Û
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(ansitext::ToUtf8(c.bytes), c.utf8);
}

TEST(Ansitext, ConvertsIntoATextThatHeldALongerOne) {
  std::string out = "an earlier, much longer text";
  ansitext::ToUtf8("\x80" "b\xF4", out);
  EXPECT_EQ(out, "€bő");
  out = "an earlier, much longer text";
  ansitext::FromUtf8("€bő", out);
  EXPECT_EQ(out, "\x80" "b\xF4");
}

TEST(Ansitext, EncodesHungarianLettersAsTheProgramWritesThem) {
  struct Case {
    std::string utf8, bytes;
  };
  const Case cases[] = {
      {"Árvíztűrő tükörfúrógép", "\xC1rv\xEDzt\xFBr\xF4 t\xFCk\xF6rf\xFAr\xF3g\xE9p"},
      {"ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", "\xC1RV\xCDZT\xDBR\xD4 T\xDCK\xD6RF\xDAR\xD3G\xC9P"},
      {"Előző", "El\xF4z\xF4"},
      {"Elôzô", "El\xF4z\xF4"},  // ô û Ô Û are written with the same bytes
      {"ûÛÔ", "\xFB\xDB\xD4"},
      {"Łódź", "L\xF3" "dz"},
      {"Čapek", "Capek"},
      {"Đ", "?"},
      {"日本", "??"},
      {"e\u0301", "e"},          // a combining mark leaves its base letter
      {"\xFF\xC3", "??"},         // broken UTF-8
      {"\xED\xA0\x80", "?"},      // an encoded surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(ansitext::FromUtf8(c.utf8), c.bytes) << c.utf8;
}

// A broken sequence is one U+FFFD that reaches up to the byte that broke it, so what follows is read
// again; every whole character comes back as it was written.
TEST(Utf8, ReadsWholeCharactersAndStopsABrokenOneWhereItBreaks) {
  struct Case {
    std::string text;
    char32_t code_point;
    std::size_t length;
    bool valid;
  };
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\xC5\x91", 0x0151, 2, true},             // ő
      {"\xE2\x82\xAC", 0x20AC, 3, true},         // €
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},     // beyond the first plane
      {"\xE2\x82" "A", 0xFFFD, 2, false},         // cut short before a letter
      {"\xC5", 0xFFFD, 1, false},                 // cut short by the end
      {"\x91" "A", 0xFFFD, 1, false},             // a continuation byte alone
      {"\xC0\x80", 0xFFFD, 2, false},             // overlong
      {"\xED\xA0\x80", 0xFFFD, 3, false},         // a surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 4, false},     // beyond U+10FFFF
      {"\xFF", 0xFFFD, 1, false},
  };
  for (const Case& c : cases) {
    const utf8::TDecoded read = utf8::DecodeAt(c.text, 0);
    EXPECT_EQ(read.code_point, c.code_point) << c.text;
    EXPECT_EQ(read.length, c.length) << c.text;
    EXPECT_EQ(read.valid, c.valid) << c.text;
    if (!c.valid) continue;
    std::string written;
    utf8::Append(written, c.code_point);
    EXPECT_EQ(written, c.text);
  }
}

}  // namespace
}  // namespace cimtekercs
