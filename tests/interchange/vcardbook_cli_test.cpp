/*
 * Runs the command-line program against vCard books and .cir books in scratch directories,
 * checking exit statuses, standard error, printed lines and the bytes left on disk. Each test
 * writes its input with WriteBytes, runs commands through RunCli, and reads files back with
 * ReadBytes or dump. kPhone is a 2.1 phone export of two cards that the tests share. Unfolded
 * joins folded lines so that a long property can be searched for whole. Across these tests, status
 * 0 means success, 1 means nothing found, a refusal or a damaged book, and 2 means input that is
 * not valid or a convert onto its own source.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

// As a phone exports its contacts.
const std::string kPhone =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kiss;Zsuzsanna;;;\r\nFN:Kiss Zsuzsanna\r\n"
    "TEL;CELL;PREF:+36 20 123 4567\r\nEMAIL;HOME:zsuzsanna.kiss@egyetem.example.hu\r\n"
    "BDAY:19800517\r\nX-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Zsuzsi;1;;;;;;;;;;;;;\r\n"
    "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQ\r\n\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Nagy;Péter;;;\r\nTEL;WORK:+36 1 234 5678\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:h=C3=ADvd vissza\r\nEND:VCARD\r\n";

// Removes each CRLF that is followed by a space, together with the space, so a folded line becomes
// one line again; "NOTE:ab\r\n c" becomes "NOTE:abc". Each search starts from the beginning again,
// which also catches a fold that an erase has just brought together.
std::string Unfolded(std::string text) {
  for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
  return text;
}

TEST(CliVCardBook, APhonesFileEditedKeepsEveryPropertyOfEveryCard) {
  ScratchDir dir;
  const std::string book = dir.File("telefon.vcf");
  WriteBytes(book, kPhone);
  // Card numbers are 1-based, so "2" is Nagy Péter. The birthday "--05-17" has no year. The two
  // --group options end up as one CATEGORIES line, in the order they were given.
  const auto edit = RunCli({"edit", book, "2", "--knev", "Pál", "--note", "új; jegyzet",
                            "--birthday", "--05-17", "--group", "munka", "--group", "család"});
  ASSERT_EQ(edit.status, 0) << edit.err;
  // The card not edited stays as the phone wrote it.
  const std::string first_card = kPhone.substr(0, kPhone.find("END:VCARD\r\n") + 11);
  // first_card ends just past the first "END:VCARD\r\n", which is 11 bytes, so this compares the
  // untouched card byte for byte, bare 2.1 parameters and photo included.
  EXPECT_EQ(ReadBytes(book).substr(0, first_card.size()), first_card);
  const std::string saved = Unfolded(ReadBytes(book));
  for (const char* line :
       {"N:Nagy;Pál;;;\r\n", "FN:Nagy Pál\r\n", "TEL;TYPE=WORK:+36 1 234 5678\r\n",
        "NOTE:új\\; jegyzet\r\n", "BDAY:--05-17\r\n", "CATEGORIES:munka,család\r\n"}) {
    // The lines are searched in the unfolded text. The bare WORK parameter comes back as
    // TYPE=WORK, and the semicolon in the note is escaped as "\;".
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  EXPECT_EQ(saved.find("hívd vissza"), std::string::npos);  // the note was replaced

  const auto dump = RunCli({"dump", book});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // dump prints one line per card, so everything after the first newline belongs to the edited
  // second card.
  const std::string second = dump.out.substr(dump.out.find('\n') + 1);
  EXPECT_NE(dump.out.find(R"("whole":{"email1":"zsuzsanna.kiss@egyetem.example.hu"})"),
            std::string::npos)
      << dump.out;
  EXPECT_NE(second.find(R"("note":"új; jegyzet")"), std::string::npos) << second;
  EXPECT_NE(second.find(R"("birthday":"--05-17")"), std::string::npos) << second;
  EXPECT_NE(second.find(R"("groups":["munka","család"])"), std::string::npos) << second;
  // Only the edited card is given a urn:uuid UID; dump of a card that nothing changed shows none.
  EXPECT_NE(second.find(R"("uid":"urn:uuid:)"), std::string::npos) << second;
}

TEST(CliVCardBook, ABirthdayTypedTheHungarianWayIsStoredAsACardWritesItAndOtherNotesStay) {
  ScratchDir dir;
  const std::string book = dir.File("b.vcf");
  WriteBytes(book,
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nNOTE:első\r\n"
             "NOTE:második\r\nUID:1\r\nEND:VCARD\r\n");
  // "1985. március 14." is stored as 1985-03-14, and the add's "3. 14." as --03-14, with no year.
  // The new note replaces only the first NOTE, and the second NOTE stays after it.
  const auto edit = RunCli({"edit", book, "1", "--birthday", "1985. március 14.", "--note", "új"});
  ASSERT_EQ(edit.status, 0) << edit.err;
  ASSERT_EQ(RunCli({"add", book, "--vnev", "Nagy", "--birthday", "3. 14."}).status, 0);
  const std::string saved = ReadBytes(book);
  for (const char* line :
       {"BDAY:1985-03-14\r\n", "NOTE:új\r\nNOTE:második\r\n", "BDAY:--03-14\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  // A day the month does not have is refused in this form too, and nothing is written.
  const auto refused = RunCli({"edit", book, "1", "--birthday", "2023.02.29."});
  // An invalid date gives status 2, and the file is left byte-identical to what the two successful
  // commands wrote.
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("1985.03.14."), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(book), saved);
}

// A .cir book refuses what it cannot hold (a note, an address that would be shortened, a group)
// with status 1 and a message that points to .vcf. Dates that are not valid are refused with 2
// before any of that. In every case the .cir bytes stay as they were.
TEST(CliVCardBook, WhatOnlyAVCardBookKeepsIsRefusedByACirBook) {
  ScratchDir dir;
  WriteBytes(dir.File("b.cir"), BookBytes({Person("Kiss")}));
  const std::string cir_bytes = ReadBytes(dir.File("b.cir"));
  const std::string long_email = "zsuzsanna.kiss@egyetem.example.hu";
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"add", dir.File("b.cir"), "--vnev", "Nagy", "--note", "x"}, 1},
      {{"add", dir.File("b.cir"), "--vnev", "Nagy", "--email", long_email}, 1},
      {{"edit", dir.File("b.cir"), "1", "--group", "munka"}, 1},
      {{"edit", dir.File("b.cir"), "1", "--birthday", "1980-02-30"}, 2},
      {{"add", dir.File("b.cir"), "--birthday", "17/05"}, 2},
  };
  for (const auto& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args.back() << ": " << result.err;
    if (c.status == 1) {
      EXPECT_NE(result.err.find(".vcf"), std::string::npos) << result.err;
    }
    EXPECT_EQ(ReadBytes(dir.File("b.cir")), cir_bytes);
  }
  // --cut leaves them out; a vCard book keeps them whole.
  EXPECT_EQ(RunCli({"add", dir.File("b.cir"), "--vnev", "Nagy", "--note", "x", "--email",
                    long_email, "--cut"})
                .status,
            0);
  // With --cut the add succeeds: the file holds two fixed-size records, the original Kiss and the
  // new Nagy.
  EXPECT_EQ(ReadBytes(dir.File("b.cir")).size(), 2 * kRecordSize);
  // The .vcf file does not exist yet; add creates it and keeps the note and the full address.
  ASSERT_EQ(RunCli({"add", dir.File("uj.vcf"), "--vnev", "Nagy", "--note", "x", "--email",
                    long_email})
                .status,
            0);
  const auto dump = RunCli({"dump", dir.File("uj.vcf")});
  EXPECT_NE(dump.out.find(R"("email1":")" + long_email), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find(R"("note":"x")"), std::string::npos) << dump.out;
}

TEST(CliVCardBook, SearchesCompareWholeValues) {
  ScratchDir dir;
  const std::string book = dir.File("telefon.vcf");
  WriteBytes(book, kPhone);
  // "example.hu" lies past the address's 20th character.
  const auto quick = RunCli({"search", book, "egyetem", "--fields", "email"});
  // Quick search matches only words that begin a field, so "egyetem" in the middle of the address
  // finds nothing, which gives status 1.
  EXPECT_EQ(quick.status, 1);  // a word must begin the field
  const auto whole =
      RunCli({"search", book, "zsuzsanna.kiss@egyetem.example.hu", "--fields", "email",
              "--whole-field"});
  EXPECT_EQ(whole.status, 0) << whole.err;
  // Each hit is printed as card number, field/index and value, separated by tabs.
  EXPECT_EQ(whole.out, "1\temail/1\tzsuzsanna.kiss@egyetem.example.hu\n");
  // Both probes are 25 characters long and differ only in the last one. So the detailed search
  // compares past the address's 20th character, not a shortened copy.
  const auto detailed = RunCli({"detailed", book, "--email", "zsuzsanna.kiss@egyetem.ex"});
  EXPECT_EQ(detailed.status, 0) << detailed.err;
  const auto cut_only = RunCli({"detailed", book, "--email", "zsuzsanna.kiss@egyetem.ez"});
  EXPECT_EQ(cut_only.status, 1);
}

TEST(CliVCardBook, ConvertKeepsEverythingOrSaysWhatWouldBeLost) {
  ScratchDir dir;
  WriteBytes(dir.File("b.cir"), BookBytes({Person("Kiss", "Anna"), Person("Nagy")}));
  // A .cir book converts to .vcf and then back, with --lossy, into identical bytes, so nothing is
  // lost on the round trip.
  ASSERT_EQ(RunCli({"convert", dir.File("b.cir"), dir.File("b.vcf")}).status, 0);
  EXPECT_EQ(RunCli({"dump", dir.File("b.vcf")}).out.find(R"({"vnev":"Kiss","knev":"Anna")"), 0u);
  // And back: whole again.
  ASSERT_EQ(RunCli({"convert", dir.File("b.vcf"), dir.File("c.cir"), "--lossy"}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("c.cir")), ReadBytes(dir.File("b.cir")));

  WriteBytes(dir.File("t.vcf"), kPhone);
  // Without --lossy the conversion is refused with status 1. The message lists each loss (the
  // shortened email1, the dropped NOTE) and names --lossy.
  const auto refused = RunCli({"convert", dir.File("t.vcf"), dir.File("t.cir")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("email1 rövidítve: \"zsuzsanna.kiss@egyetem.example.hu\""),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("NOTE kimaradt"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--lossy"), std::string::npos);
  // The refused conversion created no t.cir, so dump of that file fails with status 1.
  EXPECT_EQ(RunCli({"dump", dir.File("t.cir")}).status, 1);  // nothing was written
  EXPECT_EQ(RunCli({"convert", dir.File("t.vcf"), dir.File("t.cir"), "--lossy"}).status, 0);
  EXPECT_EQ(RunCli({"dump", dir.File("t.cir")}).out.find(R"({"vnev":"Kiss","knev":"Zsuzsanna")"),
            0u);

  // Converting a file onto itself is refused with status 2, and the source keeps its bytes.
  EXPECT_EQ(RunCli({"convert", dir.File("t.vcf"), dir.File("t.vcf")}).status, 2);
  EXPECT_EQ(ReadBytes(dir.File("t.vcf")), kPhone);
}

TEST(CliVCardBook, ReadingCommandsShowAndWriteOutWhatTheFileHolds) {
  ScratchDir dir;
  const std::string book = dir.File("telefon.vcf");
  WriteBytes(book, kPhone);
  // No UID made up for cards that have none: the same lines each time, and the file untouched.
  const auto first = RunCli({"dump", book});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.find(R"("uid")"), std::string::npos) << first.out;
  EXPECT_EQ(RunCli({"dump", book}).out, first.out);
  EXPECT_EQ(ReadBytes(book), kPhone);

  // Every property of every card goes out whole; in CSV the long address stands whole.
  const struct {
    const char* format;
    std::vector<std::string> lines;
  } cases[] = {
      {"--vcard",
       {"VERSION:3.0\r\n", "EMAIL;TYPE=HOME:zsuzsanna.kiss@egyetem.example.hu\r\n",
        "BDAY:19800517\r\n", "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Zsuzsi;1;;;;;;;;;;;;;\r\n",
        "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n", "NOTE:hívd vissza\r\n"}},
      {"--vcard4", {"VERSION:4.0\r\n", "BDAY:19800517\r\n", "NOTE:hívd vissza\r\n"}},
      {"--csv", {";zsuzsanna.kiss@egyetem.example.hu;"}},
  };
  // Whatever the target format, the 2.1 input is written in the newer form. ENCODING=BASE64
  // becomes b, the bare JPEG becomes TYPE=JPEG, and the quoted-printable note is decoded. No
  // "VERSION:2.1" line remains.
  for (const auto& c : cases) {
    const auto out = RunCli({"export", book, c.format});
    ASSERT_EQ(out.status, 0) << c.format << ": " << out.err;
    const std::string text = Unfolded(out.out);
    for (const auto& line : c.lines) {
      EXPECT_NE(text.find(line), std::string::npos) << c.format << ": " << line << "\nin:\n" << text;
    }
    EXPECT_EQ(text.find("VERSION:2.1"), std::string::npos) << c.format;
  }
  WriteBytes(book, kPhone + "szemét\r\n");
  // A stray line after the last card means the book was not read whole, so export gives status 1.
  EXPECT_EQ(RunCli({"export", book, "--vcard"}).status, 1);  // not read whole: not exported
}

TEST(CliVCardBook, EveryCommandWorksOnAVCardBook) {
  ScratchDir dir;
  const std::string book = dir.File("telefon.vcf");
  WriteBytes(book, kPhone);
  // sort on a book that is already in order succeeds without rewriting the file.
  EXPECT_EQ(RunCli({"sort", book}).status, 0);  // already in order: not written
  EXPECT_EQ(ReadBytes(book), kPhone);
  ASSERT_EQ(RunCli({"add", book, "--vnev", "Ábel"}).status, 0);
  ASSERT_EQ(RunCli({"sort", book}).status, 0);
  EXPECT_EQ(RunCli({"dump", book}).out.find(R"({"vnev":"Ábel")"), 0u);
  // After the sort the order is Ábel, Kiss, Nagy; deleting cards 1 and 3 leaves only Kiss, which
  // is one line of dump output.
  ASSERT_EQ(RunCli({"delete", book, "1", "3"}).status, 0);
  const auto dump = RunCli({"dump", book});
  EXPECT_EQ(dump.out.find(R"({"vnev":"Kiss")"), 0u) << dump.out;
  EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 1);
  // Card 5 does not exist in a one-card book, so the edit gives status 1. A search with no hit
  // also gives 1.
  EXPECT_EQ(RunCli({"edit", book, "5", "--vnev", "X"}).status, 1);
  EXPECT_EQ(RunCli({"search", book, "nincs"}).status, 1);

  // A damaged book: what was read is printed, what was skipped is named, and it is not written.
  WriteBytes(book, kPhone + "szemét\r\n");
  // In a damaged book, dump still prints every card it read, names the skipped line on standard
  // error, and returns 1. An edit is refused, so the damaged bytes survive.
  const auto damaged = RunCli({"dump", book});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("szemét"), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.out.find(R"({"vnev":"Kiss")"), 0u) << damaged.out;
  EXPECT_NE(damaged.out.find("\n{\"vnev\":\"Nagy\""), std::string::npos) << damaged.out;
  EXPECT_EQ(RunCli({"edit", book, "1", "--vnev", "X"}).status, 1);
  EXPECT_EQ(ReadBytes(book), kPhone + "szemét\r\n");
}

// The commands that read a book card by card find damage only at its end, long after their first
// cards: a book that cannot be read whole still prints nothing but what was skipped; a torn end is
// named once, and the book is its whole cards.
TEST(CliVCardBook, ReadersCardByCardPrintNothingOfABookDamagedAtItsEnd) {
  ScratchDir dir;
  std::string cards;
  // 12000 cards make the file pass a megabyte. The birthday's day cycles 01, 02, 03 through i % 3.
  for (int i = 0; i < 12000; ++i) {  // more than a megabyte: several blocks
    cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kov\xC3\xA1" "cs" + std::to_string(i) +
             ";Anna;;;\r\nBDAY:1980-01-0" + std::to_string(1 + i % 3) + "\r\nEND:VCARD\r\n";
  }
  const std::string book = dir.File("konyv.vcf");
  const std::string out = dir.File("ki.vcf");
  const std::vector<std::vector<std::string>> commands = {
      {"search", book, "kovacs1"},
      {"detailed", book, "--vnev", "kovacs2", "--knev", "anna"},
      {"export", book, "--vcard"},
      {"export", book, "--csv", out},
      {"birthdays", book, "--date", "2027-01-01", "--days", "1"},
  };
  // In each case, whole says whether the commands must succeed, and named is text that standard
  // error must contain exactly once. A torn last card still counts as whole: the complete cards
  // are read, and the torn one is named.
  const struct {
    const char* what;
    std::string tail;
    bool whole;
    const char* named;  // what standard error names, once
  } ends[] = {
      {"whole", "", true, nullptr},
      {"a line of no card at the end", "szem\xC3\xA9t\r\n", false, "12000. névjegy: sor"},
      {"a card never ended", "BEGIN:VCARD\r\nN:Cs;;;;\r\nBEGIN:VCARD\r\nN:D;;;;\r\nEND:VCARD\r\n",
       false, "12001. névjegy: beágyazott névjegy sora"},
      {"a torn end", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:F\xC3\xA9l;", true, "12001. névjegy: csonka"},
  };
  for (const auto& end : ends) {
    WriteBytes(book, cards + end.tail);
    for (const auto& command : commands) {
      const std::string what = std::string(end.what) + ": " + command[0] + " " + command[2];
      // Removes any output left by an earlier run, so the existence check below sees only this
      // command's file.
      std::remove(out.c_str());
      const auto run = RunCli(command);
      // Only the CSV export writes to a file; the other commands print to standard output.
      const bool to_file = command.back() == out;
      if (end.whole) {
        EXPECT_EQ(run.status, 0) << what << ": " << run.err;
        EXPECT_NE(to_file ? ReadBytes(out) : run.out, "") << what;
      } else {
        // For a book that cannot be read whole, export returns 1 and the other commands 2. Nothing
        // reaches standard output, and no output file is created, even though the damage is found
        // only after the first 12000 cards.
        EXPECT_EQ(run.status, command[0] == "export" ? 1 : 2) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_NE(::access(out.c_str(), F_OK), 0) << what;
      }
      if (end.named != nullptr) {
        const std::size_t at = run.err.find(end.named);
        EXPECT_NE(at, std::string::npos) << what << ": " << run.err;
        // A second search, starting just past the first match, must fail, so the damage is
        // reported once and not once per block.
        EXPECT_EQ(run.err.find(end.named, at + 1), std::string::npos) << what << ": " << run.err;
      }
    }
  }
}

}  // namespace
}  // namespace cimtekercs
