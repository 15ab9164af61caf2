/*
 * Checks the CSV layer from field splitting up to whole files. AllRows drives CsvRows row by row,
 * and DetectSeparator and AppendCsvField are checked on short strings. WriteCsv and ReadCsv must
 * round-trip a book for each separator. ReadCsv and ReadContactFile are also fed files with this
 * program's own headings and with headings from two other contact exports. Expected passes
 * hand-written texts through RecordOf and back through TextsOf, so expected values get the same
 * normalising that imported records get. Notes name each value the record has no place for, and
 * their fields, values and wording are checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interchange/contactfile.h"
#include "interchange/csvcolumns.h"
#include "interchange/csvreader.h"
#include "interchange/csvtext.h"
#include "interchange/csvwriter.h"
#include "interchange/importerror.h"
#include "tests/interchange/interchange_support.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::RecordOf;
using testing::StoreOf;
using testing::Texts;
using testing::TextsOf;

std::vector<Texts> Expected(const std::vector<Texts>& texts) {
  std::vector<Texts> out;
  for (const auto& t : texts) out.push_back(TextsOf(RecordOf(t)));
  return out;
}

// Collects every row CsvRows yields until Next returns false; the one row vector is refilled on
// each call, and push_back copies it as it stands at that moment.
std::vector<std::vector<std::string>> AllRows(std::string_view text, char separator) {
  CsvRows rows(text, separator);
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> row;
  while (rows.Next(row)) out.push_back(row);
  return out;
}

TEST(CsvText, QuotedFieldsWithSeparatorsQuotesAndLineBreaks) {
  using Rows = std::vector<std::vector<std::string>>;
  // Quoted fields keep separators, doubled quotes and a CRLF inside them; the empty line between
  // the row ending in an empty quoted field and last yields no row, and last is read though no
  // line break closes it.
  EXPECT_EQ(AllRows("a;\"b;c\";\"d \"\"e\"\"\"\r\n\"f\r\ng\";;\"\"\n\nlast", ';'),
            (Rows{{"a", "b;c", "d \"e\""}, {"f\r\ng", "", ""}, {"last"}}));
  // A quote that is opened and never closed runs to the end of the text, so open is its field's
  // whole value.
  EXPECT_EQ(AllRows("x,\"y\nz\",\"open", ','), (Rows{{"x", "y\nz", "open"}}));
  // A lone carriage return ends a row as a line break does; the first row ends in a separator
  // before it, so it gets an empty third field.
  EXPECT_EQ(AllRows("1\t2\t\r3\t4", '\t'), (Rows{{"1", "2", ""}, {"3", "4"}}));

  // The first line decides: its two semicolons win over the four commas on the second line.
  EXPECT_EQ(DetectSeparator("a;b;c\n1,2,3,4,5"), ';');
  // Semicolons inside quotes are not counted, which leaves only the two commas outside the quoted
  // field.
  EXPECT_EQ(DetectSeparator("\"x;y;z\",b,c"), ',');
  // With two tabs against one comma on the line, tab is expected.
  EXPECT_EQ(DetectSeparator("a\tb\tc,d"), '\t');
  // With no candidate on the line, the result falls back to the semicolon.
  EXPECT_EQ(DetectSeparator("single"), ';');

  std::string out;
  for (const char* field : {"plain", "a;b", "say \"hi\"", "two\r\nlines", " blanks "}) {
    AppendCsvField(out, field, ';');
    out += '|';
  }
  // A value is quoted only when it holds the separator, a quote or a line break, and quotes inside
  // it are doubled; leading or trailing blanks alone don't force quoting.
  EXPECT_EQ(out, "plain|\"a;b\"|\"say \"\"hi\"\"\"|\"two\r\nlines\"| blanks |");
}

TEST(CsvRoundTrip, ABookComesBackByteForByte) {
  // The name values carry a separator, quotes and a CRLF, and the slots filled below leave empty
  // slots before them, so the round trip has to keep both field positions and awkward bytes.
  TAdatlap gaps = RecordOf({.vnev = "Hézagos;\"idézett\"", .knev = "két\r\nsor"});
  gaps.tel[2].Store("3rd slot");
  gaps.web[9].Store(std::string(40, 'w'));
  gaps.tartalek.Store("tartalék");
  const std::vector<TAdatlap> book = {
      RecordOf({.vnev = "Kovács",
                .knev = "Anna",
                .enev = "dr.",
                .orszag = "Magyar",
                .varos = "Győr",
                .irsz = "9021",
                .utca = "Fő utca",
                .hazsz = "12",
                .tel = {"+36 1 111 1111", "=1+1"},
                .email = {"anna@example.hu"},
                .web = {"https://example.hu/a,b"}}),
      TAdatlap::Zeroed(),
      gaps,
      RecordOf({.vnev = " ÁRVÍZTŰRŐ  tükörfúrógép ", .orszag = "Hungary"}),
  };
  // Each separator the writer takes must read back with no warnings or notes, so ReadCsv has to
  // find the separator on its own.
  for (const char separator : {';', ',', '\t'}) {
    const std::string file = WriteCsv(StoreOf(book), separator);
    // Every written file starts with the UTF-8 byte order mark.
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    const ImportResult back = ReadCsv(file);
    EXPECT_TRUE(back.notes.empty());
    EXPECT_TRUE(back.warnings.empty());
    ASSERT_EQ(back.records.size(), book.size());
    for (std::size_t i = 0; i < book.size(); ++i) {
      // Only the bytes before prev are compared, so the link words are left out; the zeroed record
      // has to come back zeroed as well.
      EXPECT_EQ(std::memcmp(&back.records[i], &book[i], offsetof(TAdatlap, prev)), 0)
          << "separator " << separator << ", record " << i;
    }
  }
  const std::string file = WriteCsv(StoreOf({}));
  // The heading line lies between the three-byte mark and the first CRLF; with no separator given,
  // it is joined by semicolons.
  EXPECT_EQ(file.substr(3, file.find("\r\n") - 3),
            "Vezetéknév;Keresztnév;Tartalék;Egyéb előtétek;Ország;Város;Irányítószám;"
            "Utca / tér;Házszám;Telefon 1;Telefon 2;Telefon 3;Telefon 4;Telefon 5;Telefon 6;"
            "Telefon 7;Telefon 8;Telefon 9;Telefon 10;eMail 1;eMail 2;eMail 3;eMail 4;eMail 5;"
            "WEB 1;WEB 2;WEB 3;WEB 4;WEB 5;WEB 6;WEB 7;WEB 8;WEB 9;WEB 10");
}

// Headings are matched whatever their case and order, and only the columns present are filled.
TEST(CsvRead, OwnHeadingsInAnyOrderCaseAndSubset) {
  // Windows-1250 without a byte order mark, as older spreadsheet programs save it.
  const std::string file =
      "TELEFON 2,Vezet\xE9kn\xE9v,Megjegyz\xE9s,V\xE1ros\r\n"
      "06 1 234,Kiss,ezt nem olvassa,Gy\xF5r,extra\r\n"
      "\r\n"
      ",,,\r\n";
  const ImportResult result = ReadCsv(file);
  // The blank line gives no record, but the row of empty fields under own headings still gives an
  // empty one; the foreign export below drops such a row.
  EXPECT_EQ(TextsOf(result.records), Expected({{.vnev = "Kiss", .varos = "Győr"}, {}}));
  // The TELEFON 2 column fills the second telephone slot, since Tel counts from one.
  EXPECT_EQ(result.records[0].Tel(2), "06 1 234");
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{"a file nem UTF-8: Windows-1250 szerint olvasva",
                                      "ismeretlen oszlop, kihagyva: Megjegyzés"}));
  // Each contact's value of a column the record does not keep is named under the contact too.
  ASSERT_EQ(result.notes.size(), 2u);
  EXPECT_EQ(DescribeNote(result.notes[0]),
            "1. névjegy (Kiss): Megjegyzés kimaradt: \"ezt nem olvassa\"");
  // A value beyond the last heading has no column name, so it is named by its position, here the
  // fifth.
  EXPECT_EQ(DescribeNote(result.notes[1]), "1. névjegy (Kiss): 5. oszlop kimaradt: \"extra\"");
}

TEST(CsvRead, GoogleContactsExport) {
  // The given and additional names join into one value, the starred telephone goes first, the
  // ':::' joined e-mails split into two, the street splits into street and house number, and the
  // country is mapped to the record's own form.
  const std::string file =
      "Name,Given Name,Additional Name,Family Name,Name Prefix,Name Suffix,Notes,"
      "E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,"
      "Phone 2 - Value,Address 1 - Type,Address 1 - Formatted,Address 1 - Street,"
      "Address 1 - City,Address 1 - PO Box,Address 1 - Region,Address 1 - Postal Code,"
      "Address 1 - Country,Address 1 - Extended Address,Website 1 - Type,Website 1 - Value\n"
      "Anna Kovács,Anna,Mária,Kovács,dr.,,\"jegyzet, vesszővel\",* Home,a@example.hu ::: "
      "b@example.hu,Mobile,+36 30 111 1111,* Work,+36 1 222 2222,Home,\"Fő utca 12\n6720 Szeged\","
      "Fő utca 12,Szeged,,,6720,Magyarország,,Blog,https://anna.example.hu\n"
      "Csak Név,,,,,,,,,,,,,,,,,,,,,,,\n"
      ",,,,,,,,,,,,,,,,,,,,,,,\n";
  const ImportResult result = ReadContactFile(file);
  // A row holding only the full name takes its last word as vnev and the rest as knev; the row of
  // empty fields gives no record.
  EXPECT_EQ(TextsOf(result.records), Expected({{.vnev = "Kovács",
                                                .knev = "Anna Mária",
                                                .enev = "dr.",
                                                .orszag = "Magyar",
                                                .varos = "Szeged",
                                                .irsz = "6720",
                                                .utca = "Fő utca",
                                                .hazsz = "12",
                                                .tel = {"+36 1 222 2222", "+36 30 111 1111"},
                                                .email = {"a@example.hu", "b@example.hu"},
                                                .web = {"https://anna.example.hu"}},
                                               {.vnev = "Név", .knev = "Csak"}}));
  // The notes and the kinds of numbers and addresses have no field; the formatted address is
  // kept as its parts.
  std::vector<std::string> fields;
  for (const auto& note : result.notes) fields.push_back(note.field);
  // Empty type columns such as Name Suffix make no note; only a column with a value and no field
  // to go to does.
  EXPECT_EQ(fields, (std::vector<std::string>{"Notes", "E-mail 1 - Type", "Phone 1 - Type",
                                              "Phone 2 - Type", "Address 1 - Type",
                                              "Website 1 - Type"}));
  EXPECT_EQ(result.notes[0].value, "jegyzet, vesszővel");
}

TEST(CsvRead, OutlookExport) {
  // Of the two addresses, the home one fills the record and the business one becomes one note
  // joined with commas; the primary telephone comes first, then business, home and mobile in
  // column order.
  const std::string file =
      "Title,First Name,Middle Name,Last Name,Suffix,Company,Business Street,Business City,"
      "Business Postal Code,Business Country/Region,Home Street,Home City,Home Postal Code,"
      "Home Country/Region,Business Phone,Home Phone,Mobile Phone,Primary Phone,"
      "E-mail Address,E-mail Type,E-mail Display Name,E-mail 2 Address,Web Page\r\n"
      "Dr.,Péter,,Szabó,PhD,Cég Kft.,Váci út 1,Budapest,1062,Hungary,Petőfi tér 3,Pécs,7621,"
      "Hungary,+36 1 111,+36 72 222,+36 30 333,+36 20 444,p@example.hu,SMTP,Péter,"
      "p2@example.hu,www.example.hu\r\n";
  const ImportResult result = ReadContactFile(file);
  EXPECT_EQ(TextsOf(result.records),
            Expected({{.vnev = "Szabó",
                       .knev = "Péter",
                       .enev = "Dr.",
                       .orszag = "Magyar",
                       .varos = "Pécs",
                       .irsz = "7621",
                       .utca = "Petőfi tér",
                       .hazsz = "3",
                       .tel = {"+36 20 444", "+36 1 111", "+36 72 222", "+36 30 333"},
                       .email = {"p@example.hu", "p2@example.hu"},
                       .web = {"www.example.hu"}}}));
  std::vector<std::string> fields;
  for (const auto& note : result.notes) fields.push_back(note.field);
  // Suffix and the second address are noted under this program's own names, while the other
  // columns keep their headings.
  EXPECT_EQ(fields, (std::vector<std::string>{"Név utótag", "Cím/2", "Company", "E-mail Type",
                                              "E-mail Display Name"}));
  EXPECT_EQ(result.notes[1].value, "Váci út 1, Budapest, 1062, Hungary");
  // The summary counts dropped items per field, and Cím/2 is counted as Cím.
  EXPECT_EQ(result.Summary(),
            "1 adatlap beolvasva; 0 mező rövidítve, 5 elem kimaradt (Név utótag: 1, Cím: 1, "
            "Company: 1, E-mail Type: 1, E-mail Display Name: 1)");
}

}  // namespace
}  // namespace cimtekercs::interchange
