// A CSV export imported into a vCard book: every column the card has a place for, whole.
#include <gtest/gtest.h>

#include <string>

#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

std::string Unfolded(std::string text) {
  for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
  return text;
}

// As the webmail's contacts page exports them ("Google CSV"): a multi-line note, two numbers in
// one cell, a label of the user's own, the preferred one starred, a birthday without a year.
const char kGoogleCsv[] =
    "First Name,Middle Name,Last Name,Phonetic First Name,Name Prefix,Name Suffix,Nickname,"
    "File As,Organization Name,Organization Title,Organization Department,Birthday,Notes,Photo,"
    "Labels,E-mail 1 - Label,E-mail 1 - Value,E-mail 2 - Label,E-mail 2 - Value,Phone 1 - Label,"
    "Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,Address 1 - Label,Address 1 - Formatted,"
    "Address 1 - Street,Address 1 - City,Address 1 - PO Box,Address 1 - Region,"
    "Address 1 - Postal Code,Address 1 - Country,Address 1 - Extended Address,"
    "Website 1 - Label,Website 1 - Value\r\n"
    "Péter,,Kovács,Pjéter,dr.,,Peti,,Példa Kft.,vezető fejlesztő,Informatika,1985-03-14,"
    "\"Első sor, vesszővel\nMásodik sor\",,Barátok ::: * myContacts ::: * starred,Home,"
    "peter.kovacs.magan@levelezo.example.com,* Work,p.kovacs@pelda-kft.example.hu,Mobile,"
    "+36 30 123 4567 ::: +36 70 765 4321,Work,+36 1 234 5678,Home,\"Fő utca 12.\n1011 Budapest\","
    "Fő utca 12.,Budapest,,,1011,Magyarország,,Profile,https://pelda.example.hu/peti\r\n"
    "Anna,,Nagy,,,,,,,,,--02-29,,,Család ::: * myContacts,* Other,"
    "anna.nagy.hosszu.cim@example.org,,,Nagyi,+36 20 111 2222,,,,,,,,,,,,,\r\n";

TEST(CsvCards, AGoogleCsvIntoAVCardBookKeepsEveryColumnWhole) {
  ScratchDir dir;
  const std::string csv = dir.File("google.csv");
  const std::string book = dir.File("konyv.vcf");
  WriteBytes(csv, kGoogleCsv);
  const auto run = RunCli({"import", book, csv});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = Unfolded(ReadBytes(book));
  for (const char* line : {
           "N:Kovács;Péter;;dr.;\r\n", "NICKNAME:Peti\r\n", "BDAY:1985-03-14\r\n",
           "ORG:Példa Kft.;Informatika\r\n", "TITLE:vezető fejlesztő\r\n",
           "NOTE:Első sor\\, vesszővel\\nMásodik sor\r\n", "CATEGORIES:Barátok,starred\r\n",
           "EMAIL;TYPE=INTERNET,HOME:peter.kovacs.magan@levelezo.example.com\r\n",
           "EMAIL;TYPE=INTERNET,PREF,WORK:p.kovacs@pelda-kft.example.hu\r\n",
           "TEL;TYPE=CELL:+36 30 123 4567\r\n", "TEL;TYPE=CELL:+36 70 765 4321\r\n",
           "TEL;TYPE=WORK:+36 1 234 5678\r\n",
           "ADR;TYPE=HOME:;;Fő utca 12.;Budapest;;1011;Magyarország\r\n",
           "URL:https://pelda.example.hu/peti\r\n", ".X-ABLABEL:Profile\r\n",
           // The second row: a year-less 29 February as 3.0's readers take it, a label of its own.
           "BDAY;X-APPLE-OMIT-YEAR=1604:1604-02-29\r\n", "CATEGORIES:Család\r\n",
           "EMAIL;TYPE=INTERNET,PREF:anna.nagy.hosszu.cim@example.org\r\n",
           "TEL:+36 20 111 2222\r\n", ".X-ABLABEL:Nagyi\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  EXPECT_EQ(saved.find("myContacts"), std::string::npos) << saved;
  // What a card has no place for is named; nothing else is.
  EXPECT_NE(run.err.find("Phonetic First Name"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Notes"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Label"), std::string::npos) << run.err;

  // The records show the whole texts: the long e-mail addresses and the birthday.
  const auto dump = RunCli({"dump", book});
  ASSERT_EQ(dump.status, 0) << dump.err;
  for (const char* shown : {"peter.kovacs.magan@levelezo.example.com",
                            "anna.nagy.hosszu.cim@example.org", "\"birthday\":\"--02-29\""}) {
    EXPECT_NE(dump.out.find(shown), std::string::npos) << shown << "\nin:\n" << dump.out;
  }
}

// As a desktop organiser exports them: telephone columns by kind, two addresses, CR LF in a note,
// a Hungarian date, groups between semicolons.
const char kOutlookCsv[] =
    "\xEF\xBB\xBF\"First Name\",\"Last Name\",\"Title\",\"Company\",\"Department\",\"Job Title\","
    "\"Business Street\",\"Business City\",\"Business Postal Code\",\"Home Street\",\"Home City\","
    "\"Home Postal Code\",\"Business Fax\",\"Mobile Phone\",\"Car Phone\",\"Birthday\","
    "\"Categories\",\"E-mail Address\",\"Notes\"\r\n"
    "\"Gábor\",\"Fekete\",\"dr.\",\"Példa Kft.\",\"Informatika\",\"igazgató\",\"Váci út 99.\","
    "\"Budapest\",\"1138\",\"Rózsa u. 1.\",\"Szeged\",\"6720\",\"+36 1 222 3334\","
    "\"+36 30 444 5555\",\"+36 30 666 7777\",\"1970.05.17.\",\"Munka;VIP\","
    "\"gabor.fekete.igazgato@pelda.example.hu\",\"Első sor\r\nmásodik\"\r\n";

TEST(CsvCards, AnOrganisersCsvKeepsBothAddressesAndItsLabels) {
  ScratchDir dir;
  const std::string csv = dir.File("organizer.csv");
  const std::string book = dir.File("konyv.vcf");
  WriteBytes(csv, kOutlookCsv);
  const auto run = RunCli({"import", book, csv});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = Unfolded(ReadBytes(book));
  for (const char* line : {
           "N:Fekete;Gábor;;dr.;\r\n", "ORG:Példa Kft.;Informatika\r\n", "TITLE:igazgató\r\n",
           "BDAY:1970-05-17\r\n", "CATEGORIES:Munka,VIP\r\n", "NOTE:Első sor\\nmásodik\r\n",
           "TEL;TYPE=FAX,WORK:+36 1 222 3334\r\n", "TEL;TYPE=CELL:+36 30 444 5555\r\n",
           ".TEL:+36 30 666 7777\r\n", ".X-ABLABEL:Car Phone\r\n",
           "EMAIL;TYPE=INTERNET:gabor.fekete.igazgato@pelda.example.hu\r\n",
           "ADR;TYPE=WORK:;;Váci út 99.;Budapest;;1138;\r\n",
           "ADR;TYPE=HOME:;;Rózsa u. 1.;Szeged;;6720;\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  // The card keeps the second address: nothing is left out.
  EXPECT_NE(run.err.find("0 elem kimaradt"), std::string::npos) << run.err;
}

// The program's own columns, exported from a vCard book with long values whole, come back whole.
TEST(CsvCards, TheProgramsOwnColumnsComeBackWhole) {
  ScratchDir dir;
  const std::string from = dir.File("forras.vcf");
  const std::string csv = dir.File("sajat.csv");
  const std::string book = dir.File("vissza.vcf");
  ASSERT_EQ(RunCli({"add", from, "--vnev", "Hosszúnevű", "--knev", "Bernadett Krisztina", "--email",
                    "bernadett.krisztina.hosszunevu@example.org", "--utca",
                    "Nagyon Hosszú Nevű Mellékutca"})
                .status,
            0);
  ASSERT_EQ(RunCli({"export", from, "--csv", csv}).status, 0);
  const auto run = RunCli({"import", book, csv});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = Unfolded(ReadBytes(book));
  for (const char* line :
       {"N:Hosszúnevű;Bernadett;Krisztina;;\r\n", "EMAIL:bernadett.krisztina.hosszunevu@example.org\r\n",
        ";Nagyon Hosszú Nevű Mellékutca;"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
}

}  // namespace
}  // namespace cimtekercs::interchange
