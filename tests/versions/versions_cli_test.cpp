// cimtekercs-cli and previous versions: which commands keep one, versions, restore.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "tests/phonebook/test_support.h"
#include "tests/versions/versions_support.h"
#include "versions/versionstore.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::VersionsHome;
using testing::WriteBytes;

class VersionsCliTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  VersionsHome home{dir.File("data")};
  std::string book = dir.File("konyv.cir");
  // Three records out of order, so sort, delete, edit and import each write different bytes.
  const std::string unsorted = BookBytes({Person("Nagy"), Person("Cukor"), Person("Alma")});
};

TEST_F(VersionsCliTest, CommandsThatSaveWholeKeepAVersionAndAddKeepsNone) {
  WriteBytes(dir.File("one.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Pál;;;\r\nEND:VCARD\r\n");
  struct Case {
    std::vector<std::string> args;
    std::size_t versions;
  };
  // Whole-file writers keep one version. An append keeps none, and so does an edit of record 9 in
  // a three-record book, which is refused before anything is written.
  const Case cases[] = {
      {{"edit", book, "1", "--vnev", "Kiss"}, 1},
      {{"delete", book, "2"}, 1},
      {{"sort", book}, 1},
      {{"import", book, dir.File("one.vcf")}, 1},
      {{"add", book, "--vnev", "Kiss"}, 0},
      {{"edit", book, "9", "--vnev", "Kiss"}, 0},  // refused: nothing written
  };
  for (const Case& c : cases) {
    // Cleared so each case counts only its own versions.
    for (const auto& v : versions::ListVersions(book)) ::unlink(v.path.c_str());
    WriteBytes(book, unsorted);
    const auto result = RunCli(c.args);
    const auto kept = versions::ListVersions(book);
    ASSERT_EQ(kept.size(), c.versions) << c.args[0] << ' ' << result.err;
    if (c.versions > 0) {
      EXPECT_EQ(result.status, 0) << c.args[0] << ' ' << result.err;
      EXPECT_EQ(ReadBytes(kept[0].path), unsorted) << c.args[0];
      EXPECT_NE(ReadBytes(book), unsorted) << c.args[0];
    }
  }
}

TEST_F(VersionsCliTest, VersionsListsNumbersTimesRecordsAndSizes) {
  // A book that is there but was never replaced has none: said, and no error.
  WriteBytes(book, unsorted);
  const auto none = RunCli({"versions", book});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  // The message goes to stderr and the exit status is still 0.
  EXPECT_EQ(none.err, book + ": nincs korábbi változata.\n");

  // The delete leaves two records and keeps a version of three; the sort then keeps a version of
  // those two. So number 1, the newest, lists 2 records and number 2 lists 3.
  ASSERT_EQ(RunCli({"delete", book, "1"}).status, 0);
  ASSERT_EQ(RunCli({"sort", book}).status, 0);
  const auto kept = versions::ListVersions(book);
  ASSERT_EQ(kept.size(), 2u);

  const auto text = RunCli({"versions", book});
  EXPECT_EQ(text.status, 0) << text.err;
  const std::string size2 = std::to_string(2 * kRecordSize);
  const std::string size3 = std::to_string(3 * kRecordSize);
  // number, local time, records, bytes
  const std::string time = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)";
  EXPECT_TRUE(std::regex_match(text.out, std::regex("1\t" + time + "\t2\t" + size2 + "\n2\t" +
                                                    time + "\t3\t" + size3 + "\n")))
      << text.out;

  const auto json = RunCli({"versions", book, "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  const std::string iso = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)";
  EXPECT_TRUE(std::regex_match(
      json.out, std::regex("\\{\"number\":1,\"time\":\"" + iso +
                           "\",\"records\":2,\"size\":" + size2 + ",\"path\":\"" + kept[0].path +
                           "\"\\}\n" + "\\{\"number\":2,.*\"records\":3,.*\n")))
      << json.out;
  // Without a book argument the command exits with status 2.
  EXPECT_EQ(RunCli({"versions"}).status, 2);
}

TEST_F(VersionsCliTest, RestoreWritesAVersionToAFileOrBackKeepingWhatItReplaces) {
  WriteBytes(book, unsorted);
  ASSERT_EQ(RunCli({"sort", book}).status, 0);
  const std::string sorted = ReadBytes(book);
  ASSERT_NE(sorted, unsorted);

  const auto out = RunCli({"restore", book, "1", dir.File("out.cir")});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(ReadBytes(dir.File("out.cir")), unsorted);
  EXPECT_EQ(ReadBytes(book), sorted);
  // out.cir did not exist before, so writing it replaced nothing and keeps no version.
  EXPECT_TRUE(versions::ListVersions(dir.File("out.cir")).empty()) << "a new file replaces none";

  // Restoring back must keep these bits on the book it writes over.
  ASSERT_EQ(::chmod(book.c_str(), 0640), 0);
  const auto back = RunCli({"restore", book, "1"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadBytes(book), unsorted);
  struct stat st {};
  ASSERT_EQ(::stat(book.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The sorted book it replaced is now the newest version: restoring that undoes the restore.
  const auto kept = versions::ListVersions(book);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(ReadBytes(kept[0].path), sorted);
  EXPECT_EQ(RunCli({"restore", book, "1"}).status, 0);
  EXPECT_EQ(ReadBytes(book), sorted);

  struct Refused {
    std::vector<std::string> args;
    int status;
  };
  // Version 9 does not exist and exits with 1. A version of 0, a missing number and extra
  // arguments exit with 2. In every case the book stays sorted.
  for (const Refused& r :
       {Refused{{"restore", book, "9"}, 1}, Refused{{"restore", book, "0"}, 2},
        Refused{{"restore", book}, 2}, Refused{{"restore", book, "1", "a", "b"}, 2}}) {
    const auto result = RunCli(r.args);
    EXPECT_EQ(result.status, r.status) << r.args.size() << ' ' << result.err;
    EXPECT_EQ(ReadBytes(book), sorted);
  }
}

// A vCard book's versions are vCard files: counted by their cards, restored byte for byte with
// every property they hold.
TEST_F(VersionsCliTest, AVCardBooksVersionIsCountedByCardsAndRestoredWhole) {
  const std::string vcf = dir.File("telefon.vcf");
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:1\r\nN:Nagy;Anna;;;\r\nFN:Nagy Anna\r\n"
      "NOTE:hosszú megjegyzés\r\nX-KEDVENC:igen\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:2\r\nN:Cukor;Béla;;;\r\nFN:Cukor Béla\r\n"
      "END:VCARD\r\n";
  WriteBytes(vcf, cards);
  // Two cards become one. The version keeps both, which is why the listing shows 2.
  ASSERT_EQ(RunCli({"delete", vcf, "1"}).status, 0);
  ASSERT_NE(ReadBytes(vcf), cards);

  const auto listed = RunCli({"versions", vcf});
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(std::regex_search(listed.out, std::regex("^1\t[^\t]+\t2\t")))
      << listed.out;

  const auto back = RunCli({"restore", vcf, "1"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadBytes(vcf), cards);
  // The property the program has no field for survives the restore.
  EXPECT_NE(RunCli({"dump", vcf}).out.find("X-KEDVENC"), std::string::npos);
}

}  // namespace
}  // namespace cimtekercs
