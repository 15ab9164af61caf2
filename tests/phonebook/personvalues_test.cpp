#include "phonebook/personvalues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cimtekercs {
namespace {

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
    EXPECT_EQ(ParsePersonDate(c.text), c.date) << c.text;
  }
  EXPECT_EQ(PersonDateText({1980, 3, 5}), "1980-03-05");
  EXPECT_EQ(PersonDateText({std::nullopt, 12, 24}), "--12-24");
  // Only the written form counts as typed: the compact and timed forms are read, not typed.
  EXPECT_TRUE(IsPersonDateText("1980-03-15"));
  EXPECT_TRUE(IsPersonDateText("--02-29"));
  EXPECT_FALSE(IsPersonDateText("19800315"));
  EXPECT_FALSE(IsPersonDateText("1980-03-15T10:00:00Z"));
  EXPECT_FALSE(IsPersonDateText("1981-02-29"));
}

TEST(PersonValuesTest, AYearTheCardSaysToOmitIsNoYear) {
  TExtras extras;
  extras.properties.push_back({"BDAY", ";X-PHONE-OMIT-YEAR=1604", "1604-07-02"});
  extras.properties.push_back({"ANNIVERSARY", "", "2010-06-12"});
  EXPECT_EQ(PersonDateOf(&extras, "BDAY"), (TPersonDate{std::nullopt, 7, 2}));
  EXPECT_EQ(PersonDateOf(&extras, "ANNIVERSARY"), (TPersonDate{2010, 6, 12}));
  EXPECT_EQ(PersonDateOf(nullptr, "BDAY"), std::nullopt);
}

TEST(PersonValuesTest, GroupsAreEveryCategoryOnceAndAreWrittenBackEscaped) {
  TExtras extras;
  extras.properties.push_back({"CATEGORIES", "", "Család,Kovács\\, Szabó és társa,,"});
  extras.properties.push_back({"NOTE", "", "x"});
  extras.properties.push_back({"ITEM1.CATEGORIES", "", "Klub,Család"});
  EXPECT_EQ(GroupsOf(&extras),
            (std::vector<std::string>{"Család", "Kovács, Szabó és társa", "Klub"}));

  SetGroups(extras, {"Klub", "A, B"});
  EXPECT_EQ(extras.properties.size(), 2u);  // one CATEGORIES line left, in the first one's place
  EXPECT_EQ(extras.properties[0].value, "Klub,A\\, B");
  EXPECT_EQ(GroupsOf(&extras), (std::vector<std::string>{"Klub", "A, B"}));
  SetGroups(extras, {});
  EXPECT_TRUE(GroupsOf(&extras).empty());
  EXPECT_EQ(extras.properties.size(), 1u);
}

TEST(PersonValuesTest, TextsAreSetEscapedAndReadUnescaped) {
  TExtras extras;
  SetPropertyText(extras, "NOTE", "első sor\nmásodik; sor");
  EXPECT_EQ(extras.Value("NOTE"), "első sor\\nmásodik\\; sor");
  EXPECT_EQ(PropertyText(&extras, "NOTE"), "első sor\nmásodik; sor");
  SetPropertyText(extras, "NOTE", "");
  EXPECT_FALSE(extras.Value("NOTE"));
  EXPECT_EQ(PropertyText(nullptr, "NOTE"), "");
}

}  // namespace
}  // namespace cimtekercs
