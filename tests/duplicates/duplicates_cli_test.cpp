// cimtekercs-cli duplicates, merge and import --duplicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "tests/interchange/interchange_support.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::ReadBytes;
using testing::RecordOf;
using testing::RunCli;
using testing::ScratchDir;
using testing::Texts;
using testing::TextsOf;
using testing::WriteBytes;

// Runs the command-line tool through RunCli to test its duplicates, merge and import --duplicates
// subcommands end to end, on book files in a scratch directory. The fixture writes a five-record
// book: records 1, 3 and 4 link by name, telephone and e-mail, record 2 stands alone, and record 5
// is zeroed; most tests start from it. Records turns a book file's bytes back into TAdatlap values
// so merged contents can be checked field by field. Later tests use vCard files as books to show
// that merges keep the card properties a record cannot hold, and that a property naming another
// card's UID keeps the two apart.
std::vector<TAdatlap> Records(const std::string& bytes) {
  // Integer division drops any trailing bytes short of a whole record.
  std::vector<TAdatlap> records(bytes.size() / sizeof(TAdatlap));
  std::memcpy(records.data(), bytes.data(), records.size() * sizeof(TAdatlap));
  return records;
}

class CliDuplicatesTest : public ::testing::Test {
 protected:
  // Records 1 and 3 share a name with the words swapped, and one number in 06 and +36 forms.
  // Records 3 and 4 share an e-mail in differing case. Record 4 has only a surname, which is no
  // name match for record 1, so it joins the group only through record 3. The zeroed fifth record
  // matches nothing.
  void SetUp() override {
    WriteBytes(
        path,
        BookBytes({
            RecordOf({.vnev = "Kovács", .knev = "Anna", .varos = "Győr", .tel = {"06 1 234 5678"}}),
            RecordOf({.vnev = "Nagy", .knev = "Péter"}),
            RecordOf({.vnev = "Anna",
                      .knev = "Kovács",
                      .utca = "Fő utca",
                      .tel = {"111111", "+36-1-234-5678"},
                      .email = {"anna@k.hu"}}),
            RecordOf({.vnev = "Kovács", .email = {"ANNA@K.HU"}}),
            TAdatlap::Zeroed(),
        }));
  }
  ScratchDir dir;
  // path is initialised from dir, so dir must stay declared first; members are initialised in
  // declaration order.
  std::string path = dir.File("b.cir");
};

TEST_F(CliDuplicatesTest, GroupsOneALineWithTheirRulesAndValues) {
  const auto plain = RunCli({"duplicates", path});
  EXPECT_EQ(plain.status, 0) << plain.err;
  // One line per group: the 1-based record numbers, then a rule name and its value for each rule.
  // Each value is taken from the lower-numbered record of the pair that matched, which is why the
  // e-mail shows record 3's lower-case form.
  EXPECT_EQ(plain.out, "1 3 4\tname\tKovács Anna\ttel\t06 1 234 5678\temail\tanna@k.hu\n");
  // The JSON form also lists, for each match, the two records it links.
  const auto json = RunCli({"duplicates", path, "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(
      json.out,
      R"({"records":[1,3,4],"matches":[{"rule":"name","value":"Kovács Anna","records":[1,3]},)"
      R"({"rule":"tel","value":"06 1 234 5678","records":[1,3]},)"
      R"({"rule":"email","value":"anna@k.hu","records":[3,4]}]})"
      "\n");

  WriteBytes(dir.File("single.cir"),
             BookBytes({RecordOf({.vnev = "Nagy"}), TAdatlap::Zeroed(), TAdatlap::Zeroed()}));
  // A single named record beside zeroed ones forms no group. The result is status 1, nothing on
  // standard output, and the message on standard error.
  const auto none = RunCli({"duplicates", dir.File("single.cir")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "Nincs ismétlődő személy.\n");
  // Junk bytes, a missing file and a missing argument all give status 2, kept apart from the
  // status 1 that means no duplicates.
  WriteBytes(dir.File("short.cir"), std::string(1000, 'x'));
  EXPECT_EQ(RunCli({"duplicates", dir.File("short.cir")}).status, 2);
  EXPECT_EQ(RunCli({"duplicates", dir.File("missing.cir")}).status, 2);
  EXPECT_EQ(RunCli({"duplicates"}).status, 2);
}

// An office's switchboard joins no one; --shared lists it, and only it.
TEST_F(CliDuplicatesTest, ANumberOfManyNamesIsSharedNotADuplicate) {
  std::vector<TAdatlap> records;
  // Four different given names share one number. The fifth record repeats the first name without
  // the number, so the only group left is the name pair 1 and 5.
  for (const char* name : {"Anna", "Béla", "Cecília", "Dénes"}) {
    records.push_back(RecordOf({.vnev = "Tóth", .knev = name, .tel = {"06 1 555 0000"}}));
  }
  records.push_back(RecordOf({.vnev = "Tóth", .knev = "Anna"}));
  WriteBytes(path, BookBytes(records));
  const auto plain = RunCli({"duplicates", path});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "1 5\tname\tTóth Anna\n");
  // The ignored number is counted on standard error, even though the command succeeds.
  EXPECT_EQ(plain.err,
            "1 telefonszám vagy e-mail-cím sok különböző névhez tartozik, nem számít egyezésnek "
            "(--shared kiírja).\n");
  const auto shared = RunCli({"duplicates", path, "--shared"});
  EXPECT_EQ(shared.status, 0) << shared.err;
  EXPECT_EQ(shared.out, "1 2 3 4\ttel\t06 1 555 0000\n");
  // With only records 1 and 5 kept, the number belongs to one name and is no longer shared, so
  // --shared finds nothing and exits 1.
  WriteBytes(path, BookBytes({records[0], records[4]}));
  const auto nothing_shared = RunCli({"duplicates", path, "--shared"});
  EXPECT_EQ(nothing_shared.status, 1);
  EXPECT_EQ(nothing_shared.out, "");
}

TEST_F(CliDuplicatesTest, MergeTakesTheFirstPlaceJoinsListsAndDeletesTheOthers) {
  // The merged record takes the place of the first number listed. Its own values win, empty fields
  // are filled from the others, and lists are joined without repeating a number or address already
  // held in another form: the +36 number and the upper-case e-mail are dropped.
  const auto merged = RunCli({"merge", path, "1", "3", "4"});
  EXPECT_EQ(merged.status, 0) << merged.err;
  const auto records = Records(ReadBytes(path));
  // Five records less the two absorbed leaves three, with the former record 2 now second.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(TextsOf(records[0]), (Texts{.vnev = "Kovács",
                                        .knev = "Anna",
                                        .varos = "Győr",
                                        .utca = "Fő utca",
                                        .tel = {"06 1 234 5678", "111111"},
                                        .email = {"anna@k.hu"}}));
  EXPECT_EQ(TextsOf(records[1]).vnev, "Nagy");
  EXPECT_EQ(RunCli({"duplicates", path}).status, 1);
}

TEST_F(CliDuplicatesTest, MergePreferringAnotherRecordKeepsTheFirstPlace) {
  // --prefer 3 makes record 3's values win, yet the result still sits at position 2, the first
  // listed. Record 3's own place is deleted, so the former record 4 moves up to third.
  EXPECT_EQ(RunCli({"merge", path, "2", "3", "--prefer", "3"}).status, 0);
  const auto records = Records(ReadBytes(path));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(TextsOf(records[1]).vnev, "Anna");
  EXPECT_EQ(TextsOf(records[1]).tel, (std::vector<std::string>{"111111", "+36-1-234-5678"}));
  EXPECT_EQ(TextsOf(records[2]).vnev, "Kovács");
}

TEST_F(CliDuplicatesTest, MergeRefusesWhatItCannotDoAndWritesNothing) {
  const std::string before = ReadBytes(path);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Usage errors give status 2: fewer than two numbers, a repeated number, a non-number, or a
  // --prefer outside the merged set. A number past the end of the book and a missing book give
  // status 1. In every case the file bytes stay as they were.
  const Case cases[] = {
      {{"merge", path, "1"}, 2},      {{"merge", path, "1", "1"}, 2},
      {{"merge", path, "1", "x"}, 2}, {{"merge", path, "1", "3", "--prefer", "2"}, 2},
      {{"merge", path, "1", "9"}, 1}, {{"merge", dir.File("missing.cir"), "1", "2"}, 1},
  };
  for (const Case& c : cases) {
    std::string named;
    // Only the arguments after the subcommand and the path label a failure.
    for (std::size_t i = 2; i < c.args.size(); ++i) named += c.args[i] + " ";
    EXPECT_EQ(RunCli(c.args).status, c.status) << named;
    EXPECT_EQ(ReadBytes(path), before);
  }

  // Eleven numbers in all: refused, naming the one left out, unless --cut drops it.
  WriteBytes(path, BookBytes({RecordOf({.vnev = "A", .tel = {"1", "2", "3", "4", "5", "6"}}),
                              RecordOf({.vnev = "A", .tel = {"7", "8", "9", "10", "11"}})}));
  const std::string full = ReadBytes(path);
  const auto refused = RunCli({"merge", path, "1", "2"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("nem fér el: Telefonszám \"11\""), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(path), full);
  // --cut merges anyway, naming the dropped number on standard error and keeping the first ten.
  const auto cut = RunCli({"merge", path, "1", "2", "--cut"});
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.err.find("kimaradt: Telefonszám \"11\""), std::string::npos);
  const auto records = Records(ReadBytes(path));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(TextsOf(records[0]).tel.size(), 10u);
}

// Three contacts for the import test. Kovács Anna shares an e-mail, in different case, with the
// book's Kiss record; Tóth Ede shares a name with its first record; Új Ember is new.
const char* const kPhoneContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL:+36 1 234 5678\r\n"
    "EMAIL:anna@k.hu\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Ede;;;\r\nTEL:06 30 999 8888\r\n"
    "ADR:;;Kert utca 3;Pécs;;7621;HU\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Új;Ember;;;\r\nEND:VCARD\r\n";

TEST_F(CliDuplicatesTest, ImportCountsContactsAlreadyInTheBookAndSkipsOrMergesThem) {
  WriteBytes(dir.File("phone.vcf"), kPhoneContacts);
  WriteBytes(path, BookBytes({RecordOf({.vnev = "Tóth", .knev = "Ede", .varos = "Szeged"}),
                              RecordOf({.vnev = "Kiss", .email = {"ANNA@k.hu"}})}));
  const std::string before = ReadBytes(path);

  // skip adds only the new contact, so the book goes from 2 records to 3.
  const auto skip = RunCli({"import", path, dir.File("phone.vcf"), "--duplicates", "skip"});
  EXPECT_EQ(skip.status, 0) << skip.err;
  EXPECT_NE(skip.err.find("2 névjegy már szerepelt a címtekercsben: kihagyva\n"), std::string::npos)
      << skip.err;
  EXPECT_NE(skip.err.find("1 adatlap felvéve, 3 adatlap a címtekercsben."), std::string::npos);
  auto records = Records(ReadBytes(path));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(TextsOf(records[2]).vnev, "Új");

  WriteBytes(path, before);
  // Tóth Ede's card fills the street and postcode his record lacked, while the city already set
  // stays. Anna's card adds its number to the Kiss record, whose surname and e-mail are kept.
  const auto merge = RunCli({"import", path, dir.File("phone.vcf"), "--duplicates", "merge"});
  EXPECT_EQ(merge.status, 0) << merge.err;
  EXPECT_NE(merge.err.find("2 névjegy már szerepelt a címtekercsben: összevonva"),
            std::string::npos);
  records = Records(ReadBytes(path));
  ASSERT_EQ(records.size(), 3u);
  // The book's values stay; the file's fill the empty fields and join the lists.
  const Texts ede = TextsOf(records[0]);
  EXPECT_EQ(ede.varos, "Szeged");
  EXPECT_EQ(ede.utca, "Kert utca");
  EXPECT_EQ(ede.irsz, "7621");
  EXPECT_EQ(ede.tel, (std::vector<std::string>{"06 30 999 8888"}));
  EXPECT_EQ(TextsOf(records[1]).vnev, "Kiss");
  EXPECT_EQ(TextsOf(records[1]).tel, (std::vector<std::string>{"+36 1 234 5678"}));
  EXPECT_EQ(TextsOf(records[1]).email, (std::vector<std::string>{"ANNA@k.hu"}));

  WriteBytes(path, before);
  // Without the option all three contacts are added, giving 2 + 3 = 5 records, and the duplicates
  // are still counted. An unknown mode such as "maybe" is a usage error.
  const auto add = RunCli({"import", path, dir.File("phone.vcf")});
  EXPECT_EQ(add.status, 0);
  EXPECT_NE(add.err.find("2 névjegy már szerepelt a címtekercsben: felvéve"), std::string::npos);
  EXPECT_EQ(Records(ReadBytes(path)).size(), 5u);
  EXPECT_EQ(RunCli({"import", path, dir.File("phone.vcf"), "--duplicates", "maybe"}).status, 2);
}

// A phone's contacts imported twice, the duplicates found and merged: every person once.
TEST_F(CliDuplicatesTest, ContactsImportedTwiceAreFoundAndMergedBackToOneEach) {
  WriteBytes(dir.File("phone.vcf"), kPhoneContacts);
  const std::string book = dir.File("new.cir");
  // Importing the three contacts twice gives six records that form three pairs.
  ASSERT_EQ(RunCli({"import", book, dir.File("phone.vcf")}).status, 0);
  ASSERT_EQ(RunCli({"import", book, dir.File("phone.vcf")}).status, 0);
  const auto found = RunCli({"duplicates", book});
  ASSERT_EQ(found.status, 0);
  std::vector<std::vector<std::string>> groups;
  std::istringstream lines(found.out);
  for (std::string line; std::getline(lines, line);) {
    // A group's record numbers are the blank-separated words before the first tab of its line.
    std::istringstream numbers(line.substr(0, line.find('\t')));
    groups.emplace_back();
    for (std::string n; numbers >> n;) groups.back().push_back(n);
  }
  ASSERT_EQ(groups.size(), 3u);
  // The last group first, so that the numbers of the others still hold.
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    std::vector<std::string> args{"merge", book};
    // The numbers are passed exactly as printed, as merge arguments.
    args.insert(args.end(), group->begin(), group->end());
    const auto merged = RunCli(args);
    EXPECT_EQ(merged.status, 0) << merged.err;
  }
  const auto dump = RunCli({"dump", book});
  // dump prints one line per record, so three newlines means three records.
  EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 3);
  for (const char* name : {"Kovács", "Tóth", "Új"}) {
    EXPECT_NE(dump.out.find(std::string("\"vnev\":\"") + name + "\""), std::string::npos) << name;
  }
  EXPECT_EQ(RunCli({"duplicates", book}).status, 1);
}

// A phone's cards with extras: a second address book's worth of what the record cannot hold.
std::string PhoneCardsWithExtras() {
  // Ede gets twelve numbers, from +36 1 555 0010 up to +36 1 555 0021, two more than a record's
  // ten slots.
  std::string ede = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Ede;;;\r\n";
  for (int i = 10; i < 22; ++i) ede += "TEL:+36 1 555 00" + std::to_string(i) + "\r\n";
  // Anna's card carries properties that have no record field, and that a merge must not lose.
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL;TYPE=CELL:+36 1 234 5678\r\n"
         "EMAIL:anna.kovacs.hosszu.cim@example.com\r\nNOTE:kolléga\r\nBDAY:1985-04-12\r\n"
         "ORG:Példa Kft.\r\nTITLE:mérnök\r\nNICKNAME:Panni\r\nCATEGORIES:Munka\r\n"
         "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo=\r\n"
         "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Béla;1\r\nEND:VCARD\r\n" +
         ede + "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Új;Ember;;;\r\nEND:VCARD\r\n";
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one byte after each hit, so overlapping occurrences are counted too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(CliDuplicatesTest, AVCardBooksCardsImportedTwiceMergeBackWithEveryExtra) {
  WriteBytes(dir.File("phone.vcf"), PhoneCardsWithExtras());
  // The book is itself a .vcf file, so its records keep the properties that have no field.
  const std::string book = dir.File("book.vcf");
  ASSERT_EQ(RunCli({"import", book, dir.File("phone.vcf")}).status, 0);
  ASSERT_EQ(RunCli({"import", book, dir.File("phone.vcf")}).status, 0);
  const auto found = RunCli({"duplicates", book});
  ASSERT_EQ(found.status, 0) << found.err;
  // Each card of the first import pairs with its copy three places later: 1 with 4, 2 with 5, 3
  // with 6.
  EXPECT_EQ(found.out.substr(0, 4), "1 4\t");
  EXPECT_NE(found.out.find("\n2 5\t"), std::string::npos) << found.out;
  EXPECT_NE(found.out.find("\n3 6\t"), std::string::npos) << found.out;
  // Twelve numbers do not fit the slots, yet nothing is refused: the rest stays on the card.
  for (const auto& [n, m] : {std::pair{"3", "6"}, std::pair{"2", "5"}, std::pair{"1", "4"}}) {
    // The pairs are merged from the last back to the first, so the lower numbers still name the
    // same records.
    const auto merged = RunCli({"merge", book, n, m});
    EXPECT_EQ(merged.status, 0) << merged.err;
  }
  EXPECT_EQ(RunCli({"duplicates", book}).status, 1);
  // Once more from the file, merged: every person still once, every extra once.
  const auto again = RunCli({"import", book, dir.File("phone.vcf"), "--duplicates", "merge"});
  EXPECT_NE(again.err.find("3 névjegy már szerepelt a címtekercsben: összevonva"),
            std::string::npos)
      << again.err;
  const auto dump = RunCli({"dump", book});
  ASSERT_EQ(dump.status, 0);
  EXPECT_EQ(Occurrences(dump.out, "\n"), 3u);
  for (const char* part :
       {"\"note\":\"kolléga\"", "\"birthday\":\"1985-04-12\"", "\"org\":\"Példa Kft.\"",
        "\"title\":\"mérnök\"", "\"nickname\":\"Panni\"", "\"photo\":\"iVBORw0KGgo=\"",
        "\"groups\":[\"Munka\"]", "anna.kovacs.hosszu.cim@example.com",
        "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Béla;1", "+36 1 555 0021", "\"Új\""}) {
    EXPECT_EQ(Occurrences(dump.out, part), 1u) << part;
  }
  const std::string saved = ReadBytes(book);
  // Thirteen TEL lines means Anna's one plus Ede's twelve, each only once, kept on the card even
  // though only ten fit the record's slots.
  EXPECT_EQ(Occurrences(saved, "\r\nTEL"), 13u);
  EXPECT_EQ(Occurrences(saved, "\r\nNOTE:"), 1u);
  EXPECT_EQ(Occurrences(saved, "BEGIN:VCARD"), 3u);
}

TEST_F(CliDuplicatesTest, AVCardBooksMergeJoinsTheNotesAndNamesEachValueItDoesNotTake) {
  // Cards 1 and 3 are the same person. Their notes and birthdays differ, their organisation is the
  // same, and only card 3 has a title and a category.
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nNOTE:első\r\nBDAY:1985-04-12\r\n"
      "ORG:A Kft.\r\nUID:a-1\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Péter;;;\r\nUID:p\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nNOTE:második\r\nBDAY:1986-01-01\r\n"
      "ORG:A Kft.\r\nTITLE:mérnök\r\nCATEGORIES:Munka\r\nUID:a-2\r\nEND:VCARD\r\n";
  const std::string book = dir.File("people.vcf");
  struct Case {
    std::vector<std::string> merge;
    std::string named, birthday;  // what is named on standard error, the birthday kept
  };
  const Case cases[] = {
      {{"merge", book, "1", "3"},
       "nem került át (3. adatlap): Születésnap: 1986-01-01\n",
       "\"birthday\":\"1985-04-12\""},
      {{"merge", book, "1", "3", "--prefer", "3"},
       "nem került át (1. adatlap): Születésnap: 1985-04-12\n",
       "\"birthday\":\"1986-01-01\""},
  };
  for (const Case& c : cases) {
    WriteBytes(book, cards);
    // The notes are joined with the preferred card's note first. A single value that differs, the
    // birthday, is kept from the preferred card, and the other is named on standard error.
    const auto merged = RunCli(c.merge);
    EXPECT_EQ(merged.status, 0) << merged.err;
    // The same organisation is no other value; the differing birthday is named.
    EXPECT_EQ(merged.err, c.named);
    const auto dump = RunCli({"dump", book});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(Occurrences(dump.out, "\n"), 2u);
    const std::string first = dump.out.substr(0, dump.out.find('\n'));
    // A four-word command has no --prefer, so record 1 is preferred and its note leads; with
    // --prefer 3, the third card's note leads.
    const bool preferred_first = c.merge.size() == 4;
    EXPECT_NE(
        first.find(preferred_first ? "\"note\":\"első\\nmásodik\"" : "\"note\":\"második\\nelső\""),
        std::string::npos)
        << first;
    // Values held only by the other card, its title and category, are still taken; only a
    // conflicting single value is left out.
    for (const std::string part : {c.birthday.c_str(), "\"org\":\"A Kft.\"", "\"title\":\"mérnök\"",
                                   "\"groups\":[\"Munka\"]"}) {
      EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;
    }
  }
}

TEST_F(CliDuplicatesTest, DuplicatesPassesOverPairsTheCardsKeepApart) {
  const std::string book = dir.File("apart.vcf");
  const auto card = [](const std::string& uid, const std::string& more) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Ede;;;\r\nUID:" + uid + "\r\n" + more +
           "END:VCARD\r\n";
  };
  // Card a names card b in the keep-apart property, so their identical names form no group and the
  // command exits 1.
  WriteBytes(book, card("a", "X-CIMTEKERCS-NEM-UGYANAZ:b\r\n") + card("b", ""));
  EXPECT_EQ(RunCli({"duplicates", book}).status, 1);
  // Either card naming the other is enough; a third card still pairs with both.
  WriteBytes(book, card("a", "") + card("b", "X-CIMTEKERCS-NEM-UGYANAZ:a\r\n") + card("c", ""));
  const auto found = RunCli({"duplicates", book});
  EXPECT_EQ(found.status, 0);
  // All three records still appear on one line: a group is joined through its pairs, so one pair
  // kept apart does not split it.
  EXPECT_EQ(found.out.substr(0, 6), "1 2 3\t");
  // Without the property the two cards form a group again.
  WriteBytes(book, card("a", "") + card("b", ""));
  EXPECT_EQ(RunCli({"duplicates", book}).status, 0);
}

}  // namespace
}  // namespace cimtekercs
