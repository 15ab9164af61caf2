#include "search/matching.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

// Test texts are written in UTF-8 and stored as the records hold them.
std::string Ansi(std::string_view utf8) {
  return ansitext::FromUtf8(utf8);
}

struct Options {
  bool replace_accents = true;
  bool case_sensitive = false;
};
constexpr Options kDefaults{};
constexpr Options kCaseSensitive{true, true};
constexpr Options kNoAccents{false, false};

// The quick search's word mode as a run calls it: the typed text normalised once, then split.
bool WordPrefix(const std::string& field, const std::string& typed, Options o = kDefaults) {
  const std::string normalised = NormaliseText(typed, o.replace_accents, o.case_sensitive);
  return MatchWordPrefix(field, SplitWords(normalised), o.replace_accents, o.case_sensitive);
}

TEST(MatchWordPrefix, FieldBeginsWithAWord) {
  struct Case {
    std::string field;
    std::string typed;
    Options options;
    bool expected;
  };
  const Case cases[] = {
      {Ansi("Àron"), "aron", kDefaults, false},  // À is not folded
      {Ansi("àron"), "aron", kDefaults, true},   // à is
      {Ansi("Kovács"), "kov", kDefaults, true},
      {Ansi("Kovács"), Ansi("ács"), kDefaults, false},  // the field is not split
      {Ansi("Kovács"), "kovacsne", kDefaults, false},   // a word longer than the field
      {Ansi("Kovács"), "kovacs", kDefaults, true},
      {Ansi("Érdi"), "Erd", kCaseSensitive, true},
      {Ansi("Érdi"), "erd", kCaseSensitive, false},
      {Ansi("Érdi"), "erdi", kNoAccents, false},
      {Ansi("Érdi"), Ansi("ÉRDI"), kNoAccents, true},
      {Ansi("Érdi"), Ansi("érdi"), kNoAccents, false},  // É and é stay apart without folding
      {"Nagy", "nagy", kDefaults, true},
      {Ansi("Nagyné"), "nagy", kDefaults, true},
      {Ansi("Nagy-Kovács"), "nagy", kDefaults, true},
      {"Nagy Ilona", "nagy", kDefaults, true},
      {"Kisnagy", "nagy", kDefaults, false},
      {"Kiss", "nagy kiss", kDefaults, true},  // any word will do
      {"Kiss", "nagy  kis ", kDefaults, true},
      {"", "nagy", kDefaults, false},  // an empty field never matches
      {"", " ", kDefaults, false},
      {"Nagy", " ", kDefaults, false},               // nor does an empty word
      {Ansi("Õrs"), Ansi("ôrs"), kDefaults, false},  // Õ stays, ô becomes o
      {Ansi("Ôrs"), Ansi("õrs"), kDefaults, false},
      {Ansi("Ûr"), "ur", kDefaults, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordPrefix(c.field, c.typed, c.options), c.expected)
        << "field '" << c.field << "' text '" << c.typed << "'";
  }
}

TEST(MatchWhole, FieldEqualsTheWholeText) {
  struct Case {
    std::string field;
    std::string typed;
    Options options;
    bool expected;
  };
  const Case cases[] = {
      {"Nagy", "nagy", kDefaults, true},
      {Ansi("Nagyné"), "nagy", kDefaults, false},
      {"Nag", "nagy", kDefaults, false},
      {"", "nagy", kDefaults, false},
      {"Nagy Ilona", "nagy ilona", kDefaults, true},
      {"Nagy  Ilona", "nagy ilona", kDefaults, false},  // inner blanks count
      {"Nagy Ilona", "Nagy", kDefaults, false},
      {"NAGY", "Nagy", kCaseSensitive, false},
      {Ansi("Ági"), "Agi", kCaseSensitive, true},
      {Ansi("Ági"), "agi", kNoAccents, false},
  };
  for (const Case& c : cases) {
    const std::string normalised =
        NormaliseText(c.typed, c.options.replace_accents, c.options.case_sensitive);
    EXPECT_EQ(MatchWhole(c.field, normalised, c.options.replace_accents, c.options.case_sensitive),
              c.expected)
        << "field '" << c.field << "' text '" << c.typed << "'";
  }
}

TEST(MatchEntry, EntryIsComparedWholeWithItsBlanks) {
  struct Case {
    std::string field;
    std::string entry;
    Options options;
    bool whole_field;
    bool expected;
  };
  const Case cases[] = {
      {"06 1 234 5678", "06 1", kDefaults, false, true},
      {"061 234 5678", "06 1", kDefaults, false, false},
      {"06 1", "06 1 2", kDefaults, false, false},
      {Ansi("KOVÁCS"), Ansi("Kovács"), kDefaults, true, true},
      {"kovacs", Ansi("Kovács"), kDefaults, true, true},
      {Ansi("Kovácsné"), Ansi("Kovács"), kDefaults, true, false},
      {Ansi("Kovácsné"), Ansi("Kovács"), kDefaults, false, true},
      {Ansi("Kovács"), "kovacs", kNoAccents, false, false},
      {Ansi("Kovács"), "kov", kCaseSensitive, false, false},
      {Ansi("Kovács"), "Kova", kCaseSensitive, false, true},
      {"", "a", kDefaults, false, false},
      {"", "a", kDefaults, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchEntry(c.field, c.entry, c.options.replace_accents, c.options.case_sensitive,
                         c.whole_field),
              c.expected)
        << "field '" << c.field << "' entry '" << c.entry << "' whole=" << c.whole_field;
  }
}

// The prepared matcher turns fields away on their first raw byte; compare it with the rule read
// literally (normalise the field, then look for a non-empty word it begins with) on random texts
// rich in bytes that fold and bytes that look like they should but do not.
TEST(TWordPrefixMatcher, AgreesWithTheRuleOnRandomTexts) {
  const std::string alphabet = Ansi("aAeEoO ÁáÀàÔôÕõÉéûÛ");
  std::mt19937 random(12345);
  const auto text = [&](std::size_t max_length) {
    std::string out(random() % (max_length + 1), ' ');
    for (char& c : out) c = alphabet[random() % alphabet.size()];
    return out;
  };
  for (const Options o : {kDefaults, kCaseSensitive, kNoAccents, Options{false, true}}) {
    for (int round = 0; round < 3000; ++round) {
      const std::string field = text(6);
      const TKeresoszavak words =
          SplitWords(NormaliseText(text(8), o.replace_accents, o.case_sensitive));
      const std::string folded = NormaliseText(field, o.replace_accents, o.case_sensitive);
      bool expected = false;
      for (std::size_t w = 0; w < words.Count(); ++w) {
        const std::string_view word = words.Word(w);
        if (!word.empty() && std::string_view(folded).starts_with(word)) expected = true;
      }
      const TWordPrefixMatcher matcher(words, NormaliseTable(o.replace_accents, o.case_sensitive));
      ASSERT_EQ(matcher.Matches(field), expected) << "field '" << field << "'";
    }
  }
}

}  // namespace
}  // namespace cimtekercs
