/*
 * Runs the cimtekercs-cli program through RunCli and checks its exit status, standard output and
 * standard error for dump, add, bad usage and every command on a zero-byte book. Books are built
 * in memory with Person and BookBytes, written into a scratch folder and read back byte for byte.
 * Records are 896 bytes each and are copied into TAdatlap to inspect single fields. Every refusal
 * is checked to leave the book's bytes as they were.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

// JSON for a list of ten empty slots, as tel and web print when nothing is stored.
const char* const kEmptySlots10 = R"(["","","","","","","","","",""])";

TEST(CliDump, PrintsEveryRecordAsJson) {
  ScratchDir dir;
  // The quote in the surname must come out escaped, and the stored accented bytes as the UTF-8
  // letters seen in the expected line.
  TAdatlap r = Person("Kov\xE1" "cs \"B\"", "\xC1rp\xE1" "d");
  // tartalek is not among dump's fields, so this text must not appear.
  r.tartalek.Store("never shown");
  // The empty first slot is kept: the number lands in the second position of tel.
  StoreSlotList(r.tel, {"", "06 1 234"});
  // The last web slot, with a backslash that JSON doubles.
  r.web[9].Store("w\\10");
  // A damaged length byte is read within its field.
  r.irsz.Store("1234");
  // A length of 200 goes past the field's end; dump still prints only the four stored digits.
  r.irsz.length = 200;
  WriteBytes(dir.File("b.cir"), BookBytes({r, Person("")}));

  const auto result = RunCli({"dump", dir.File("b.cir")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::string first =
      std::string(R"({"vnev":"Kovács \"B\"","knev":"Árpád","enev":"","orszag":"","varos":"",)") +
      R"("irsz":"1234","utca":"","hazsz":"","tel":["","06 1 234","","","","","","","",""],)" +
      R"("email":["","","","",""],"web":["","","","","","","","","","w\\10"]})";
  const std::string second =
      std::string(R"({"vnev":"","knev":"","enev":"","orszag":"","varos":"","irsz":"","utca":"",)") +
      R"("hazsz":"","tel":)" + kEmptySlots10 + R"(,"email":["","","","",""],"web":)" + kEmptySlots10 + "}";
  // One JSON object per record, each on its own line, with the fields always in the same order.
  EXPECT_EQ(result.out, first + "\n" + second + "\n");
}

TEST(CliDump, ReportsErrorsAfterWhatWasRead) {
  ScratchDir dir;
  // One whole record followed by seven stray bytes.
  WriteBytes(dir.File("short.cir"), BookBytes({Person("Kiss")}) + "partial");
  const auto partial = RunCli({"dump", dir.File("short.cir")});
  EXPECT_EQ(partial.status, 1);
  EXPECT_NE(partial.out.find(R"({"vnev":"Kiss")"), std::string::npos);
  // The whole record is printed before the error is reported, and nothing more: exactly one line.
  EXPECT_EQ(std::count(partial.out.begin(), partial.out.end(), '\n'), 1);
  EXPECT_EQ(partial.err, "Read beyond end of file.\n");

  const auto missing = RunCli({"dump", dir.File("none.cir")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "File not found.\n");

  const auto folder = RunCli({"dump", dir.Path()});
  // A folder given as the book is reported as an invalid filename.
  EXPECT_EQ(folder.err, "Invalid filename.\n");
}

TEST(CliAdd, AppendsCommittedRecords) {
  ScratchDir dir;
  const std::string book = dir.File("new.cir");
  // With --cut, 12345 is stored as 1234; repeated --tel options fill the phone slots in order.
  auto result = RunCli({"add", book, "--vnev", "Kovács", "--knev", "Éva", "--irsz", "12345",
                        "--tel", "1", "--tel", "2", "--email", "e@x.hu", "--web", "árvíztűrő.hu",
                        "--cut"});
  ASSERT_EQ(result.status, 0) << result.err;
  // --name=value works the same as the option and its value as two arguments.
  result = RunCli({"add", book, "--vnev=Nagy"});
  ASSERT_EQ(result.status, 0) << result.err;

  const std::string bytes = ReadBytes(book);
  // Each record takes 896 bytes, so two adds make the file 1792 bytes long.
  ASSERT_EQ(bytes.size(), 2 * 896u);
  TAdatlap first, second;
  std::memcpy(&first, bytes.data(), 896);
  std::memcpy(&second, bytes.data() + 896, 896);
  EXPECT_EQ(first.vnev.Text(), "Kov\xE1" "cs");
  EXPECT_EQ(first.knev.Text(), "\xC9va");
  EXPECT_EQ(first.irsz.Text(), "1234");
  EXPECT_EQ(first.Tel(2), "2");
  EXPECT_EQ(first.Web(1), "\xE1rv\xEDzt\xFBr\xF4.hu");
  EXPECT_EQ(second.vnev.Text(), "Nagy");
  EXPECT_EQ(second.NextLink(), 0u);
  // The second record was appended, the first was not rewritten.
  EXPECT_EQ(first.NextLink(), 0u);
}

TEST(CliAdd, RefusesAValueLongerThanItsFieldUnlessToldToCut) {
  ScratchDir dir;
  const std::string book = dir.File("book.cir");
  const std::string before = BookBytes({Person("Kiss")});
  WriteBytes(book, before);
  struct Case {
    std::vector<std::string> args;
    std::string named;  // the field and its capacity in the message
  };
  // Each refusal names the option, the value in quotes and the field's capacity; in the last case
  // the first phone fits but the second refuses the whole add.
  const Case refused[] = {
      {{"--email", "anna.szabo.kovacs@example.hu"}, "--email \"anna.szabo.kovacs@example.hu\""},
      {{"--vnev", "Kiss", "--hazsz", "12/b"}, "--hazsz \"12/b\" is longer than its field (at most 3"},
      {{"--irsz", "90211"}, "(at most 4 characters)"},
      {{"--tel", "1", "--tel", "+36 52 123 45606"}, "--tel \"+36 52 123 45606\""},
  };
  for (const Case& c : refused) {
    std::vector<std::string> args = {"add", book};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 1) << c.named;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    // Compared as bytes: a refused add writes nothing at all.
    EXPECT_TRUE(ReadBytes(book) == before) << "nothing is added: " << c.named;
  }

  // Whole values of accented letters fit: capacity counts stored characters, not UTF-8 bytes.
  ASSERT_EQ(RunCli({"add", book, "--hazsz", "1ő", "--irsz", "Győr"}).status, 0);
  // --cut keeps the first twenty characters of the email.
  ASSERT_EQ(RunCli({"add", book, "--email", "anna.szabo.kovacs@example.hu", "--cut"}).status, 0);
  const std::string bytes = ReadBytes(book);
  ASSERT_EQ(bytes.size(), 3 * 896u);
  TAdatlap fits, cut;
  std::memcpy(&fits, bytes.data() + 896, 896);
  std::memcpy(&cut, bytes.data() + 2 * 896, 896);
  // fits is the second record, the first one added here; the two characters of its house number
  // fit a three-character field.
  EXPECT_EQ(fits.hazsz.Text(), "1\xF4");
  EXPECT_EQ(fits.irsz.Text(), "Gy\xF4r");
  EXPECT_EQ(cut.Email(1), "anna.szabo.kovacs@ex");
}

TEST(CliAdd, NeverWritesToABookThatIsNotWhole) {
  ScratchDir dir;
  const std::string book = dir.File("damaged.cir");
  const std::string bytes = BookBytes({Person("Kiss")}) + "partial";
  WriteBytes(book, bytes);
  // add reads the book before writing and refuses one that is not whole records, reporting the
  // read error.
  const auto result = RunCli({"add", book, "--vnev", "Nagy"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Read beyond end of file.\n");
  EXPECT_TRUE(ReadBytes(book) == bytes);

  WriteBytes(dir.File("one-byte.cir"), "x");
  // Even a single byte, shorter than one record, is refused and left as it was.
  EXPECT_EQ(RunCli({"add", dir.File("one-byte.cir"), "--vnev", "x"}).status, 1);
  EXPECT_EQ(ReadBytes(dir.File("one-byte.cir")), "x");
}

// A book whose last record was deleted is a file of no bytes: every command takes it as a book
// without records.
TEST(CliEmptyBook, EveryCommandTakesAZeroByteBook) {
  ScratchDir dir;
  const std::string book = dir.File("e.cir");
  // The zero-byte book is made by adding one record and then deleting it.
  ASSERT_EQ(RunCli({"add", book, "--vnev", "A"}).status, 0);
  ASSERT_EQ(RunCli({"delete", book, "1"}).status, 0);
  ASSERT_EQ(ReadBytes(book), "");

  const std::string kNotFound = "Nem találtam a keresési feltételeknek megfelelő adatlapot !\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  // dump, export and sort succeed with no output; search and detailed print the not-found message
  // and exit 1; edit names the count the book holds.
  const Case cases[] = {
      {{"dump", book}, 0, "", ""},
      {{"search", book, "A"}, 1, "", kNotFound},
      {{"detailed", book, "--vnev", "A"}, 1, "", kNotFound},
      {{"export", book, "--vcard"}, 0, "", ""},
      {{"sort", book}, 0, "", ""},
      {{"edit", book, "1", "--vnev", "B"}, 1, "",
       "cimtekercs-cli edit: the book has no record 1 (it holds 0)\n"},
  };
  for (const Case& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[0] << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.args[0];
    EXPECT_EQ(result.err, c.err) << c.args[0];
  }
  EXPECT_EQ(ReadBytes(book), "");

  const auto added = RunCli({"add", book, "--vnev", "B"});
  EXPECT_EQ(added.status, 0) << added.err;
  // An add to the zero-byte book makes it exactly one record long.
  ASSERT_EQ(ReadBytes(book).size(), kRecordSize);
  EXPECT_NE(RunCli({"dump", book}).out.find(R"("vnev":"B")"), std::string::npos);
}

TEST(Cli, BadUsageExitsTwo) {
  // No command, an unknown command, a missing or extra book, an unknown option, and an option
  // without its value.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"dump"},
      {"dump", "a.cir", "b.cir"},
      {"add", "a.cir", "--colour", "red"},
      {"add", "a.cir", "--vnev"},
  };
  for (const auto& args : cases) {
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(result.err.empty());
  }
  // --help is not an error: it prints the usage on standard output and exits 0.
  const auto help = RunCli({"add", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: cimtekercs-cli add BOOK"), std::string::npos);
}

}  // namespace
}  // namespace cimtekercs
