// Import and export under hostile inputs and failing files, through cimtekercs-cli: they keep the
// book and an older output as safely as saving does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/interchange/interchange_support.h"
#include "tests/phonebook/sanitizer.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::ReadBytes;
using testing::RecordOf;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

// Three of this program's own headings, closed by CRLF, so rows added after them import as
// own-format CSV.
constexpr const char* kOwnHeadings = "Vezetéknév;Keresztnév;Telefon 1\r\n";

// Sorts a copy, so folder listings compare equal whatever order the filesystem returns.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Counts line breaks, which equals the number of lines when every line, the last included, ends in
// one.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The same book is reached five ways: its own path, two spellings with . and .., a symbolic link
// and a hard link. Every format must refuse each of them with status 2 and leave both the book's
// bytes and the folder as they were.
TEST(ExportSafety, NeverWritesOverTheBookByAnyName) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  const std::string book = dir.File("k.cir");
  const std::string bytes = BookBytes({testing::Person("Kiss"), testing::Person("Nagy")});
  WriteBytes(book, bytes);
  std::filesystem::create_symlink(book, dir.File("link.csv"));
  std::filesystem::create_hard_link(book, dir.File("hard.csv"));
  const std::string outs[] = {book, dir.Path() + "/./k.cir", dir.File("sub/../k.cir"),
                              dir.File("link.csv"), dir.File("hard.csv")};
  for (const std::string& out : outs) {
    for (const char* format : {"--csv", "--vcard", "--vcard4"}) {
      const auto refused = RunCli({"export", book, format, out});
      EXPECT_EQ(refused.status, 2) << out << ' ' << format;
      EXPECT_NE(refused.err.find("OUT is the book itself"), std::string::npos) << refused.err;
      EXPECT_TRUE(ReadBytes(book) == bytes) << out << ' ' << format;
    }
  }
  // No temporary or partial file is left beside the originals after the refusals.
  EXPECT_EQ(Sorted(testing::FolderEntries(dir.Path())),
            (std::vector<std::string>{"hard.csv", "k.cir", "link.csv", "sub"}));
}

TEST(ExportSafety, ReplacesThroughALinkKeepingPermissionsAndKeepsTheOldFileOnFailure) {
  ScratchDir dir;
  const std::string book = dir.File("k.cir");
  // Two thousand records make a vCard export larger than the 4096-byte file size limit set below.
  std::vector<TAdatlap> many(2000, testing::Person("Kiss", "Anna"));
  WriteBytes(book, BookBytes(many));
  const std::string target = dir.File("private.csv");
  WriteBytes(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // A relative link target, resolved in the link's own folder.
  std::filesystem::create_symlink("private.csv", dir.File("link.csv"));

  // Writing through the link replaces the file it points to: the link stays a link and the target
  // keeps its 0600 mode.
  const auto through_link = RunCli({"export", book, "--csv", dir.File("link.csv")});
  ASSERT_EQ(through_link.status, 0) << through_link.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.csv")));
  EXPECT_EQ(ReadBytes(target).rfind("\xEF\xBB\xBFVezetéknév;", 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // An export that cannot be written whole leaves the file it would replace as it was.
  WriteBytes(target, "old");
  // The size limit makes the write fail part way; the process must end with a status rather than
  // be killed by a signal, and must report a full disk.
  const auto failed = RunCli({"export", book, "--vcard", target}, {.file_size_limit = 4096});
  EXPECT_EQ(failed.signal, 0);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, target + ": Disk full.\n");
  EXPECT_EQ(ReadBytes(target), "old");
  // The failed export leaves no temporary file behind.
  EXPECT_EQ(Sorted(testing::FolderEntries(dir.Path())),
            (std::vector<std::string>{"k.cir", "link.csv", "private.csv"}));

  // A full standard output is a full disk too.
  if (::access("/dev/full", W_OK) == 0) {
    // Writing to /dev/full fails at once, and it must be reported as a full disk is; this part
    // runs only where that device is writable.
    const auto full = RunCli({"export", book, "--csv"}, {.stdout_path = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Disk full.\n");
  }
}

TEST(CsvExport, FormulasShowAsTextAndComeBackExactly) {
  ScratchDir dir;
  // Values a spreadsheet would take as formulas, starting with =, @, -, + or a tab or CR, together
  // with values that already start with apostrophes.
  const std::vector<TAdatlap> records = {
      RecordOf({.vnev = "=HYPERLINK(\"http://ev.il/a\";\"Klikk\")", .knev = "=ROWS(A1:A9)*2"}),
      RecordOf({.vnev = "@SUM(1)", .knev = "-2+3", .tel = {"+36 1 234 5678"}}),
      RecordOf({.vnev = "\tTab", .knev = "\rCR", .utca = "'=már védett"}),
      RecordOf({.vnev = "'plain", .knev = "''+két", .email = {"a@b.hu"}}),
  };
  WriteBytes(dir.File("k.cir"), BookBytes(records));
  const auto exported = RunCli({"export", dir.File("k.cir"), "--csv", dir.File("k.csv")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string csv = ReadBytes(dir.File("k.csv"));
  // Each such value is written quoted with one apostrophe in front, and one that starts with
  // apostrophes before a formula character gets one more; 'plain, where a letter follows, is
  // written unchanged and unquoted, as is the e-mail.
  for (const char* written :
       {"\"'=HYPERLINK(\"\"http://ev.il/a\"\";\"\"Klikk\"\")\";\"'=ROWS(A1:A9)*2\"",
        "\"'@SUM(1)\";\"'-2+3\"", "\"'+36 1 234 5678\"", "\"'\tTab\";\"'\rCR\"",
        "\"''=már védett\"", "\r\n'plain;\"'''+két\"", ";a@b.hu;"}) {
    EXPECT_NE(csv.find(written), std::string::npos) << written;
  }
  // Import strips exactly the added apostrophe, so the new book matches the old one byte for byte.
  const auto back = RunCli({"import", dir.File("back.cir"), dir.File("k.csv")});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(ReadBytes(dir.File("back.cir")) == ReadBytes(dir.File("k.cir")));
}

TEST(ImportReport, AHugeValueIsShownByItsStartAndLengthAndTheReportIsBounded) {
  ScratchDir dir;
  // 2 << 20 is 2097152 letters; with the four letters of Nagy that makes the 2097156 characters
  // the report names.
  const std::string huge(2 << 20, 'x');
  WriteBytes(dir.File("huge.csv"), std::string(kOwnHeadings) + "Nagy" + huge + ";Éva;1\r\n");
  const auto one = RunCli({"import", dir.File("b.cir"), dir.File("huge.csv"), "--dry-run"});
  EXPECT_EQ(one.status, 0) << one.err.substr(0, 300);
  // The whole report stays under 1000 bytes even though the value is two mebibytes.
  EXPECT_LT(one.err.size(), 1000u);
  EXPECT_NE(one.err.find("\"Nagyxxxx"), std::string::npos) << one.err;
  // The value is shown by its start, an ellipsis and its length, and then as it was cut to fit the
  // record.
  EXPECT_NE(one.err.find("x…\" (2097156 karakter) -> \"Nagyxxxx"), std::string::npos) << one.err;

  // Every row with a name too long: the first thousand are told, the rest counted.
  std::string rows = kOwnHeadings;
  // Fifty letters is more than the name keeps, so each of the 1500 rows is cut and gets a note.
  for (int i = 0; i < 1500; ++i) rows += std::string(50, 'y') + ";;\r\n";
  WriteBytes(dir.File("many.csv"), rows);
  const auto many = RunCli({"import", dir.File("b.cir"), dir.File("many.csv"), "--dry-run"});
  EXPECT_EQ(many.status, 0);
  EXPECT_NE(many.err.find("1500 adatlap beolvasva; 1500 mező rövidítve, 0 elem kimaradt"),
            std::string::npos);
  // Only the first thousand notes are listed, and the other 500 are counted on a single line.
  EXPECT_NE(many.err.find("\n  … és még 500 megjegyzés\n"), std::string::npos);
  // The thousand note lines plus three more, among them the summary and the line that counts the
  // rest.
  EXPECT_EQ(Lines(many.err), 1000u + 3);
}

TEST(ImportMemory, StreamsAreBoundedAndABookThatWouldNotFitIsRefusedFirst) {
  ScratchDir dir;
  const std::string book = dir.File("b.cir");
  const std::string before = BookBytes({testing::Person("Régi")});
  WriteBytes(book, before);
  // /dev/zero never ends, so reading it has to stop at a bound and report that memory ran out
  // instead of growing until the process is killed; the book is left as it was.
  const auto zero = RunCli({"import", book, "/dev/zero"});
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err,
            "/dev/zero: Out of memory.\nNincs beolvasható névjegy; " + book + " nem változott.\n");

  if (testing::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space";
  // 400,000 rows make 358 MB of records: more than a 256 MB address space takes.
  std::string rows = kOwnHeadings;
  for (int i = 0; i < 400000; ++i) rows += "a\r\n";
  WriteBytes(dir.File("big.csv"), rows);
  // Into an existing book, the import is refused before anything is written, because the book and
  // the new records would not fit under the limit together.
  const auto big =
      RunCli({"import", book, dir.File("big.csv")}, {.address_space_limit = 256 << 20});
  EXPECT_EQ(big.signal, 0);
  EXPECT_EQ(big.status, 1);
  EXPECT_EQ(big.err, book + ": Out of memory.\n" + book + " nem változott.\n");
  EXPECT_TRUE(ReadBytes(book) == before);
}

// A new book is written as the files are read: the bytes and the report of the same import into an
// empty book that was loaded first, and memory that does not hold the records made.
TEST(ImportMemory, ANewBookIsWrittenAsItsRecordsAreMade) {
  ScratchDir dir;
  WriteBytes(dir.File("a.vcf"),
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL:+36 1 111\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Péter Szabó\r\nEND:VCARD\r\n");
  std::string rows = kOwnHeadings;
  for (int i = 0; i < 5000; ++i) rows += "Nagy" + std::to_string(i) + ";\xC3\x89va\r\n";
  WriteBytes(dir.File("b.csv"), rows);
  const std::string fresh = dir.File("new.cir");
  const std::string loaded = dir.File("loaded.cir");
  // An empty file that exists is loaded as a book, while new.cir does not exist yet and is written
  // as its records are made; both paths must give the same outcome.
  WriteBytes(loaded, "");
  const auto streamed = RunCli({"import", fresh, dir.File("a.vcf"), dir.File("b.csv")});
  const auto whole = RunCli({"import", loaded, dir.File("a.vcf"), dir.File("b.csv")});
  EXPECT_EQ(streamed.status, 0) << streamed.err;
  EXPECT_EQ(whole.status, 0) << whole.err;
  // The two reports must match except for the book's file name, so the text before and after its
  // last mention is compared.
  EXPECT_EQ(streamed.err.substr(0, streamed.err.rfind(fresh)),
            whole.err.substr(0, whole.err.rfind(loaded)));
  EXPECT_EQ(streamed.err.substr(streamed.err.rfind(fresh) + fresh.size()),
            whole.err.substr(whole.err.rfind(loaded) + loaded.size()));
  // Two cards and 5000 rows, one record each.
  EXPECT_EQ(ReadBytes(fresh).size(), 5002 * kRecordSize);
  EXPECT_TRUE(ReadBytes(fresh) == ReadBytes(loaded));

  if (testing::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space";
  // 400,000 rows make 358 MB of records: more than a 256 MB address space holds at once.
  std::string many = kOwnHeadings;
  for (int i = 0; i < 400000; ++i) many += "a\r\n";
  WriteBytes(dir.File("many.csv"), many);
  const std::string big = dir.File("big.cir");
  // Unlike the existing book in the test above, a new book takes all 400000 records under the same
  // limit, because they are written out as they are made.
  const auto bounded = RunCli({"import", big, dir.File("many.csv")}, {.address_space_limit = 256 << 20});
  EXPECT_EQ(bounded.signal, 0);
  EXPECT_EQ(bounded.status, 0) << bounded.err;
  EXPECT_EQ(ReadBytes(big).size(), 400000 * kRecordSize);
}

TEST(CsvImport, ABadByteBecomesAReplacementInItsFieldAndTheOtherRowsImport) {
  ScratchDir dir;
  WriteBytes(dir.File("bad.csv"),
             std::string(kOwnHeadings) + "Kovács;Anna;1\r\nNa\xFFgy;Éva;2\r\nSzabó;Ödön;3\r\n");
  const auto result = RunCli({"import", dir.File("b.cir"), dir.File("bad.csv")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("3 adatlap beolvasva"), std::string::npos) << result.err;
  // The note shows the value with the replacement character, and the record keeps a question mark
  // in its place.
  EXPECT_NE(result.err.find("2. névjegy (Na\xEF\xBF\xBDgy Éva): Vezetéknév: nem ábrázolható betű: "
                            "\"Na\xEF\xBF\xBDgy\" -> \"Na?gy\""),
            std::string::npos)
      << result.err;
  const std::string bytes = ReadBytes(dir.File("b.cir"));
  ASSERT_EQ(bytes.size(), 3 * kRecordSize);
  TAdatlap second{};
  // The second record starts one record size into the file.
  std::memcpy(&second, bytes.data() + kRecordSize, kRecordSize);
  EXPECT_EQ(testing::TextsOf(second),
            (testing::Texts{.vnev = "Na?gy", .knev = "Éva", .tel = {"2"}}));
}

TEST(CliValues, WhatTheRecordCannotKeepIsRefusedUnlessCut) {
  ScratchDir dir;
  const std::string book = dir.File("b.cir");
  const std::string before = BookBytes({testing::Person("Kiss")});
  // Builds option 0, option 1 and so on, the given number of times.
  const auto repeated = [](const char* option, int times) {
    std::vector<std::string> args;
    for (int i = 0; i < times; ++i) args.insert(args.end(), {option, std::to_string(i)});
    return args;
  };
  struct Case {
    std::vector<std::string> values;
    std::string said;
  };
  // Characters outside the record's character set, bytes that aren't UTF-8, and more repeated
  // values than the record has slots each refuse the command with status 1.
  const Case cases[] = {
      {{"--vnev", "日本語"}, "--vnev \"日本語\" 日 (U+65E5) is not in the record's character set"},
      {{"--utca", "Łódź utca"}, "--utca \"Łódź utca\" Ł (U+0141) is not in the record's"},
      {{"--knev", "B\xFF"}, "--knev \"B?\" is not valid UTF-8 (byte 0xFF at 2)"},
      {repeated("--tel", 11), "--tel is given 11 times, the record holds 10"},
      {repeated("--email", 6), "--email is given 6 times, the record holds 5"},
      {repeated("--web", 11), "--web is given 11 times, the record holds 10"},
  };
  for (const char* command : {"add", "edit"}) {
    for (const Case& c : cases) {
      WriteBytes(book, before);
      std::vector<std::string> args = {command, book};
      // edit also takes the number of the record to change; 1 is the only record this book has.
      if (std::string(command) == "edit") args.push_back("1");
      args.insert(args.end(), c.values.begin(), c.values.end());
      const auto refused = RunCli(args);
      EXPECT_EQ(refused.status, 1) << command << ' ' << c.said;
      EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
      EXPECT_TRUE(ReadBytes(book) == before) << command << ' ' << c.said;
      // The same arguments followed by --cut are accepted.
      args.push_back("--cut");
      EXPECT_EQ(RunCli(args).status, 0) << command << ' ' << c.said;
    }
  }
  // Cut, the record keeps what it can: "?" for what it has no letter for, ten telephone slots.
  WriteBytes(book, before);
  std::vector<std::string> args = {"add", book, "--vnev", "日本語", "--cut"};
  const auto tels = repeated("--tel", 11);
  args.insert(args.end(), tels.begin(), tels.end());
  ASSERT_EQ(RunCli(args).status, 0);
  TAdatlap added{};
  std::memcpy(&added, ReadBytes(book).data() + kRecordSize, kRecordSize);
  // Each of the three characters becomes one question mark.
  EXPECT_EQ(added.vnev.Text(), "???");
  // Of the eleven values 0 to 10 the first ten are kept, so the tenth slot holds 9.
  EXPECT_EQ(added.Tel(10), "9");
  // The code page's own letters are kept, ô and û as ő and ű.
  const auto kept = RunCli({"add", book, "--vnev", "Hôsûgő €"});
  EXPECT_EQ(kept.status, 0) << kept.err;
}

TEST(CliAdd, ThroughADanglingLinkMakesTheFileItPointsTo) {
  ScratchDir dir;
  // The link points at a file that does not exist yet.
  std::filesystem::create_symlink("target.cir", dir.File("link.cir"));
  const auto added = RunCli({"add", dir.File("link.cir"), "--vnev", "Kiss"});
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.cir")));
  EXPECT_EQ(ReadBytes(dir.File("target.cir")).size(), kRecordSize);

  // Here the target's folder is missing, so nothing can be made and the command fails.
  std::filesystem::create_symlink("nowhere/target.cir", dir.File("lost.cir"));
  const auto lost = RunCli({"add", dir.File("lost.cir"), "--vnev", "Kiss"});
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.err, "File not found.\n");
}

}  // namespace
}  // namespace cimtekercs
