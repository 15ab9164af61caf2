/*
 * Runs the command-line tool's import and export on small vCard, CSV and book files, and checks
 * exit statuses, the reports on standard error and the saved records. RecordTexts and the local
 * TextsOf both take each record's bytes up to prev, so books are compared without their link
 * words. kTwoCards and kOneRow are the inputs: one card fills an address and a telephone, and the
 * other has only a formatted name and an over-long e-mail.
 */
#include <gtest/gtest.h>

#include <string>

#include "interchange/vcardreader.h"
#include "tests/interchange/interchange_support.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::ReadBytes;
using testing::RecordOf;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

const char* const kTwoCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL:+36 1 111\r\n"
    "ADR:;;Fő utca 12;Győr;;9021;HU\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Péter Szabó\r\n"
    "EMAIL:this.address.is.too.long@example.com\r\nEND:VCARD\r\n";

const char* const kOneRow = "Vezetéknév;Keresztnév;Telefon 2\r\nNagy;\"Éva; ifj.\";06 30 1\r\n";

// The records of a book file, link words aside.
std::vector<std::string> RecordTexts(const std::string& book) {
  std::vector<std::string> out;
  // Only whole records are taken; a tail shorter than kRecordSize is ignored.
  for (std::size_t at = 0; at + kRecordSize <= book.size(); at += kRecordSize) {
    out.push_back(book.substr(at, offsetof(TAdatlap, prev)));
  }
  return out;
}

// Hides testing::TextsOf within this file and returns raw bytes instead.
std::string TextsOf(const TAdatlap& record) {
  return std::string(reinterpret_cast<const char*>(&record), offsetof(TAdatlap, prev));
}

TEST(CliImport, FilesIntoANewBookThenIntoTheSameBook) {
  ScratchDir dir;
  WriteBytes(dir.File("a.vcf"), kTwoCards);
  WriteBytes(dir.File("b.csv"), kOneRow);
  const std::string book = dir.File("new.cir");

  const auto first = RunCli({"import", book, dir.File("a.vcf"), dir.File("b.csv")});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "");
  // Each input file gets its summary and notes in order, followed by one line for the book, and
  // standard output stays empty; the e-mail is cut to its first 20 characters, and the name taken
  // from the formatted name is shown as Szabó Péter.
  EXPECT_EQ(first.err,
            dir.File("a.vcf") +
                ": 2 adatlap beolvasva; 1 mező rövidítve, 0 elem kimaradt\n"
                "  2. névjegy (Szabó Péter): email/1 rövidítve: "
                "\"this.address.is.too.long@example.com\" -> \"this.address.is.too.\"\n" +
                dir.File("b.csv") + ": 1 adatlap beolvasva; 0 mező rövidítve, 0 elem kimaradt\n" +
                book + ": 3 adatlap felvéve, 3 adatlap a címtekercsben.\n");
  auto records = RecordTexts(ReadBytes(book));
  ASSERT_EQ(records.size(), 3u);
  // The ADR country HU becomes Magyar in the record.
  TAdatlap anna = RecordOf({.vnev = "Kovács",
                            .knev = "Anna",
                            .orszag = "Magyar",
                            .varos = "Győr",
                            .irsz = "9021",
                            .utca = "Fő utca",
                            .hazsz = "12",
                            .tel = {"+36 1 111"}});
  EXPECT_EQ(records[0], TextsOf(anna));
  // The quoted value keeps its semicolon, and the Telefon 2 column fills tel[1], the second slot.
  TAdatlap eva = RecordOf({.vnev = "Nagy", .knev = "Éva; ifj."});
  eva.tel[1].Store("06 30 1");
  EXPECT_EQ(records[2], TextsOf(eva));

  // Again, by the format named: the book keeps its records and gains the new ones.
  const auto second = RunCli({"import", book, dir.File("b.csv"), "--format", "csv"});
  EXPECT_EQ(second.status, 0) << second.err;
  records = RecordTexts(ReadBytes(book));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3], TextsOf(eva));
}

TEST(CliImport, NothingReadableDryRunAndUsageLeaveTheBookAlone) {
  ScratchDir dir;
  const std::string book = dir.File("b.cir");
  const std::string before = BookBytes({testing::Person("Régi")});
  WriteBytes(book, before);
  WriteBytes(dir.File("a.vcf"), kTwoCards);
  WriteBytes(dir.File("junk.bin"), std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  WriteBytes(dir.File("empty.vcf"), "");

  // Binary data, an empty file and a missing file are each reported, and with nothing readable the
  // book is not written and the status is 1.
  const auto junk = RunCli(
      {"import", book, dir.File("junk.bin"), dir.File("empty.vcf"), dir.File("missing.vcf")});
  EXPECT_EQ(junk.status, 1);
  EXPECT_EQ(junk.err, dir.File("junk.bin") + ": A file nem vCard és nem CSV: bináris adat.\n" +
                          dir.File("empty.vcf") + ": A file üres.\n" + dir.File("missing.vcf") +
                          ": File not found.\n" + "Nincs beolvasható névjegy; " + book +
                          " nem változott.\n");
  // --dry-run reports what it read and returns 0; the book's bytes are checked below to be
  // unchanged.
  const auto dry = RunCli({"import", book, dir.File("a.vcf"), "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  EXPECT_NE(dry.err.find("2 adatlap beolvasva"), std::string::npos);
  // Read as CSV, the vCard file gives nothing usable and status 1.
  const auto wrong_format = RunCli({"import", book, dir.File("a.vcf"), "--format", "csv"});
  EXPECT_EQ(wrong_format.status, 1);
  EXPECT_EQ(ReadBytes(book), before);

  // No input file, or an unknown format, is a usage error with status 2.
  EXPECT_EQ(RunCli({"import", book}).status, 2);
  EXPECT_EQ(RunCli({"import", book, dir.File("a.vcf"), "--format", "ldif"}).status, 2);

  // A book that cannot be read whole is never written to.
  WriteBytes(dir.File("short.cir"), std::string(1000, 'x'));
  // A 1000-byte file that cannot be read as a whole book makes import fail without touching it.
  const auto damaged = RunCli({"import", dir.File("short.cir"), dir.File("a.vcf")});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(ReadBytes(dir.File("short.cir")), std::string(1000, 'x'));
  EXPECT_FALSE(dry.err.empty());
}

TEST(CliExport, CsvBackIntoANewBookByteForByteAndVCardToStandardOutput) {
  ScratchDir dir;
  TAdatlap gaps = RecordOf({.vnev = "Hézag", .knev = "a;b\"c"});
  gaps.tel[4].Store("5th");
  // The zeroed record between the two others must survive the CSV round trip but is left out of
  // the vCard export.
  const std::vector<TAdatlap> records = {RecordOf({.vnev = "Első", .orszag = "Magyar"}),
                                         TAdatlap::Zeroed(), gaps};
  WriteBytes(dir.File("b.cir"), BookBytes(records));

  const auto csv = RunCli({"export", dir.File("b.cir"), "--csv", dir.File("b.csv")});
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, "");
  const auto back = RunCli({"import", dir.File("c.cir"), dir.File("b.csv")});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(RecordTexts(ReadBytes(dir.File("c.cir"))), RecordTexts(ReadBytes(dir.File("b.cir"))));

  // --separator takes the word tab.
  const auto tab = RunCli({"export", dir.File("b.cir"), "--csv", "--separator", "tab"});
  EXPECT_EQ(tab.status, 0);
  EXPECT_NE(tab.out.find("Vezetéknév\tKeresztnév\t"), std::string::npos);

  const auto vcard = RunCli({"export", dir.File("b.cir"), "--vcard4"});
  EXPECT_EQ(vcard.status, 0) << vcard.err;
  const auto read = interchange::ReadVCards(vcard.out);
  ASSERT_EQ(read.records.size(), 2u);  // the all-zero record is left out
  // The vCard export keeps no empty slots before a telephone, so the value from the fifth slot
  // comes back in the first.
  EXPECT_EQ(read.records[1].Tel(1), "5th");
  EXPECT_NE(vcard.out.find("VERSION:4.0\r\n"), std::string::npos);
}

TEST(CliExport, FailuresAndUsage) {
  ScratchDir dir;
  WriteBytes(dir.File("b.cir"), BookBytes({testing::Person("Egy")}));
  WriteBytes(dir.File("short.cir"), std::string(1000, 'x'));
  const auto damaged = RunCli({"export", dir.File("short.cir"), "--vcard", dir.File("o.vcf")});
  EXPECT_EQ(damaged.status, 1);
  // The damaged book stops the export before any output file is made.
  EXPECT_EQ(damaged.err, dir.File("short.cir") + ": Read beyond end of file.\n");
  const auto missing_folder =
      RunCli({"export", dir.File("b.cir"), "--vcard", dir.File("nope/o.vcf")});
  EXPECT_EQ(missing_folder.status, 1);
  EXPECT_EQ(missing_folder.err, dir.File("nope/o.vcf") + ": File not found.\n");
  // Only b.cir and short.cir remain, so the failed exports left no file.
  EXPECT_EQ(testing::FolderEntries(dir.Path()).size(), 2u);  // nothing left behind

  // Usage errors: no format, two formats, a separator with vCard, a separator that is not offered,
  // and an extra operand.
  for (const std::vector<std::string>& usage :
       {std::vector<std::string>{"export", dir.File("b.cir")},
        {"export", dir.File("b.cir"), "--vcard", "--csv"},
        {"export", dir.File("b.cir"), "--vcard", "--separator", ","},
        {"export", dir.File("b.cir"), "--csv", "--separator", "|"},
        {"export", dir.File("b.cir"), "--csv", "a", "b"}}) {
    EXPECT_EQ(RunCli(usage).status, 2) << usage.back();
  }
}

}  // namespace
}  // namespace cimtekercs
