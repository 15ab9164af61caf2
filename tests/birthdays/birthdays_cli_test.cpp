// cimtekercs-cli birthdays, run as a script would run it.
#include <gtest/gtest.h>

#include <string>

#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

// Three cards: Anna with a full birth date, Béla with no BDAY line at all, and Éva with a
// year-less "--12-31". Béla never appears in any output below, so a card without a birthday is
// left out.
const std::string kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss "
    "Anna\r\nBDAY:1990-01-02\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nFN:Nagy Béla\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Éva;;;\r\nFN:Tóth Éva\r\nBDAY:--12-31\r\nEND:VCARD\r\n";

TEST(CliBirthdays, ListsSoonestFirstWithExitStatusesLikeASearch) {
  ScratchDir dir;
  const std::string book = dir.File("b.vcf");
  WriteBytes(book, kCards);

  // Counting from 31 December 2026 over two days: Éva's birthday is today (0 days, empty age
  // column because her card has no year), and Anna's falls on 2 January 2027, 2 days off, at age
  // 2027 − 1990 = 37. The columns are date, weekday, days away, age, 1-based record number and
  // name.
  const auto listed = RunCli({"birthdays", book, "--date", "2026-12-31", "--days", "2"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "2026-12-31\tcsütörtök\t0\t\t3\tTóth Éva\n"
            "2027-01-02\tszombat\t2\t37\t1\tKiss Anna\n");

  // With a window of 0 days only today's birthday is left, printed as one JSON object per line;
  // "birthday" repeats the card's own value, "--12-31", rather than the dated occurrence.
  const auto json = RunCli({"birthdays", book, "--date", "2026-12-31", "--days", "0", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, R"({"date":"2026-12-31","weekday":"csütörtök","days":0,"today":true,)"
                      R"("birthday":"--12-31","index":3,"name":"Tóth Éva"})"
                      "\n");

  // Without --days the window is 30 days, as the message says; from 1 June nothing falls in it, so
  // the exit status is 1 with nothing on stdout, as for a search with no hits.
  const auto none = RunCli({"birthdays", book, "--date", "2026-06-01"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "A következő 30 napban nincs születésnap.\n");

  // A .cir book is refused with status 1 and a message that names vCard.
  const std::string cir = dir.File("b.cir");
  WriteBytes(cir, BookBytes({Person("Kiss", "Anna")}));
  const auto in_cir = RunCli({"birthdays", cir});
  EXPECT_EQ(in_cir.status, 1);
  EXPECT_NE(in_cir.err.find("vCard"), std::string::npos) << in_cir.err;

  // Each of these runs must exit with status 2: a day count outside 0..366, a date that does not
  // exist (2026 is not a leap year), an extra argument, and a missing file. `bad.back()` names the
  // failing case in the message.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"birthdays", book, "--days", "-1"},
        {"birthdays", book, "--days", "367"},
        {"birthdays", book, "--date", "2026-02-29"},
        {"birthdays", book, "extra"},
        {"birthdays", dir.File("missing.vcf")}}) {
    EXPECT_EQ(RunCli(bad).status, 2) << bad.back();
  }
}

}  // namespace
}  // namespace cimtekercs
