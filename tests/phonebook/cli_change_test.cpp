// cimtekercs-cli edit, delete and sort.
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Splits raw book bytes into whole records; the division drops any trailing partial record.
std::vector<TAdatlap> Records(const std::string& bytes) {
  std::vector<TAdatlap> records(bytes.size() / sizeof(TAdatlap));
  std::memcpy(records.data(), bytes.data(), records.size() * sizeof(TAdatlap));
  return records;
}

class CliChangeTest : public ::testing::Test {
 protected:
  // Every test starts from four records, the first with two phone numbers and a city, so an edit
  // can show which fields it leaves alone.
  void SetUp() override {
    TAdatlap first = Person(
        "Kov\xE1"
        "csn\xE9",
        "Anna");
    StoreSlotList(first.tel, {"111", "222"});
    first.varos.Store("Gy\xF4r");
    WriteBytes(path, BookBytes({first, Person("Nagy"), Person("Szab\xF3"), Person("T\xF3th")}));
  }
  ScratchDir dir;
  // Initialised after dir, since members are built in declaration order.
  std::string path = dir.File("b.cir");
};

TEST_F(CliChangeTest, EditChangesOnlyTheGivenFieldsAndLeavesNoOldBytes) {
  // Record numbers on the command line are 1-based.
  const auto result = RunCli({"edit", path, "1", "--vnev", "Kiss", "--tel", "333"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto records = Records(ReadBytes(path));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].vnev.Text(), "Kiss");
  EXPECT_EQ(records[0].knev.Text(), "Anna");
  EXPECT_EQ(records[0].varos.Text(), "Gy\xF4r");
  EXPECT_EQ(records[0].Tel(1), "333");
  EXPECT_EQ(records[0].Tel(2), "");  // a given list replaces the whole list
  // The tail of the old, longer surname must not linger in the field's bytes after the shorter one
  // is stored.
  EXPECT_EQ(ReadBytes(path).find("sn\xE9"), std::string::npos);
  EXPECT_EQ(records[1].vnev.Text(), "Nagy");

  const auto dump = RunCli({"dump", path});
  // dump's first line starts with the edited record's two names, in field order.
  EXPECT_EQ(dump.out.substr(0, dump.out.find('\n')).find(R"({"vnev":"Kiss","knev":"Anna")"), 0u);
}

TEST_F(CliChangeTest, EditRefusesWhatItCannotDoAndWritesNothing) {
  const std::string before = ReadBytes(path);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 1 for a record or file that does not exist; 2 for number 0, a number that is not
  // numeric, no fields, a postcode too long without --cut, and an unknown option.
  const Case cases[] = {
      {{"edit", path, "5", "--vnev", "X"}, 1},
      {{"edit", dir.File("none.cir"), "1", "--vnev", "X"}, 1},
      {{"edit", path, "0", "--vnev", "X"}, 2},
      {{"edit", path, "x", "--vnev", "X"}, 2},
      {{"edit", path}, 2},
      {{"edit", path, "1", "--irsz", "12345"}, 2},
      {{"edit", path, "1", "--nev", "X"}, 2},
  };
  for (const Case& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[2] << ' ' << result.err;
    EXPECT_NE(result.err, "");
    EXPECT_EQ(ReadBytes(path), before);
  }
  const auto cut = RunCli({"edit", path, "2", "--irsz", "12345", "--cut"});
  EXPECT_EQ(cut.status, 0) << cut.err;
  // With --cut the five-digit postcode is cut to the field's four characters.
  EXPECT_EQ(Records(ReadBytes(path))[1].irsz.Text(), "1234");
}

TEST_F(CliChangeTest, DeleteTakesNumbersOfTheBookAsItWas) {
  const std::string before = ReadBytes(path);
  EXPECT_EQ(RunCli({"delete", path, "5"}).status, 1);
  // A single bad number refuses the whole delete, even though record 1 exists.
  EXPECT_EQ(RunCli({"delete", path, "1", "0"}).status, 2);
  EXPECT_EQ(RunCli({"delete", path}).status, 2);
  EXPECT_EQ(ReadBytes(path), before);

  // Numbers refer to the book as it was before any deletion, and a repeated number is harmless: 3
  // and 1 remove the third and first records, leaving the second and fourth.
  const auto result = RunCli({"delete", path, "3", "1", "3"});
  EXPECT_EQ(result.status, 0) << result.err;
  const auto records = Records(ReadBytes(path));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].vnev.Text(), "Nagy");
  EXPECT_EQ(records[1].vnev.Text(), "T\xF3th");
  // Anna was in the deleted first record; its bytes must not remain anywhere in the file.
  EXPECT_EQ(ReadBytes(path).find("Anna"), std::string::npos);

  EXPECT_EQ(RunCli({"delete", path, "1", "2"}).status, 0);
  // Deleting every record leaves a file of zero bytes rather than removing it.
  EXPECT_EQ(ReadBytes(path).size(), 0u);
}

// The inode shows whether the path still names the same file; a book written anew through another
// file gets a new one.
ino_t Inode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_ino;
}

TEST_F(CliChangeTest, SortOrdersByNameKeepsEqualNamesInOrderAndLeavesASortedBookAlone) {
  // The two Nagy records with this given name differ only in their first phone, 1 and 2, so their
  // order afterwards shows that equal names keep their order; Nagy with the given name Ede sorts
  // before both.
  TAdatlap first_nagy = Person("Nagy", "\xC9va");
  first_nagy.tel[0].Store("1");
  TAdatlap second_nagy = first_nagy;
  second_nagy.tel[0].Store("2");
  WriteBytes(path, BookBytes({Person("Zsolt"), first_nagy, Person("Csiga"), Person("\xD4ri"),
                              second_nagy, Person("Cukor"), Person("Nagy", "Ede")}));
  const auto result = RunCli({"sort", path});
  EXPECT_EQ(result.status, 0) << result.err;
  // A successful sort prints nothing.
  EXPECT_EQ(result.out + result.err, "");
  std::vector<std::string> names;
  for (const TAdatlap& r : Records(ReadBytes(path))) names.push_back(r.vnev.Text() + std::string(r.Tel(1)));
  EXPECT_EQ(names, (std::vector<std::string>{"Cukor", "Csiga", "Nagy", "Nagy1", "Nagy2",
                                             "\xD4ri", "Zsolt"}));
  // No other file is left beside the book.
  EXPECT_EQ(testing::FolderEntries(dir.Path()), std::vector<std::string>{"b.cir"});

  const ino_t sorted = Inode(path);
  EXPECT_EQ(RunCli({"sort", path}).status, 0);
  EXPECT_EQ(Inode(path), sorted) << "a sorted book was written again";
}

TEST_F(CliChangeTest, SortRefusesWhatItCannotDoAndWritesNothing) {
  const std::string before = ReadBytes(path);
  // Status 1 for a missing book; 2 for no book, two books or an option sort does not take.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"sort", dir.File("none.cir")}, 1},
      {{"sort"}, 2},
      {{"sort", path, path}, 2},
      {{"sort", path, "--names"}, 2},
  };
  for (const auto& [args, status] : cases) {
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, status) << args.size() << ' ' << result.err;
    EXPECT_NE(result.err, "");
  }
  EXPECT_EQ(ReadBytes(path), before);
  // A book that is not whole records is not sorted.
  WriteBytes(path, before + "x");
  // One stray byte makes the book not a whole number of records, so sort exits 1 and leaves the
  // file as it was.
  EXPECT_EQ(RunCli({"sort", path}).status, 1);
  EXPECT_EQ(ReadBytes(path), before + "x");
}

}  // namespace
}  // namespace cimtekercs
