/*
 * Checks the 8-bit charset conversion byte by byte against the C library's iconv, then the charset
 * name lookup, the UTF-8 validity check, the replacement of bad UTF-8 and the removal of a leading
 * BOM.
 */
#include "interchange/charsets.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace cimtekercs::interchange {
namespace {

// The C library's converter, as an independent witness of the tables.
std::string Iconv(const std::string& bytes, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  // A 16-byte output is enough because the helper is only given single bytes here, which UTF-8
  // writes in at most four bytes.
  std::string in = bytes, out(16, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t rc = iconv(cd, &src, &in_left, &dst, &out_left);
  iconv_close(cd);
  // "?" stands both for a converter that cannot be opened and for a byte the set does not map; the
  // caller skips either case.
  if (rc == static_cast<std::size_t>(-1)) return "?";
  out.resize(out.size() - out_left);
  return out;
}

TEST(Charsets, EightBitSetsAgreeWithTheCLibrary) {
  const struct {
    Charset charset;
    const char* name;
  } sets[] = {{Charset::Latin1, "ISO-8859-1"},
              {Charset::Latin2, "ISO-8859-2"},
              {Charset::Windows1250, "WINDOWS-1250"},
              {Charset::Windows1252, "WINDOWS-1252"}};
  for (const auto& set : sets) {
    // Only the upper half is checked, 128 bytes per set, since below 0x80 all four sets agree with
    // ASCII.
    for (int b = 0x80; b <= 0xFF; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::string expected = Iconv(byte, set.name);
      if (expected == "?") continue;  // unassigned in the set: the byte stands for itself
      EXPECT_EQ(ToUtf8(byte, set.charset), expected) << set.name << " byte " << b;
    }
  }
  EXPECT_EQ(ToUtf8("\xF5\xFB\xD5\xDB", Charset::Latin2), "őűŐŰ");
  EXPECT_EQ(ToUtf8("\xF5\xFB", Charset::Windows1250), "őű");
}

TEST(Charsets, NamesAndUtf8Checks) {
  EXPECT_EQ(CharsetByName("iso-8859-2"), Charset::Latin2);
  EXPECT_EQ(CharsetByName("ISO_8859-1"), Charset::Latin1);
  EXPECT_EQ(CharsetByName("CP1250"), Charset::Windows1250);
  EXPECT_EQ(CharsetByName("windows-1252"), Charset::Windows1252);
  EXPECT_EQ(CharsetByName("UTF-8"), Charset::Utf8);
  EXPECT_EQ(CharsetByName("KOI8-R"), std::nullopt);

  EXPECT_TRUE(IsValidUtf8("Árvíztűrő tükörfúrógép"));
  EXPECT_FALSE(IsValidUtf8("\xE1rv\xEDz"));   // Latin-2 bytes
  EXPECT_FALSE(IsValidUtf8("\xC3"));          // cut short
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  // In Utf8 mode a byte that is not valid UTF-8 becomes EF BF BD, the encoding of U+FFFD, and the
  // bytes around it are kept.
  EXPECT_EQ(ToUtf8("a\xC3z", Charset::Utf8), "a\xEF\xBF\xBDz");
  EXPECT_EQ(WithoutBom("\xEF\xBB\xBF"
                       "x"),
            "x");
}

}  // namespace
}  // namespace cimtekercs::interchange
