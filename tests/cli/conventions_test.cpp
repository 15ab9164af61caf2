// The conventions a command-line user expects of cimtekercs-cli: --version, "-" for standard input
// and output, a command list whose summaries stand in one column, an error for a book that is not
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kTwoCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nFN:Anna Kovács\r\nTEL:+36 1 111\r\n"
    "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Szabó;Péter;;;\r\nFN:Péter Szabó\r\n"
    "END:VCARD\r\n";

TEST(CliConventions, VersionIsPrintedAndExitsZero) {
  const auto result = RunCli({"--version"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "cimtekercs-cli " CIMTEKERCS_PROJECT_VERSION "\n");
  EXPECT_EQ(result.err, "");
}

TEST(CliConventions, CommandSummariesStandInOneColumn) {
  const auto result = RunCli({"--help"});
  ASSERT_EQ(result.status, 0);
  std::istringstream lines(result.out);
  std::string line;
  std::vector<std::string> commands;
  std::size_t column = 0;
  bool in_list = false;
  while (std::getline(lines, line)) {
    if (line == "commands:") {
      in_list = true;
      continue;
    }
    if (!in_list) continue;
    if (line.empty()) break;
    // "  name<at least two spaces>summary", the summary at the same column on every line.
    ASSERT_EQ(line.rfind("  ", 0), 0u) << line;
    const std::size_t name_end = line.find(' ', 2);
    ASSERT_NE(name_end, std::string::npos) << line;
    const std::size_t summary = line.find_first_not_of(' ', name_end);
    EXPECT_GE(summary, name_end + 2) << line;
    if (column == 0) column = summary;
    EXPECT_EQ(summary, column) << line;
    commands.push_back(line.substr(2, name_end - 2));
  }
  for (const char* name : {"duplicates", "birthdays", "versions", "import", "export"}) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), name), commands.end()) << name;
  }
}

TEST(CliConventions, DashIsStandardInputForImportAndStandardOutputForExport) {
  ScratchDir dir;
  const std::string cards = dir.File("in.vcf");
  WriteBytes(cards, kTwoCards);
  const std::string book = dir.File("book.cir");
  const auto cwd = std::filesystem::current_path();
  // Run from the scratch folder, where a file named "-" would be looked for or made.
  std::filesystem::current_path(dir.Path());
  const int imported = std::system("'" CIMTEKERCS_CLI "' import book.cir - <in.vcf 2>err");
  EXPECT_EQ(imported, 0) << ReadBytes(dir.File("err"));
  EXPECT_NE(ReadBytes(dir.File("err")).find("2 adatlap felvéve"), std::string::npos)
      << ReadBytes(dir.File("err"));

  const auto exported = RunCli({"export", book, "--vcard", "-"});
  const auto to_file = RunCli({"export", book, "--vcard", "out.vcf"});
  std::filesystem::current_path(cwd);
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("-")));
  EXPECT_NE(exported.out.find("Kovács"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("Szabó"), std::string::npos) << exported.out;
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(exported.out, ReadBytes(dir.File("out.vcf")));
}

TEST(CliConventions, VersionsOfABookThatIsNotThereIsAnError) {
  ScratchDir dir;
  const auto missing = RunCli({"versions", dir.File("nincs.cir")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, dir.File("nincs.cir") + ": File not found.\n");

  // A book that is there but was never replaced has none, which is no error.
  const std::string book = dir.File("uj.cir");
  ASSERT_EQ(RunCli({"add", book, "--vnev", "Nagy"}).status, 0);
  const auto none = RunCli({"versions", book});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.err, book + ": nincs korábbi változata.\n");

  // A deleted book still lists the versions it left behind, to be restored.
  ASSERT_EQ(RunCli({"add", book, "--vnev", "Kiss"}).status, 0);
  ASSERT_EQ(RunCli({"sort", book}).status, 0) << "a full save keeps a version";
  std::filesystem::remove(book);
  const auto deleted = RunCli({"versions", book});
  EXPECT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_EQ(deleted.out.rfind("1\t", 0), 0u) << deleted.out;
}

}  // namespace
}  // namespace cimtekercs
