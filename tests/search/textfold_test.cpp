#include "search/textfold.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "search/keresoszavak.h"

namespace cimtekercs {
namespace {

std::string Byte(int b) {
  return std::string(1, static_cast<char>(b));
}

// The accent table, written out as the user-visible rule: the only bytes that change.
const std::map<int, char>& AccentRule() {
  static const std::map<int, char> rule = {
      {0xE0, 'a'}, {0xE1, 'a'}, {0xE2, 'a'}, {0xE4, 'a'}, {0xE5, 'a'}, {0xE8, 'e'}, {0xE9, 'e'},
      {0xEA, 'e'}, {0xEB, 'e'}, {0xEC, 'i'}, {0xED, 'i'}, {0xEF, 'i'}, {0xF3, 'o'}, {0xF4, 'o'},
      {0xF6, 'o'}, {0xFA, 'u'}, {0xFB, 'u'}, {0xFC, 'u'}, {0xC1, 'A'}, {0xC4, 'A'}, {0xC9, 'E'},
      {0xCD, 'I'}, {0xD3, 'O'}, {0xD4, 'O'}, {0xD6, 'O'}, {0xDA, 'U'}, {0xDB, 'U'}, {0xDC, 'U'},
  };
  return rule;
}

TEST(FoldAccents, ReplacesExactlyTheTableAndLeavesEveryOtherByte) {
  for (int b = 0; b < 256; ++b) {
    const auto it = AccentRule().find(b);
    const std::string expected = it == AccentRule().end() ? Byte(b) : std::string(1, it->second);
    EXPECT_EQ(FoldAccents(Byte(b)), expected) << "byte 0x" << std::hex << b;
  }
}

TEST(FoldAccents, LeavesTheUnreplacedAccentedVowelsAsTheyAre) {
  // ã î ò õ ù and À Â Ã Å È Ê Ë Ì Î Ï Ò Õ Ù: the capitals of à â å è ê ë ì ï among them.
  const std::string kept =
      "\xE3\xEE\xF2\xF5\xF9\xC0\xC2\xC3\xC5\xC8\xCA\xCB\xCC\xCE\xCF\xD2\xD5\xD9";
  EXPECT_EQ(FoldAccents(kept), kept);
}

TEST(FoldAccents, FoldsAWholeSentence) {
  EXPECT_EQ(FoldAccents("\xC1rv\xEDzt\xFBr\xF4 t\xFCk\xF6rf\xFAr\xF3g\xE9p"),
            "Arvizturo tukorfurogep");
}

TEST(LowerAscii, LowersOnlyTheAsciiCapitals) {
  for (int b = 0; b < 256; ++b) {
    const int expected = b >= 'A' && b <= 'Z' ? b + 0x20 : b;
    EXPECT_EQ(LowerAscii(Byte(b)), Byte(expected)) << "byte 0x" << std::hex << b;
  }
}

TEST(NormaliseText, FoldsBeforeLowering) {
  struct Case {
    const char* text;
    bool replace_accents;
    bool case_sensitive;
    std::string expected;
  };
  const Case cases[] = {
      {"\xD4RS", true, false, "ors"},        // Ô is folded to O, then lowered
      {"\xD2RS", true, false, "\xD2rs"},     // Ò is not in the table and is not lowered
      {"\xC9rdi", true, false, "erdi"},      // Érdi
      {"ERDI", true, false, "erdi"},         //
      {"\xE9rdi", true, false, "erdi"},      // érdi
      {"\xC9rdi", true, true, "Erdi"},       // case kept, accent gone
      {"\xC9rdi", false, false, "\xC9rdi"},  // É is never lowered
      {"\xE9RDI", false, false, "\xE9rdi"},  //
      {"\xC1rp\xE1"
       "d",
       false, true,
       "\xC1rp\xE1"
       "d"},  // compared as stored
      {"", true, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseText(c.text, c.replace_accents, c.case_sensitive), c.expected)
        << c.text << " replace=" << c.replace_accents << " case=" << c.case_sensitive;
    EXPECT_EQ(NormaliseText(c.text, NormaliseTable(c.replace_accents, c.case_sensitive)),
              c.expected);
  }
}

TEST(NormaliseText, KeepsTheLengthOfTextsBeyond255Bytes) {
  const std::string text = std::string(300, '\xC1') + "Z";
  EXPECT_EQ(NormaliseText(text, true, false), std::string(300, 'a') + "z");
}

std::vector<std::string> Words(const TKeresoszavak& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.Count(); ++i) out.emplace_back(list.Word(i));
  return out;
}

TEST(SplitWords, EveryBlankEndsAWord) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"kovacs janos", {"kovacs", "janos"}},
      {" kovacs", {"", "kovacs"}},
      {"kovacs  janos", {"kovacs", "", "janos"}},
      {"kovacs ", {"kovacs", ""}},
      {"a b", {"a", "b"}},
      {"a  b", {"a", "", "b"}},
      {"nagy", {"nagy"}},
      {" ", {"", ""}},
      {std::string(70, 'x') + " y", {std::string(64, 'x'), "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(SplitWords(c.text)), c.words) << '"' << c.text << '"';
}

TEST(SplitWords, KeepsTheFirstFiftyWords) {
  // 50 blanks make 51 empty words.
  const TKeresoszavak blanks = SplitWords(std::string(50, ' '));
  EXPECT_EQ(blanks.Count(), 50u);

  std::string text;
  for (int i = 0; i < 60; ++i) text += "w" + std::to_string(i) + " ";
  const std::vector<std::string> words = Words(SplitWords(text));
  ASSERT_EQ(words.size(), 50u);
  EXPECT_EQ(words.front(), "w0");
  EXPECT_EQ(words.back(), "w49");
}

}  // namespace
}  // namespace cimtekercs
