/*
 * Tests the birthday list. It covers coming birthdays within a window of days from a given day,
 * across a year end, on 29 February and for yearless dates. It also covers the names and ages
 * listed, finding the selected person again in a changed list, and the calendar helpers. People
 * builds a record store plus an extras column with one entry per person, each holding a BDAY
 * property as a vCard stores it.
 */
#include "birthdays/birthdaylist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::birthdays {
namespace {

// People with the BDAY values given (empty: no birthday at all), as a vCard book holds them.
class People {
 public:
  // Each record is made from the name and "X". Its extras, set at the same index, carry the BDAY
  // and a NOTE.
  explicit People(const std::vector<std::pair<std::string, std::string>>& people) {
    std::vector<TAdatlap> records;
    for (const auto& [name, bday] : people) records.push_back(testing::Person(name, "X"));
    store_ = testing::StoreOf(records);
    for (std::size_t i = 0; i < people.size(); ++i) {
      auto extras = std::make_shared<TExtras>();
      if (!people[i].second.empty()) {
        const std::string& value = people[i].second;
        // "OMIT:" marks a phone's yearless birthday: a year given only to be left out.
        if (value.rfind("OMIT:", 0) == 0) {
          // The five-character prefix is cut off, so "OMIT:1604-12-20" is stored as "1604-12-20"
          // with the omit-year parameter, and the expected rows give Feri no age.
          extras->properties.push_back({"BDAY", ";X-APPLE-OMIT-YEAR=1604", value.substr(5)});
        } else {
          extras->properties.push_back({"BDAY", "", value});
        }
      }
      // Every person gets a NOTE, so even one without a BDAY has non-empty extras.
      extras->properties.push_back({"NOTE", "", "x"});
      // The third argument is the column's size, which is the number of people.
      column_.Set(i, extras, people.size());
    }
  }
  StoreRecordSource Source() const { return StoreRecordSource(store_, &column_); }

 private:
  RecordStore store_;
  ExtrasColumn column_;
};

// "name@YYYY-MM-DD+ahead/age" for each coming birthday, in order; age "-" when unknown.
std::vector<std::string> Listed(const std::vector<TComingBirthday>& list) {
  // Only the name's first word is kept, so "Kovács Béla" would be listed as "Kovács".
  std::vector<std::string> out;
  for (const TComingBirthday& b : list) {
    out.push_back(b.name.substr(0, b.name.find(' ')) + "@" + DayText(b.day) + "+" +
                  std::to_string(b.days_ahead) + "/" + (b.age ? std::to_string(*b.age) : "-"));
  }
  return out;
}

// From 2026-12-17, Anna, born in 1985, is 41. Gizi's compact 19721231 falls 14 days ahead at age
// 54. Bela's yearless --01-05 is 14 + 5 = 19 days ahead in 2027.
TEST(ComingBirthdays, WindowYearBoundaryLeapDayNoYearAndToday) {
  const People people({{"Anna", "1985-12-17"},
                       {"Bela", "--01-05"},
                       {"Cili", "2000-02-29"},
                       {"Dani", "1990-12-16"},  // yesterday: next year's is too far
                       {"Eva", ""},
                       {"Feri", "OMIT:1604-12-20"},
                       {"Gizi", "19721231"},
                       {"Hugo", "--12-17"}});
  struct Case {
    const char* from;
    int days;
    std::vector<std::string> expected;
  };
  // Cili's 29 February: 2027 is a common year, so it falls on 28 February, 8 days after the 20th,
  // at age 27. From 2028-03-01 her next one is in 2029, beyond 30 days. Dani's 16 December, one
  // day back, is 364 days ahead, inside a 365-day window.
  const Case cases[] = {
      // Today's first, in book order; across the new year, yearless ones without an age.
      {"2026-12-17",
       30,
       {"Anna@2026-12-17+0/41", "Hugo@2026-12-17+0/-", "Feri@2026-12-20+3/-",
        "Gizi@2026-12-31+14/54", "Bela@2027-01-05+19/-"}},
      // N = 0: today's only.
      {"2026-12-17", 0, {"Anna@2026-12-17+0/41", "Hugo@2026-12-17+0/-"}},
      // The last day of the window counts.
      {"2026-12-18", 2, {"Feri@2026-12-20+2/-"}},
      // 29 February falls on 28 February in a common year, on the 29th in a leap year.
      {"2027-02-20", 10, {"Cili@2027-02-28+8/27"}},
      {"2028-02-28", 1, {"Cili@2028-02-29+1/28"}},
      {"2028-02-29", 0, {"Cili@2028-02-29+0/28"}},
      {"2028-03-01", 30, {}},
      // Yesterday's comes round only next year.
      {"2026-12-17",
       365,
       {"Anna@2026-12-17+0/41", "Hugo@2026-12-17+0/-", "Feri@2026-12-20+3/-",
        "Gizi@2026-12-31+14/54", "Bela@2027-01-05+19/-", "Cili@2027-02-28+73/27",
        "Dani@2027-12-16+364/37"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " +" + std::to_string(c.days));
    // ParseDay is dereferenced, so each case's start date must parse.
    EXPECT_EQ(Listed(ComingBirthdays(people.Source(), *ParseDay(c.from), c.days)), c.expected);
  }
}

TEST(ComingBirthdays, NoneInABookWithoutExtrasOrForANegativeWindow) {
  const RecordStore store = testing::StoreOf({testing::Person("Anna", "X")});
  // A store with no extras column lists nobody. A negative window lists nobody, even when a
  // birthday falls on the day itself.
  EXPECT_TRUE(ComingBirthdays(StoreRecordSource(store), {2026, 12, 17}, 30).empty());
  const People people({{"Anna", "1985-12-17"}, {"Bob", ""}});
  EXPECT_TRUE(ComingBirthdays(people.Source(), {2026, 12, 17}, -1).empty());
}

TEST(ComingBirthdays, NameIsTheWholeTextAndAgeNeedsABirthYearBeforeTheDay) {
  RecordStore store =
      testing::StoreOf({testing::Person(ansitext::FromUtf8("Kovács"), ansitext::FromUtf8("Béla")),
                        testing::Person("Jovo", "X")});
  ExtrasColumn column;
  auto kovacs = std::make_shared<TExtras>();
  kovacs->properties.push_back({"BDAY", "", "1980-06-01"});
  column.Set(0, kovacs, 2);
  auto slip = std::make_shared<TExtras>();
  // A BDAY after the given day still yields the coming date, but no age.
  slip->properties.push_back({"BDAY", "", "2030-06-02"});  // born after the day: no age
  column.Set(1, slip, 2);
  // From 2026-05-31, a 5-day window holds both June dates. number is the record's place, counted
  // from 1.
  const auto list = ComingBirthdays(StoreRecordSource(store, &column), {2026, 5, 31}, 5);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Kovács Béla");
  EXPECT_EQ(list[0].number, 1);
  // 2026 − 1980 = 46.
  EXPECT_EQ(list[0].age, 46);
  EXPECT_EQ(list[1].number, 2);
  EXPECT_FALSE(list[1].age.has_value());
}

TEST(ComingBirthdays, TheSelectedPersonIsFoundAgainAfterTheBookChanged) {
  const auto row = [](std::int32_t number, const char* name, int month, int day) {
    TComingBirthday coming;
    coming.number = number;
    coming.name = name;
    coming.birthday = TPersonDate{1980, month, day};
    return coming;
  };
  // anna is number 3 with a 20 December birthday; each case lists the rows to search and the index
  // expected.
  const TComingBirthday anna = row(3, "Kiss Anna", 12, 20);
  struct Case {
    const char* what;
    std::vector<TComingBirthday> listed;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {"unchanged", {row(1, "Nagy Béla", 12, 18), row(3, "Kiss Anna", 12, 20)}, 1},
      {"a record before her deleted",
       {row(2, "Kiss Anna", 12, 20), row(3, "Tóth Cili", 12, 21)}, 0},
      {"her birthday edited", {row(4, "Tóth Cili", 12, 19), row(3, "Kiss Anna", 12, 24)}, 1},
      {"her name edited", {row(3, "Kiss-Nagy Anna", 12, 20)}, 0},
      {"her namesake nearest to her place",
       {row(1, "Kiss Anna", 12, 20), row(4, "Kiss Anna", 12, 20), row(9, "Kiss Anna", 12, 20)}, 1},
      {"another person now in her place", {row(3, "Tóth Cili", 12, 21)}, std::nullopt},
      {"she is gone", {row(1, "Nagy Béla", 12, 18)}, std::nullopt},
      {"an empty list", {}, std::nullopt},
  };
  // In these cases a row is found when it shares two of number, name and birthday with her. Among
  // namesakes at 1, 4 and 9, the one at 4, nearest to 3, is found.
  for (const Case& c : cases) EXPECT_EQ(SamePersonRow(c.listed, anna), c.found) << c.what;
}

TEST(Calendar, DayNumbersWeekdaysAndParsing) {
  // Weekdays count from Monday as 0: 1970-01-01, a Thursday, is 3. Each day must also survive the
  // round trip through its day number.
  const std::pair<TDay, int> weekdays[] = {{{1970, 1, 1}, 3},  {{2026, 12, 17}, 3},
                                           {{2000, 2, 29}, 1}, {{1900, 3, 1}, 3},
                                           {{2027, 1, 4}, 0},  {{1969, 12, 31}, 2}};
  for (const auto& [day, weekday] : weekdays) {
    SCOPED_TRACE(DayText(day));
    EXPECT_EQ(Weekday(day), weekday);
    EXPECT_EQ(DayOf(DayNumber(day)), day);
  }
  // 2028 is a leap year, so 28 February to 1 March is 2 days. 2100 is divisible by 100 but not by
  // 400, so it is 1.
  EXPECT_EQ(DayNumber({2028, 3, 1}) - DayNumber({2028, 2, 28}), 2);
  EXPECT_EQ(DayNumber({2100, 3, 1}) - DayNumber({2100, 2, 28}), 1);
  EXPECT_STREQ(WeekdayName(3), "csütörtök");
  // Rejected inputs: a 29 February that does not exist, month 13, the yearless and compact forms
  // that BDAY values accept, trailing text, and empty input.
  for (const char* bad : {"2026-02-29", "2026-13-01", "--12-17", "20261217", "2026-12-17x", ""}) {
    EXPECT_FALSE(ParseDay(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace cimtekercs::birthdays
