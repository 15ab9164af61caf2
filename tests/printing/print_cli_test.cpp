// cimtekercs-cli print, run as a separate program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "phonebook/ansitext.h"
#include "tests/phonebook/test_support.h"
#include "tests/printing/pdf_check.h"

namespace cimtekercs {
namespace {

using testing::RunCli;

// Runs the real CLI on a 75-record book and reads the PDF back. The summary line counts records
// and pages, the title carries the book's path, and the header appears once per page.
TEST(PrintCli, PrintsTheBookToAPdf) {
  testing::ScratchDir dir;
  const std::string book = dir.File("ismerosok.cir");
  std::vector<TAdatlap> people;
  // 75 records need more than one page. Each surname is Kiss plus its index, so every record can
  // be found, and the given name is converted from UTF-8 into the book's encoding.
  for (int i = 0; i < 75; ++i) {
    people.push_back(testing::Person("Kiss" + std::to_string(i), ansitext::FromUtf8("Ödön")));
  }
  testing::WriteBytes(book, testing::BookBytes(people));
  const std::string pdf = dir.File("out.pdf");

  const auto result = RunCli({"print", book, "--pdf", pdf});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The page count is read from the PDF itself, so the expected summary line is built from it
  // rather than fixed.
  const int pages = testing::PdfPageCount(pdf);
  EXPECT_GE(pages, 2);  // far fewer than 75 people fit on an A4 page
  EXPECT_EQ(result.out, "75 records on " + std::to_string(pages) + " pages\n");
  EXPECT_EQ(testing::PdfTitle(pdf), "Címtekercs - " + book);
  const std::string text = testing::PdfText(pdf);
  // The program name and version appear once per page, which ties the repeated page header to the
  // page count.
  EXPECT_EQ(testing::Occurrences(text, "Címtekercs v0.4"), pages);
  // Kiss0 and Kiss74 are the first and last records. Each must appear exactly once, so neither end
  // of the book is lost or doubled.
  EXPECT_EQ(testing::Occurrences(text, "Kiss0 Ödön"), 1);
  EXPECT_EQ(testing::Occurrences(text, "Kiss74 Ödön"), 1);
}

// Unreadable input or unwritable output gives status 1 with the storage error's message. Bad
// arguments give status 2 with a message that starts with "cimtekercs-cli print:".
TEST(PrintCli, ErrorsAndUsage) {
  testing::ScratchDir dir;
  const std::string book = dir.File("b.cir");
  testing::WriteBytes(book, testing::BookBytes({testing::Person("Kiss")}));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err_start;
  };
  const Case cases[] = {
      {{"print", dir.File("missing.cir"), "--pdf", dir.File("o.pdf")}, 1, "File not found.\n"},
      {{"print", book, "--pdf", dir.File("no/such/folder.pdf")}, 1, "File not found.\n"},
      {{"print", book, "--pdf", "/dev/full"}, 1, "Disk full.\n"},
      {{"print", book}, 2, "cimtekercs-cli print: print needs --pdf OUT.pdf\n"},
      {{"print", "--pdf", dir.File("o.pdf")}, 2, "cimtekercs-cli print: print takes exactly one"},
      {{"print", book, book, "--pdf", dir.File("o.pdf")}, 2, "cimtekercs-cli print: print takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status);
    // Only the start of stderr is compared, so text after the first words of a usage message can
    // change without breaking the case.
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start);
  }
  // A truncated book is not printed.
  testing::WriteBytes(book, testing::BookBytes({testing::Person("Kiss")}).substr(0, 500));
  // A book cut to 500 bytes fails to read with status 1. The folder check below shows that no
  // t.pdf is left behind.
  const auto truncated = RunCli({"print", book, "--pdf", dir.File("t.pdf")});
  EXPECT_EQ(truncated.status, 1);
  EXPECT_EQ(truncated.err, "Read beyond end of file.\n");
  for (const auto& name : testing::FolderEntries(dir.Path())) EXPECT_NE(name, "t.pdf");

  const auto help = RunCli({"print", "--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 only tests whether the help output starts with the usage line.
  EXPECT_EQ(help.out.rfind("usage: cimtekercs-cli print BOOK --pdf OUT.pdf\n", 0), 0u);
}

TEST(PrintCli, ItsLineOnAFullStandardOutputIsAFailureAndAnEmptyBookPrints) {
  testing::ScratchDir dir;
  const std::string book = dir.File("b.cir");
  testing::WriteBytes(book, testing::BookBytes({testing::Person("Kiss")}));
  // The full-stdout case runs only where /dev/full is writable, so the test still passes where
  // that device is missing.
  if (::access("/dev/full", W_OK) == 0) {
    // stdout_path points the child's standard output at /dev/full. Failing to write the summary
    // line then counts as a failure, with status 1.
    const auto full = RunCli({"print", book, "--pdf", dir.File("o.pdf")}, {.stdout_path = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Disk full.\n");
  }
  // The file a book whose last record was deleted leaves.
  testing::WriteBytes(book, "");
  const auto empty = RunCli({"print", book, "--pdf", dir.File("e.pdf")});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out.rfind("0 records on 1 page", 0), 0u) << empty.out;
  EXPECT_EQ(testing::PdfPageCount(dir.File("e.pdf")), 1);
}

}  // namespace
}  // namespace cimtekercs

namespace cimtekercs {
namespace {

// The output is refused with status 2 when it is the book itself or a symlink to it. The book's
// bytes are compared after each attempt.
TEST(PrintCli, NeverWritesOverTheBookAndKeepsAnOldPdfWhenItFails) {
  testing::ScratchDir dir;
  const std::string book = dir.File("b.cir");
  const std::string bytes = testing::BookBytes({testing::Person("Kiss"), testing::Person("Nagy")});
  testing::WriteBytes(book, bytes);
  std::filesystem::create_symlink(book, dir.File("link.pdf"));
  for (const std::string& out : {book, dir.File("link.pdf")}) {
    const auto refused = testing::RunCli({"print", book, "--pdf", out});
    EXPECT_EQ(refused.status, 2) << out;
    EXPECT_NE(refused.err.find("OUT.pdf is the book itself"), std::string::npos) << refused.err;
    EXPECT_TRUE(testing::ReadBytes(book) == bytes) << out;
  }

  // A print that cannot be written whole leaves the old PDF and nothing else behind.
  const std::string pdf = dir.File("old.pdf");
  testing::WriteBytes(pdf, "old pdf");
  // file_size_limit caps the child's files at 200 bytes, so the PDF cannot be written whole. A
  // signal of 0 shows the child was not killed but reported "Disk full." itself.
  const auto failed = testing::RunCli({"print", book, "--pdf", pdf}, {.file_size_limit = 200});
  EXPECT_EQ(failed.signal, 0);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "Disk full.\n");
  EXPECT_EQ(testing::ReadBytes(pdf), "old pdf");
  // The sorted listing holds only the three files made here, so no partial or temporary file is
  // left. old.pdf also keeps its old bytes.
  auto entries = testing::FolderEntries(dir.Path());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"b.cir", "link.pdf", "old.pdf"}));
}

// The book of the search tests: a quick search for "kov" finds records 1, 3 and 5.
std::string SearchBook(const testing::ScratchDir& dir) {
  // Five records whose surnames the search cases below tell apart: 1, 3 and 5 begin with "Kov",
  // and 2 and 4 do not.
  std::vector<TAdatlap> people;
  for (const auto& [vnev, knev] : std::vector<std::pair<std::string, std::string>>{
           {"Kovács", "Béla"}, {"Nagy", "Anna"}, {"Kovácsné", "Éva"}, {"Szabó", "Ödön"},
           {"Kovách", "Imre"}}) {
    people.push_back(testing::Person(ansitext::FromUtf8(vnev), ansitext::FromUtf8(knev)));
  }
  // people[2] is the third record, Kovácsné Éva, the only one the phone search must find.
  people[2].tel[0].Store("+36 1 234 5678");
  const std::string book = dir.File("b.cir");
  testing::WriteBytes(book, testing::BookBytes(people));
  return book;
}

// Each case appends search options to a print run. Exactly the listed names must appear, once each
// and in book order, with one "Tel:" per printed record.
TEST(PrintCli, WithASearchPrintsEachHitsRecordOnceInBookOrder) {
  testing::ScratchDir dir;
  const std::string book = SearchBook(dir);
  const std::vector<std::string> everyone = {"Kovács Béla", "Nagy Anna", "Kovácsné Éva",
                                             "Szabó Ödön", "Kovách Imre"};
  struct Case {
    std::vector<std::string> search;
    std::vector<std::string> printed;  // in this order, each once; the others not at all
  };
  const Case cases[] = {
      {{"--search", "kov"}, {"Kovács Béla", "Kovácsné Éva", "Kovách Imre"}},
      // Found backwards, "Kovácsné Éva" by two words: printed forwards, once.
      {{"--search", "kov éva", "--from", "last"}, {"Kovács Béla", "Kovácsné Éva", "Kovách Imre"}},
      {{"--search", "KOV", "--case-sensitive"}, {}},
      {{"--search", "06 1 234", "--fields", "tel", "--phone"}, {"Kovácsné Éva"}},
      {{"--search", "nagy szabó", "--from", "current", "--position", "3"}, {"Szabó Ödön"}},
      {{"--vnev", "kov", "--knev", "i"}, {"Kovách Imre"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search[1]);
    const std::string pdf = dir.File("hits.pdf");
    // The PDF is reset to a marker before every case, so a nothing-found case can show that the
    // old file stayed. An earlier case's PDF also cannot pass for this one's.
    testing::WriteBytes(pdf, "old pdf");
    std::vector<std::string> args = {"print", book, "--pdf", pdf};
    args.insert(args.end(), c.search.begin(), c.search.end());
    const auto result = RunCli(args);
    if (c.printed.empty()) {
      // As grep: nothing found is 1, and the old PDF stays.
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "Nem találtam a keresési feltételeknek megfelelő adatlapot !\n");
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(testing::ReadBytes(pdf), "old pdf");
      continue;
    }
    ASSERT_EQ(result.status, 0) << result.err;
    const std::size_t n = c.printed.size();
    // The expected summary uses "record" only for a single hit. Three records or fewer fit on one
    // page.
    EXPECT_EQ(result.out, std::to_string(n) + (n == 1 ? " record" : " records") + " on 1 page\n");
    const std::string text = testing::PdfText(pdf);
    // after holds the position of the previous name found. Each next name must lie at or after it,
    // so the printed order follows the book order.
    std::size_t after = 0;
    for (const std::string& name : everyone) {
      const bool wanted = std::find(c.printed.begin(), c.printed.end(), name) != c.printed.end();
      EXPECT_EQ(testing::Occurrences(text, name), wanted ? 1 : 0) << name;
    }
    for (const std::string& name : c.printed) {
      const std::size_t at = text.find(name);
      EXPECT_TRUE(at != std::string::npos && at >= after) << name << " out of book order";
      if (at != std::string::npos) after = at;
    }
    // Every printed record block has one "Tel:" label, so its count equals the number of records
    // printed.
    EXPECT_EQ(testing::Occurrences(text, "Tel:"), static_cast<int>(n));
  }
}

// The group "KLUB" picks the cards filed under "Klub" and "klub" but not "Klubtagok". Whole
// category names are matched regardless of case.
TEST(PrintCli, WithAGroupPrintsOnlyItsMembers) {
  testing::ScratchDir dir;
  const std::string book = dir.File("b.vcf");
  testing::WriteBytes(
      book,
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nCATEGORIES:Család,Klub\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nCATEGORIES:Klubtagok\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Éva;;;\r\nCATEGORIES:klub\r\nEND:VCARD\r\n");
  const std::string pdf = dir.File("klub.pdf");
  const auto printed = RunCli({"print", book, "--pdf", pdf, "--group", "KLUB"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const std::string text = testing::PdfText(pdf);
  EXPECT_EQ(testing::Occurrences(text, "Kiss Anna"), 1) << text;
  EXPECT_EQ(testing::Occurrences(text, "Tóth Éva"), 1) << text;
  EXPECT_EQ(testing::Occurrences(text, "Nagy"), 0) << text;
  const std::string nobody = dir.File("senki.pdf");
  // A group with no members gives status 1, and no PDF is created.
  EXPECT_EQ(RunCli({"print", book, "--pdf", nobody, "--group", "Senki"}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(nobody));
}

// A vCard book prints the whole texts its cards keep (an e-mail address of 100 characters, a
// telephone number longer than the record's), also when only some records are printed.
TEST(PrintCli, AVCardBookPrintsItsWholeTexts) {
  testing::ScratchDir dir;
  const std::string book = dir.File("b.vcf");
  // "anna.kiss-" is 10 characters, then 79 x's, then "@example.hu" with 11: 10 + 79 + 11 = 100,
  // which the next line asserts.
  const std::string email = "anna.kiss-" + std::string(79, 'x') + "@example.hu";
  ASSERT_EQ(email.size(), 100u);
  testing::WriteBytes(book, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nEMAIL:" + email +
                                "\r\nTEL:+36 1 234 5678 / 123\r\nURL:www.pelda.hu\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nEND:VCARD\r\n");
  // Runs once printing every card and once with --vnev kiss, so the whole texts also survive when
  // only some records are printed.
  for (const std::vector<std::string>& chosen :
       {std::vector<std::string>{}, std::vector<std::string>{"--vnev", "kiss"}}) {
    SCOPED_TRACE(chosen.size());
    const std::string pdf = dir.File("b.pdf");
    std::vector<std::string> args = {"print", book, "--pdf", pdf};
    args.insert(args.end(), chosen.begin(), chosen.end());
    const auto printed = RunCli(args);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string text = testing::PdfText(pdf);
    EXPECT_EQ(testing::Occurrences(text, email), 1) << text;
    EXPECT_EQ(testing::Occurrences(text, "Tel: +36 1 234 5678 / 123"), 1) << text;
    EXPECT_EQ(testing::Occurrences(text, "WEB: www.pelda.hu"), 1) << text;
    // Nagy Béla is printed only in the run without a filter.
    EXPECT_EQ(testing::Occurrences(text, "Nagy Béla"), chosen.empty() ? 1 : 0) << text;
  }
}

// Bad search usage gives status 2 and leaves no o.pdf. With a search, a missing or truncated book
// and an unwritable output are also status 2, unlike plain print, where they are 1.
TEST(PrintCli, WithASearchBadUsageAndAnUnreadableBookAreStatusTwo) {
  testing::ScratchDir dir;
  const std::string book = SearchBook(dir);
  const std::string pdf = dir.File("o.pdf");
  struct Case {
    std::vector<std::string> extra;
    std::string err_start;
  };
  const Case cases[] = {
      {{"--fields", "tel"}, "cimtekercs-cli print: --fields needs --search TEXT or an entry"},
      {{"--phone"}, "cimtekercs-cli print: --phone needs --search TEXT or an entry"},
      {{"--search", "kov", "--vnev", "kov"}, "cimtekercs-cli print: --search and the detailed"},
      {{"--vnev", "kov", "--fields", "vnev"}, "cimtekercs-cli print: --fields goes with --search"},
      {{"--search", ""}, "cimtekercs-cli print: --search TEXT is empty"},
      {{"--vnev", ""}, "cimtekercs-cli print: give at least one non-empty entry"},
      {{"--search", "kov", "--fields", "nev"}, "cimtekercs-cli print: --fields: unknown field"},
      {{"--search", "kov", "--from", "middle"}, "cimtekercs-cli print: --from takes first"},
      {{"--search", "kov", "--names"}, "cimtekercs-cli print: unknown option --names"},
      {{"--search"}, "cimtekercs-cli print: --search needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err_start);
    std::vector<std::string> args = {"print", book, "--pdf", pdf};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start);
  }
  // None of the rejected runs may create the output file.
  for (const auto& name : testing::FolderEntries(dir.Path())) EXPECT_NE(name, "o.pdf");

  const auto missing = RunCli({"print", dir.File("missing.cir"), "--pdf", pdf, "--search", "kov"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "File not found.\n");
  // The book is cut to its first 1000 bytes, so reading it fails partway.
  testing::WriteBytes(book, testing::ReadBytes(book).substr(0, 1000));
  const auto truncated = RunCli({"print", book, "--pdf", pdf, "--search", "kov"});
  EXPECT_EQ(truncated.status, 2);
  EXPECT_EQ(truncated.err, "Read beyond end of file.\n");
  // SearchBook writes the full book again, undoing the cut, so only the output to /dev/full can
  // fail here.
  const auto unwritable = RunCli({"print", SearchBook(dir), "--pdf", "/dev/full", "--search", "kov"});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(unwritable.err, "Disk full.\n");
}

}  // namespace
}  // namespace cimtekercs
