/*
 * Checks the person-value helpers: reading dates from card text and from typed Hungarian forms,
 * honouring a year-omitting parameter, and reading and writing groups, notes and organisation text
 * in a TExtras property list. Each test feeds literal strings or a hand-built property vector and
 * compares the parsed value or the whole resulting vector exactly. Escaping is checked both ways:
 * setters store backslash-escaped commas, semicolons and newlines, and readers give them back
 * unescaped.
 */
#include "phonebook/personvalues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cimtekercs {
namespace {

// ParsePersonDate reads the extended, compact and timestamped forms, with a leading "--" meaning
// no year, and checks the day against the month with the Gregorian leap rule, so 2000-02-29
// passes, 1900-02-29 fails and a yearless --02-29 is kept.
TEST(PersonValuesTest, DatesReadInEveryFormACardWritesAndNoOther) {
  struct Case {
    const char* text;
    std::optional<TPersonDate> date;
  };
  const Case cases[] = {
      {"1980-03-15", TPersonDate{1980, 3, 15}},
      {"19800315", TPersonDate{1980, 3, 15}},
      {"1980-03-15T10:00:00Z", TPersonDate{1980, 3, 15}},
      {"--03-15", TPersonDate{std::nullopt, 3, 15}},
      {"--0315", TPersonDate{std::nullopt, 3, 15}},
      {"--02-29", TPersonDate{std::nullopt, 2, 29}},
      {"2000-02-29", TPersonDate{2000, 2, 29}},
      {"1900-02-29", std::nullopt},  // not a leap year
      {"1981-02-29", std::nullopt},
      {"1980-04-31", std::nullopt},
      {"1980-13-01", std::nullopt},
      {"1980-3-15", std::nullopt},
      {"198003150", std::nullopt},
      {"március 15", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // Streaming the text names the failing case in the test output.
    EXPECT_EQ(ParsePersonDate(c.text), c.date) << c.text;
  }
  // Writing pads month and day to two digits, and a missing year is written as "--".
  EXPECT_EQ(PersonDateText({1980, 3, 5}), "1980-03-05");
  EXPECT_EQ(PersonDateText({std::nullopt, 12, 24}), "--12-24");
  // Only the written form counts as typed: the compact and timed forms are read, not typed.
  EXPECT_TRUE(IsPersonDateText("1980-03-15"));
  EXPECT_TRUE(IsPersonDateText("--02-29"));
  EXPECT_FALSE(IsPersonDateText("19800315"));
  EXPECT_FALSE(IsPersonDateText("1980-03-15T10:00:00Z"));
  // A well-formed but impossible day is not date text either, so validity is part of the check.
  EXPECT_FALSE(IsPersonDateText("1981-02-29"));
}

// Typed dates take the card's extended form or the Hungarian year-month-day order with dots,
// optional spaces and an optional final dot, or a month name written out or abbreviated, in any
// case and even without its accent. Day-first order, two-digit years, three-digit parts, doubled
// dots, a name glued to its day and the compact or timed card forms are refused.
TEST(PersonValuesTest, ADateIsTypedAsACardWritesItOrTheHungarianWay) {
  struct Case {
    const char* typed;
    std::optional<TPersonDate> date;
  };
  const std::optional<int> none;
  const Case cases[] = {
      {"1985-03-14", TPersonDate{1985, 3, 14}},
      {"--03-14", TPersonDate{none, 3, 14}},
      {"1985.03.14.", TPersonDate{1985, 3, 14}},
      {"1985. 03. 14.", TPersonDate{1985, 3, 14}},
      {"1985.3.14", TPersonDate{1985, 3, 14}},
      {" 1985. 3. 14 ", TPersonDate{1985, 3, 14}},
      {"03.14.", TPersonDate{none, 3, 14}},
      {"3. 14.", TPersonDate{none, 3, 14}},
      {"12.5", TPersonDate{none, 12, 5}},
      {"1985. március 14.", TPersonDate{1985, 3, 14}},
      {"március 14.", TPersonDate{none, 3, 14}},
      {"MÁRCIUS 14", TPersonDate{none, 3, 14}},
      {"marcius 14.", TPersonDate{none, 3, 14}},
      {"1985. szept. 3.", TPersonDate{1985, 9, 3}},
      {"okt. 23.", TPersonDate{none, 10, 23}},
      {"Jún 1.", TPersonDate{none, 6, 1}},
      {"2000. február 29.", TPersonDate{2000, 2, 29}},
      {"febr. 29.", TPersonDate{none, 2, 29}},
      // Impossible days stay refused, in every form.
      {"2023.02.29.", std::nullopt},
      {"2023. február 29.", std::nullopt},
      {"1985.13.01.", std::nullopt},
      {"1985.03.00.", std::nullopt},
      {"1985.04.31.", std::nullopt},
      {"00.14.", std::nullopt},
      // Neither a date nor the Hungarian order.
      {"14.03.1985", std::nullopt},
      {"1985.03.14.16", std::nullopt},
      {"85.03.14.", std::nullopt},
      {"1985 03 14", std::nullopt},
      {"1985.003.14.", std::nullopt},
      {"1985-3-14", std::nullopt},
      {"1985..03.14.", std::nullopt},
      {"ma 14.", std::nullopt},
      {"márciusban 14.", std::nullopt},
      {"március14.", std::nullopt},
      {"14. március", std::nullopt},
      {"19850314", std::nullopt},
      {"1985-03-14T10:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTypedDate(c.typed), c.date) << c.typed;
    // This ties IsPersonDateText to ParseTypedDate: each case that parses is typed text and each
    // refused one is not, so "19800315" fails here although ParsePersonDate reads it.
    EXPECT_EQ(IsPersonDateText(c.typed), c.date.has_value()) << c.typed;
  }
}

// The omit parameter carries the same year as the value, 1604, and the date then comes back with
// no year; a property without it keeps its year, and null extras give no date.
TEST(PersonValuesTest, AYearTheCardSaysToOmitIsNoYear) {
  TExtras extras;
  extras.properties.push_back({"BDAY", ";X-PHONE-OMIT-YEAR=1604", "1604-07-02"});
  extras.properties.push_back({"ANNIVERSARY", "", "2010-06-12"});
  EXPECT_EQ(PersonDateOf(&extras, "BDAY"), (TPersonDate{std::nullopt, 7, 2}));
  EXPECT_EQ(PersonDateOf(&extras, "ANNIVERSARY"), (TPersonDate{2010, 6, 12}));
  EXPECT_EQ(PersonDateOf(nullptr, "BDAY"), std::nullopt);
}

// Groups come from both the plain CATEGORIES line and the grouped ITEM1.CATEGORIES one, split on
// unescaped commas, with empty entries and repeats dropped and first appearance kept, so "Család"
// is listed once.
TEST(PersonValuesTest, GroupsAreEveryCategoryOnceAndAreWrittenBackEscaped) {
  TExtras extras;
  extras.properties.push_back({"CATEGORIES", "", "Család,Kovács\\, Szabó és társa,,"});
  extras.properties.push_back({"NOTE", "", "x"});
  extras.properties.push_back({"ITEM1.CATEGORIES", "", "Klub,Család"});
  EXPECT_EQ(GroupsOf(&extras),
            (std::vector<std::string>{"Család", "Kovács, Szabó és társa", "Klub"}));

  SetGroups(extras, {"Klub", "A, B"});
  EXPECT_EQ(extras.properties.size(), 2u);  // one CATEGORIES line left, in the first one's place
  // The comma inside "A, B" is escaped again on writing.
  EXPECT_EQ(extras.properties[0].value, "Klub,A\\, B");
  EXPECT_EQ(GroupsOf(&extras), (std::vector<std::string>{"Klub", "A, B"}));
  // An empty list removes the CATEGORIES line altogether, leaving only NOTE.
  SetGroups(extras, {});
  EXPECT_TRUE(GroupsOf(&extras).empty());
  EXPECT_EQ(extras.properties.size(), 1u);
}

// A newline is stored as \n and a semicolon as \; while empty text removes the property instead of
// storing an empty value.
TEST(PersonValuesTest, TextsAreSetEscapedAndReadUnescaped) {
  TExtras extras;
  SetPropertyText(extras, "NOTE", "első sor\nmásodik; sor");
  EXPECT_EQ(extras.Value("NOTE"), "első sor\\nmásodik\\; sor");
  EXPECT_EQ(PropertyText(&extras, "NOTE"), "első sor\nmásodik; sor");
  SetPropertyText(extras, "NOTE", "");
  EXPECT_FALSE(extras.Value("NOTE"));
  EXPECT_EQ(PropertyText(nullptr, "NOTE"), "");
}

TEST(PersonValuesTest, ATextChangesTheFirstPropertyOfItsNameAndKeepsTheOthers) {
  TExtras extras;
  extras.properties = {
      {"NOTE", ";LANGUAGE=hu", "első"}, {"TITLE", "", "mérnök"}, {"ITEM1.NOTE", "", "második"}};
  // Only the first property named exactly NOTE changes, keeping its ";LANGUAGE=hu" parameters; the
  // grouped ITEM1.NOTE is left alone.
  SetPropertyText(extras, "NOTE", "új; első");
  EXPECT_EQ(extras.properties, (std::vector<TExtraProperty>{{"NOTE", ";LANGUAGE=hu", "új\\; első"},
                                                            {"TITLE", "", "mérnök"},
                                                            {"ITEM1.NOTE", "", "második"}}));
  SetPropertyText(extras, "NOTE", "");
  EXPECT_EQ(extras.properties,
            (std::vector<TExtraProperty>{{"TITLE", "", "mérnök"}, {"ITEM1.NOTE", "", "második"}}));
  // With the plain NOTE gone, the reader falls back to the grouped ITEM1.NOTE.
  EXPECT_EQ(PropertyText(&extras, "NOTE"), "második");
  // A name not present yet is appended after the existing properties.
  SetPropertyText(extras, "NICKNAME", "Béci");
  EXPECT_EQ(extras.properties[2], (TExtraProperty{"NICKNAME", "", "Béci"}));
}

// ORG components split on unescaped semicolons are shown joined by " / ", and each case
// round-trips: setting the shown text replaces only the first ORG's value, keeping its
// ";TYPE=work" and the second ORG.
TEST(PersonValuesTest, AnOrganisationsUnitsAreReadAfterSlashesAndWrittenAsItsComponents) {
  struct Case {
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"Cég Kft.;Informatika", "Cég Kft. / Informatika"},
      {"Cég Kft.", "Cég Kft."},
      {"Egyetem;Kar;Tanszék", "Egyetem / Kar / Tanszék"},
      {"Kovács\\; Fia\\, Bt.;Bolt", "Kovács; Fia, Bt. / Bolt"},
      {";Informatika", " / Informatika"},
  };
  for (const Case& c : cases) {
    TExtras card;
    card.properties = {{"ORG", ";TYPE=work", c.value}, {"ORG", "", "Másik Kft."}};
    EXPECT_EQ(OrgText(&card), c.text) << c.value;
    TExtras typed;
    typed.properties = {{"ORG", ";TYPE=work", "régi"}, {"ORG", "", "Másik Kft."}};
    SetOrgText(typed, c.text);
    EXPECT_EQ(typed.properties, card.properties) << c.text;
  }
  TExtras extras;
  // Spaces around each component are trimmed and an empty last component is dropped.
  SetOrgText(extras, " Cég Zrt.  /  Informatika / ");
  EXPECT_EQ(extras.Value("ORG"), "Cég Zrt.;Informatika");
  // A card's own way of writing it stays while the text reads the same.
  extras.properties = {{"ORG", "", "Cég Kft.;"}};
  EXPECT_EQ(OrgText(&extras), "Cég Kft.");
  SetOrgText(extras, "Cég Kft.");
  EXPECT_EQ(extras.Value("ORG"), "Cég Kft.;");
  // Empty text removes the ORG property.
  SetOrgText(extras, "");
  EXPECT_TRUE(extras.properties.empty());
  EXPECT_EQ(OrgText(nullptr), "");
}

}  // namespace
}  // namespace cimtekercs
