// A group's members on the command line: detailed --group and --note, export --group.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

// Three vCards. The first belongs to two groups and has a note, the second belongs only to a group
// whose name merely begins with "Klub", and the third spells its group in lower case.
const std::string kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\nCATEGORIES:Család,Klub\r\n"
    "NOTE:Győri horgász\r\nX-SAJAT:megmarad\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nFN:Nagy Béla\r\nCATEGORIES:Klubtagok\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Éva;;;\r\nFN:Tóth Éva\r\nCATEGORIES:család\r\n"
    "END:VCARD\r\n";

// True when stat succeeds on the path.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A group matches regardless of case and accents but must be the whole name: "csalad" finds cards
// 1 and 3, while "Klu" finds nothing and exits with 1. Each row gives the record number, the
// letters of the matched criteria and the matched value.
TEST(CliGroups, DetailedFindsAGroupsMembersAndNotes) {
  ScratchDir dir;
  const std::string book = dir.File("b.vcf");
  WriteBytes(book, kCards);
  const auto members = RunCli({"detailed", book, "--group", "csalad"});
  ASSERT_EQ(members.status, 0) << members.err;
  // The value is the group that matched, as each card spells it; --names adds whose.
  EXPECT_EQ(members.out, "1\tC\tCsalád\n3\tC\tcsalád\n");
  const auto named = RunCli({"detailed", book, "--group", "csalad", "--names"});
  EXPECT_EQ(named.out, "1\tC\tCsalád\tKiss Anna\n3\tC\tcsalád\tTóth Éva\n");
  // Group and note must both match, so only card 1 qualifies. Card 2's "Klubtagok" is not the
  // group "Klub".
  const auto note = RunCli({"detailed", book, "--group", "klub", "--note", "horg"});
  EXPECT_EQ(note.out, "1\tCM\tKlub\n");
  // With an entry of the record's fields the row names the person, as without the group.
  const auto with_name = RunCli({"detailed", book, "--vnev", "toth", "--group", "csalad"});
  EXPECT_EQ(with_name.out, "3\tVC\tTóth Éva\n");
  EXPECT_EQ(RunCli({"detailed", book, "--group", "Klu"}).status, 1);
  const auto quick = RunCli({"search", book, "gyor", "--fields", "note"});
  EXPECT_EQ(quick.out, "1\tMegjegyzés\tGyőri horgász\n");

  const std::string cir = dir.File("b.cir");
  WriteBytes(cir, BookBytes({Person("Kiss", "Anna")}));
  // A .cir book has no groups, so no card is found and the exit status is 1.
  EXPECT_EQ(RunCli({"detailed", cir, "--group", "Klub"}).status, 1);
}

TEST(CliGroups, ExportWritesOnlyTheMembers) {
  ScratchDir dir;
  const std::string book = dir.File("b.vcf");
  WriteBytes(book, kCards);

  const auto exported = RunCli({"export", book, "--group", "Család", "--vcard"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("FN:Kiss Anna"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("FN:Tóth Éva"), std::string::npos) << exported.out;
  // Card 2 is not in Család, so it is left out of the export.
  EXPECT_EQ(exported.out.find("Nagy"), std::string::npos) << exported.out;

  const std::string csv = dir.File("klub.csv");
  ASSERT_EQ(RunCli({"export", book, "--group", "klub", "--csv", csv}).status, 0);
  EXPECT_NE(ReadBytes(csv).find("Kiss"), std::string::npos);
  EXPECT_EQ(ReadBytes(csv).find("Nagy"), std::string::npos);

  // With no members nothing is written, not even an empty file, and the exit status is 1.
  const auto none = RunCli({"export", book, "--group", "Senki", "--csv", dir.File("no.csv")});
  EXPECT_EQ(none.status, 1);
  EXPECT_FALSE(Exists(dir.File("no.csv")));
  // An empty group name and a missing book both exit with status 2.
  EXPECT_EQ(RunCli({"export", book, "--group", "", "--csv"}).status, 2);
  EXPECT_EQ(RunCli({"export", dir.File("missing.vcf"), "--group", "Klub", "--csv"}).status, 2);
}

}  // namespace
}  // namespace cimtekercs
