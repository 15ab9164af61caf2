// cimtekercs-cli birthdays: whose birthday is coming in a book.
#include <charconv>
#include <ctime>
#include <iostream>

#include "birthdays/birthdaylist.h"
#include "birthdays/birthdaytexts.h"
#include "cli/args.h"
#include "cli/command.h"
#include "cli/json.h"
#include "cli/lineoutput.h"
#include "cli/readbook.h"
#include "phonebook/cardsieve.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::cli {
namespace {

using namespace birthdays;

// The whole text must be a decimal number. "5x" and " 5" are refused, and "-1" parses but fails
// the range check of 0 to kMostDays.
int ReadDays(const Args& args) {
  const std::string text = args.Value("days", std::to_string(kDefaultDays));
  int days = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
  if (error != std::errc() || end != text.data() + text.size() || days < 0 || days > kMostDays) {
    throw UsageError("--days takes a number of days from 0 to " + std::to_string(kMostDays) +
                     ", not '" + text + "'");
  }
  return days;
}

TDay ReadDate(const Args& args) {
  if (!args.Has("date")) {
    // Without --date the day is today in the local time zone. tm_year counts from 1900 and tm_mon
    // from 0, hence the offsets.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }
  const std::optional<TDay> day = ParseDay(args.Value("date"));
  if (!day) throw UsageError("--date takes a day as YYYY-MM-DD, not '" + args.Value("date") + "'");
  return *day;
}

// The age column is left empty when the birthday has no year, so every line keeps six
// tab-separated columns.
std::string Line(const TComingBirthday& b) {
  return DayText(b.day) + '\t' + WeekdayName(Weekday(b.day)) + '\t' + std::to_string(b.days_ahead) +
         '\t' + (b.age ? std::to_string(*b.age) : "") + '\t' + std::to_string(b.number) + '\t' +
         b.name;
}

// The object is built by hand. "today" is true only when days_ahead is 0, and "age" is left out
// entirely when there is no year.
std::string Json(const TComingBirthday& b) {
  std::string json = "{\"date\":\"" + DayText(b.day) +
                     "\",\"weekday\":" + JsonString(WeekdayName(Weekday(b.day))) +
                     ",\"days\":" + std::to_string(b.days_ahead) +
                     ",\"today\":" + (b.days_ahead == 0 ? "true" : "false") + ",\"birthday\":\"" +
                     PersonDateText(b.birthday) + "\"";
  if (b.age) json += ",\"age\":" + std::to_string(*b.age);
  return json + ",\"index\":" + std::to_string(b.number) + ",\"name\":" + JsonString(b.name) + "}";
}

int RunBirthdays(const std::vector<std::string>& raw) {
  const Args args(raw, {"days", "date"}, {"json"});
  if (args.Positionals().size() != 1) throw UsageError("birthdays takes exactly one BOOK");
  const int days = ReadDays(args);
  const TDay from = ReadDate(args);
  std::vector<TComingBirthday> list;
  const std::string& path = args.Positionals()[0];
  try {
    // A .cir book is still read whole first, so a damaged one reports its read error with exit
    // status 2 rather than the no-birthdays message with status 1.
    if (!KeepsExtras(path)) {
      const ReadBook book(path);
      if (!book.Whole()) throw TIOError(kReadBeyondEnd);
      std::cerr << kNoBirthdaysInCir << '\n';
      return kExitFailure;
    }
    // Card by card: only the cards with a birthday are read.
    const RecordFile file = RecordFile::OpenForReading(path);
    TCardSieve with_birthday;
    // Only the birthday part of each card is examined, and a card passes when it has at least one
    // birthday value.
    with_birthday.looks_at[static_cast<std::size_t>(TCardPart::Birthday)] = true;
    with_birthday.passes = [](const std::vector<TCardValue>& values) { return !values.empty(); };
    const interchange::SievedVCardBook book(file, std::move(with_birthday));
    list = ComingBirthdays(book, from, days);
    // When NameWhatWasFound returns false, the book counts as not read whole and goes down the
    // error path, exiting with status 2.
    if (!NameWhatWasFound(book.Found())) throw TIOError(kReadBeyondEnd);
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    // Read errors here exit with the usage status 2, as the command's help describes.
    return kExitUsage;
  }
  if (list.empty()) {
    std::cerr << NoneComingText(days) << '\n';
    return kExitFailure;
  }
  LineOutput out;
  // All lines go through one LineOutput and are flushed once at the end. --json chooses the format
  // of every line.
  for (const TComingBirthday& b : list) out.Line(args.Flag("json") ? Json(b) : Line(b));
  out.Flush();
  return kExitOk;
}

}  // namespace

const Command& BirthdaysCommand() {
  static const Command command{
      "birthdays", "whose birthday is coming: a vCard book's people, soonest first",
      "usage: cimtekercs-cli birthdays BOOK [--days N] [--date YYYY-MM-DD] [--json]\n"
      "\n"
      "Lists the people of a vCard book whose birthday falls on the day (today, or\n"
      "--date) or within the N days after it (--days, 30 by default, 0 for that day\n"
      "only, at most 366), soonest first and in book order on one day; 29 February\n"
      "falls on 28 February in other years. One person per line:\n"
      "  DATE<TAB>WEEKDAY<TAB>DAYS<TAB>AGE<TAB>INDEX<TAB>NAME\n"
      "DATE is the day the birthday falls on (YYYY-MM-DD), WEEKDAY its Hungarian name,\n"
      "DAYS how many days away it is (0: today's), AGE the age the person reaches that\n"
      "day (empty when the birthday has no year), INDEX the record's number in the\n"
      "book, NAME its surname and given name (UTF-8). With --json one object per line:\n"
      "date, weekday, days, today, birthday (as the card gives it, --MM-DD without a\n"
      "year), age (absent without a year), index and name.\n"
      "A .cir book keeps no birthdays (save it as a vCard book to keep them).\n"
      "Exit status: 0 when people were listed, 1 when none has a birthday in those\n"
      "days or the book is a .cir book (the message on standard error), 2 on bad\n"
      "usage, a book that cannot be read whole, or standard output that cannot be\n"
      "written.\n",
      RunBirthdays, kExitUsage};
  return command;
}

}  // namespace cimtekercs::cli
