/*
 * Calendar arithmetic on proleptic Gregorian days, and the list of coming birthdays built on it.
 * DayNumber and DayOf turn a date into a day count from 1970-01-01 and back; Weekday, ParseDay and
 * DayText build on them and on ParsePersonDate. ComingBirthdays walks the book once, places each
 * card's BDAY in this year or the next with BirthdayIn, and sorts the rows by days ahead.
 * SamePersonRow finds a row selected in an earlier list again in a newly built one.
 */
#include "birthdays/birthdaylist.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace cimtekercs::birthdays {
namespace {

bool LeapYear(int year) {
  // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1..12; it indexes the table as month - 1.
  return month == 2 && LeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Floor division, for days before 1970 and years before 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // C++ division truncates toward zero, so one is taken off when there is a remainder and the
  // signs differ: -1 / 400 gives 0 - 1 = -1, putting year -1 in the era before year 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Eras of 400 years, each of 146097 days, with March as the first month: leap days fall last.
std::int64_t DayNumber(const TDay& d) {
  // January and February count as the last months of the previous year, so a leap day is the last
  // day of its year: 2024-02-29 is counted in y = 2023.
  const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // mp runs from 0 for March to 11 for February; (153 * mp + 2) / 5 is the number of days before
  // month mp, e.g. mp = 1 (April) gives 155 / 5 = 31.
  const std::int64_t mp = (d.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Traced for 1970-01-01: y = 1969, era = 4, yoe = 369, mp = 10, doy = 306, doe = 135080, and 4 *
  // 146097 + 135080 = 719468, so that day comes out as 0.
  return era * 146097 + doe - 719468;
}

TDay DayOf(std::int64_t z) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // The inverse of doe's formula: the divisions take out the leap days before dividing by 365.
  // Tracing DayOf(0): doe = 135080, yoe = 369, doy = 306, mp = 10, which gives day 1, month 1,
  // year 369 + 1600 + 1 = 1970.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  TDay day;
  day.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  day.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  day.year = static_cast<int>(yoe + era * 400 + (day.month <= 2 ? 1 : 0));
  return day;
}

int Weekday(const TDay& day) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((DayNumber(day) + 3) % 7 + 7) % 7);
}

const char* WeekdayName(int weekday) {
  static constexpr std::array<const char*, 7> kNames = {"hétfő",  "kedd",    "szerda",  "csütörtök",
                                                        "péntek", "szombat", "vasárnap"};
  return kNames[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

std::optional<TDay> ParseDay(std::string_view text) {
  const std::optional<TPersonDate> date = ParsePersonDate(text);
  // Only the full YYYY-MM-DD form, nothing after it.
  if (!date || !date->year || text.size() != 10 || text[4] != '-') return std::nullopt;
  return TDay{*date->year, date->month, date->day};
}

std::string DayText(const TDay& day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

TDay BirthdayIn(const TPersonDate& birthday, int year) {
  // The min also clamps any day beyond the month's length to its last day.
  if (birthday.month == 2 && birthday.day == 29 && !LeapYear(year)) return {year, 2, 28};
  return {year, birthday.month, std::min(birthday.day, DaysInMonth(year, birthday.month))};
}

std::vector<TComingBirthday> ComingBirthdays(const RecordSource& records, const TDay& from,
                                             int days) {
  std::vector<TComingBirthday> out;
  // A negative window or a book without extras gives an empty list.
  if (days < 0 || !records.HasExtras()) return out;
  const std::int64_t today = DayNumber(from);
  records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
    for (std::size_t i = 0; i < count; ++i) {
      const TExtras* own = records.ExtrasAt(index + i);
      if (own == nullptr) continue;
      const std::optional<TPersonDate> birthday = PersonDateOf(own, "BDAY");
      if (!birthday) continue;
      TDay day = BirthdayIn(*birthday, from.year);
      // A birthday already past this year moves to next year: from 2025-12-30, a birthday on 01-02
      // falls on 2026-01-02, 3 days ahead.
      if (DayNumber(day) < today) day = BirthdayIn(*birthday, from.year + 1);
      const std::int64_t ahead = DayNumber(day) - today;
      // ahead is never negative here, so each kept row is 0..days ahead.
      if (ahead > days) continue;
      TComingBirthday coming;
      // index is the book position of the run's first record, so index + i + 1 is the record's
      // 1-based number.
      coming.number = static_cast<std::int32_t>(index + i + 1);
      coming.name =
          FieldTextOf(first[i], own, kFieldVnev) + ' ' + FieldTextOf(first[i], own, kFieldKnev);
      coming.birthday = *birthday;
      coming.day = day;
      coming.days_ahead = static_cast<int>(ahead);
      // A birth year after the day (a typing slip) gives no age.
      if (birthday->year && *birthday->year <= day.year) coming.age = day.year - *birthday->year;
      out.push_back(std::move(coming));
    }
    return true;
  });
  // A stable sort keeps book order among people on the same day.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.days_ahead < b.days_ahead; });
  return out;
}

std::optional<std::size_t> SamePersonRow(const std::vector<TComingBirthday>& listed,
                                         const TComingBirthday& person) {
  const auto distance = [&person](const TComingBirthday& row) {
    return std::abs(static_cast<std::int64_t>(row.number) - person.number);
  };
  std::optional<std::size_t> moved;
  std::optional<std::size_t> changed;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const TComingBirthday& row = listed[i];
    const bool same_name = row.name == person.name;
    const bool same_birthday = row.birthday == person.birthday;
    if (same_name && same_birthday) {
      // The same record under the same name and birthday wins at once.
      if (row.number == person.number) return i;
      // Among rows of the same name and birthday, the nearest record number wins; on a tie the
      // strict < keeps the earlier row.
      if (!moved || distance(row) < distance(listed[*moved])) moved = i;
    } else if (row.number == person.number && (same_name || same_birthday)) {
      changed = i;
    }
  }
  // A moved match is preferred; changed holds the last row of the same record with only its name
  // or only its birthday equal.
  return moved ? moved : changed;
}

}  // namespace cimtekercs::birthdays
