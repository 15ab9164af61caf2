// Whose birthday is coming: the people of a book whose birthday falls within some days of a date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "phonebook/personvalues.h"
#include "phonebook/recordsource.h"

namespace cimtekercs::birthdays {

// A day of the calendar (proleptic Gregorian).
struct TDay {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const TDay&) const = default;
};

// Days since 1970-01-01 (negative before), and back.
std::int64_t DayNumber(const TDay& day);
TDay DayOf(std::int64_t number);
// 0 Monday ... 6 Sunday.
int Weekday(const TDay& day);
// "hétfő" ... "vasárnap".
const char* WeekdayName(int weekday);
// A valid YYYY-MM-DD; none for anything else.
std::optional<TDay> ParseDay(std::string_view text);
std::string DayText(const TDay& day);

// The day a birthday falls on in `year`: 29 February falls on 28 February in other years.
TDay BirthdayIn(const TPersonDate& birthday, int year);

struct TComingBirthday {
  std::int32_t number = 0;  // the record's 1-based place in the book
  std::string name;         // "vnev knev", whole (UTF-8)
  TPersonDate birthday;     // as the card gives it
  TDay day;                 // the day it falls on next, `from` included
  int days_ahead = 0;       // 0 on `from` itself: today's
  std::optional<int> age;   // the age reached that day, when the year is known
  bool operator==(const TComingBirthday&) const = default;
};

// The people of `records` whose birthday falls on `from` or within the `days` days after it (0:
// today's only), soonest first, in book order on one day; each person once. One pass over the
// book; a book without extras (.cir) has none.
std::vector<TComingBirthday> ComingBirthdays(const RecordSource& records, const TDay& from,
                                             int days);

// Where `person`, listed before the book changed, stands in `listed` now: the row of the same
// record under the same name and birthday; else, the person moved (a sort, a deletion before
// them), the row of that name and birthday whose record number is nearest; else the same
// record's row when only its name or only its birthday changed. None when they are gone.
std::optional<std::size_t> SamePersonRow(const std::vector<TComingBirthday>& listed,
                                         const TComingBirthday& person);

// The default window, and the longest one worth asking for (a year ahead).
inline constexpr int kDefaultDays = 30;
inline constexpr int kMostDays = 366;

}  // namespace cimtekercs::birthdays
