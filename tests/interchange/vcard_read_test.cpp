/*
 * Feeds vCard texts of versions 2.1, 3.0 and 4.0, plus other byte inputs, to ReadVCards and
 * ReadContactFile, and checks the records, notes and warnings in the ImportResult they return.
 * Expected records pass through RecordOf and TextsOf, so expected and read texts go through the
 * same conversion before they are compared. Notes are checked by field, kind, value and stored
 * text, and through DescribeNote and Summary, which turn them into report lines. Inputs that
 * cannot be read must throw ImportError with a known message start.
 */
#include <gtest/gtest.h>

#include <string>

#include "interchange/contactfile.h"
#include "interchange/importerror.h"
#include "interchange/vcardreader.h"
#include "phonebook/ansitext.h"
#include "tests/interchange/interchange_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::RecordOf;
using testing::Texts;
using testing::TextsOf;

// The fields the notes name, in order.
std::vector<std::string> FieldsOf(const ImportResult& result) {
  // Keeps the notes' order, so one comparison checks the whole sequence of reported fields.
  std::vector<std::string> fields;
  for (const auto& note : result.notes) fields.push_back(note.field);
  return fields;
}

// What the records must hold, through the same codec as the records read.
std::vector<Texts> Expected(const std::vector<Texts>& texts) {
  std::vector<Texts> out;
  // Each expected text set becomes a record and is then turned back into texts, so any change the
  // record's storage makes to a text shows on both sides of the comparison.
  for (const auto& t : texts) out.push_back(TextsOf(RecordOf(t)));
  return out;
}

TEST(VCardRead, Version21QuotedPrintableInLatin2) {
  // In the first card, trailing '=' soft breaks carry quoted-printable values over lines, one of
  // them inside the country, and its ADR names QUOTED-PRINTABLE as a bare parameter; in the second
  // card, the family name is split the same way.
  const std::string file =
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:Sz=F5l=F5s;=C1rp=E1d;;dr.;\r\n"
      "FN;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:dr. =C1rp=E1d Sz=F5l=F5s\r\n"
      "TEL;HOME;VOICE:+36 1 111 1111\r\n"
      "TEL;CELL;PREF:+36 30 222 2222\r\n"
      "ADR;HOME;CHARSET=ISO-8859-2;QUOTED-PRINTABLE:;;Kossuth Lajos utca "
      "12;Gy=F5r;;9021;Magyar=\r\n"
      "orsz=E1g\r\n"
      "LABEL;ENCODING=QUOTED-PRINTABLE:Kossuth Lajos utca 12=0D=0A=\r\n"
      "Gy=F5r\r\n"
      "EMAIL;INTERNET:arpad@example.hu\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:Kis=\r\n"
      "s-T=F3th;=C9va\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:els=F5 sor=0D=0A=\r\n"
      "m=E1sodik\r\n"
      "END:VCARD\r\n";
  const ImportResult result = ReadVCards(file);
  // The PREF telephone comes before the home one, the street's trailing "12" moves to the house
  // number, "dr." becomes the prefix, and the decoded country is expected as "Magyar"; FN yields
  // no note.
  EXPECT_EQ(TextsOf(result.records), Expected({{.vnev = "Szőlős",
                                                .knev = "Árpád",
                                                .enev = "dr.",
                                                .orszag = "Magyar",
                                                .varos = "Győr",
                                                .irsz = "9021",
                                                .utca = "Kossuth Lajos utca",
                                                .hazsz = "12",
                                                .tel = {"+36 30 222 2222", "+36 1 111 1111"},
                                                .email = {"arpad@example.hu"}},
                                               {.vnev = "Kiss-Tóth", .knev = "Éva"}}));
  // The formatted address and the note have no field: the report names them.
  EXPECT_EQ(FieldsOf(result), (std::vector<std::string>{"LABEL", "NOTE"}));
  // =0D=0A decodes to CR LF, while the soft break between the two lines joins them with no line
  // end.
  EXPECT_EQ(result.notes[1].value, "első sor\r\nmásodik");
  // The label and the note name no character set: their texts are read as the report says.
  EXPECT_EQ(result.warnings,
            std::vector<std::string>{"1. névjegy: nem UTF-8 szöveg, Windows-1250 szerint olvasva"});
}

TEST(VCardRead, Version30FoldedLinesGroupsEscapesAndPreferredAddress) {
  // The UTF-8 byte order mark is skipped and bare LF ends lines. A folded line continues after a
  // leading blank or tab, which is removed: "+36 20 " plus " 123 4567" gives "+36 20 123 4567".
  // Group prefixes such as item1. are dropped from property names.
  const std::string file =
      "\xEF\xBB\xBF"
      "BEGIN:VCARD\n"
      "VERSION:3.0\n"
      "PRODID:-//Teszt//HU\n"
      "N:Nagy;Anna,Mária;;Dr.;\n"
      "FN:Dr. Anna Mária Nagy\n"
      "item1.TEL;TYPE=CELL,VOICE:+36 20 \n"
      " 123 4567\n"
      "item1.X-ABLabel:mobil\n"
      "item2.TEL;TYPE=\"work,pref\":+36 1 333 4444\n"
      "item3.EMAIL;TYPE=INTERNET:anna@exa\n"
      "\tmple.com\n"
      "ADR;TYPE=work:;;Váci út 1-3;Budapest;;1062;Hungary\n"
      "ADR;TYPE=home,pref:;B épület;Fő utca 12/A;Szeged;Csongrád;6720;HU\n"
      "NOTE:Szöveg\\, vesszővel\\nés új sorral\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\n"
      " AAAQABAAD\n"
      "URL:http://example.com/a\\,b\\\\c\n"
      "END:VCARD\n";
  const ImportResult result = ReadContactFile(file);
  EXPECT_EQ(TextsOf(result.records),
            Expected({{.vnev = "Nagy",
                       .knev = "Anna Mária",
                       .enev = "Dr.",
                       .orszag = "Magyar",
                       .varos = "Szeged",
                       .irsz = "6720",
                       .utca = "Fő utca 12/A",  // "12/A" does not fit the house number
                       .tel = {"+36 1 333 4444", "+36 20 123 4567"},
                       .email = {"anna@example.com"},
                       .web = {"http://example.com/a,b\\c"}}}));
  // The chosen address's leftovers and the second address come before the unused properties, even
  // though PRODID appears earlier in the file; property names are reported in upper case, so
  // X-ABLabel shows as X-ABLABEL.
  EXPECT_EQ(FieldsOf(result),
            (std::vector<std::string>{"Cím kiegészítés", "Megye / régió", "Cím/2", "PRODID",
                                      "X-ABLABEL", "NOTE", "PHOTO"}));
  // The card number, the name (family name first), the field, "kimaradt" and the quoted value make
  // up the line.
  EXPECT_EQ(DescribeNote(result.notes[0]),
            "1. névjegy (Nagy Anna Mária): Cím kiegészítés kimaradt: \"B épület\"");
  // The address that was not chosen is reported as one text: its non-empty parts joined with ", ",
  // and the three empty parts skipped.
  EXPECT_EQ(result.notes[2].value, "Váci út 1-3, Budapest, 1062, Hungary");
  // The \, and \n escapes are undone in the value.
  EXPECT_EQ(result.notes[5].value, "Szöveg, vesszővel\nés új sorral");
}

TEST(VCardRead, Version40UrisPreferencesAndFormattedName) {
  // The first card has tel: URIs with PREF and EMAIL PREF values 2, 1 and one out of range. The
  // second card has only a one-word FN, and the third has only a NOTE.
  const std::string file =
      "BEGIN:VCARD\r\nVERSION:4.0\r\n"
      "FN:Péter Kovács\r\n"
      "TEL;VALUE=uri;TYPE=home:tel:+36-1-555-0100\r\n"
      "TEL;VALUE=uri;PREF=1:tel:+36-30-555-0199\r\n"
      "EMAIL;PREF=2:b@example.hu\r\n"
      "EMAIL;PREF=1:a@example.hu\r\n"
      "EMAIL;PREF=99999999999:c@example.hu\r\n"  // no preference: too big a number
      "ADR:;;Petőfi tér 3;Pécs;;7621;Ausztria\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Madonna\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:csak megjegyzés\r\nEND:VCARD\r\n";
  const ImportResult result = ReadVCards(file);
  // The tel: scheme is removed, and the PREF=1 phone leads. Emails order as PREF 1, PREF 2, then
  // the out-of-range one as having no preference. With no N, "Péter Kovács" from FN splits into
  // given and family name, and "Madonna" fills only the family name. "Ausztria" is kept as
  // written.
  EXPECT_EQ(TextsOf(result.records),
            Expected({{.vnev = "Kovács",
                       .knev = "Péter",
                       .orszag = "Ausztria",
                       .varos = "Pécs",
                       .irsz = "7621",
                       .utca = "Petőfi tér",
                       .hazsz = "3",
                       .tel = {"+36-30-555-0199", "+36-1-555-0100"},
                       .email = {"a@example.hu", "b@example.hu", "c@example.hu"}},
                      {.vnev = "Madonna"}}));
  // A card with nothing for a record is no record, and the report says so.
  EXPECT_EQ(result.warnings,
            std::vector<std::string>{"3. névjegy: nincs benne adatlapba írható adat, kimaradt"});
}

TEST(VCardRead, ReportsWhatWasCutReplacedOrDropped) {
  // The family name is too long for its field, the given name holds Ł, and the suffix "Jr." has no
  // field.
  std::string file =
      "BEGIN:VCARD\nVERSION:3.0\n"
      "N:Egészségügyiszolgáltatás-szervezőbizottság;Łukasz;;;Jr.\n";
  // Eleven numbers: the record keeps the first ten, and the eleventh is reported as Telefon/11.
  for (int i = 1; i <= 11; ++i) file += "TEL:" + std::to_string(i) + "\n";
  file += "EMAIL:this.address.is.too.long@example.com\n";
  file += "END:VCARD\n";
  const ImportResult result = ReadVCards(file);
  ASSERT_EQ(result.records.size(), 1u);
  // There are five notes, in order: family name cut, given name replaced, eleventh phone dropped,
  // email cut and suffix dropped. The suffix comes last even though N precedes the TEL lines.
  ASSERT_EQ(result.notes.size(), 5u);
  const auto& n = result.notes;
  EXPECT_EQ(n[0].kind, ImportNote::Kind::Cut);
  EXPECT_EQ(n[0].field, "Vezetéknév");
  // The name in a note is the card's name as read: uncut, with Ł intact.
  EXPECT_EQ(n[0].name, "Egészségügyiszolgáltatás-szervezőbizottság Łukasz");
  EXPECT_EQ(n[1].kind, ImportNote::Kind::Replaced);
  EXPECT_EQ(n[1].field, "Keresztnév");
  // stored is what went into the record: Ł became L.
  EXPECT_EQ(n[1].stored, "Lukasz");
  EXPECT_EQ(n[2].kind, ImportNote::Kind::Dropped);
  EXPECT_EQ(n[2].field, "Telefon/11");
  EXPECT_EQ(n[2].value, "11");
  EXPECT_EQ(n[3].field, "email/1");
  // The email is cut to 20 bytes: "this." 5, "address." 8, "is." 3 and "too." 4.
  EXPECT_EQ(n[3].stored, "this.address.is.too.");
  EXPECT_EQ(n[4].field, "Név utótag");
  // The cut and the replaced notes count together as 3 shortened fields. The 2 dropped items are
  // grouped by field, with "Telefon/11" counted under "Telefon".
  EXPECT_EQ(result.Summary(),
            "1 adatlap beolvasva; 3 mező rövidítve, 2 elem kimaradt (Telefon: 1, Név utótag: 1)");
  EXPECT_EQ(DescribeNote(n[3]),
            "1. névjegy (Egészségügyiszolgáltatás-szervezőbizottság Łukasz): email/1 rövidítve: "
            "\"this.address.is.too.long@example.com\" -> \"this.address.is.too.\"");
  // The tenth slot holds "10", so the kept numbers stay in file order.
  EXPECT_EQ(result.records[0].tel[9].View(), "10");
}

TEST(VCardRead, NoPropertyGoesUnmentioned) {
  // The US postal code and the email exceed their fields. The lower-case x-foo is reported as
  // X-FOO, and the tel: URI carries ;ext=12.
  const std::string file =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Kiss;Zsuzsanna;;;\r\n"
      "EMAIL:zsuzsanna.kiss@egyetem.example.hu\r\n"
      "ADR:;;;Boston;MA;02134-1234;USA\r\n"
      "NOTE:jegyzet\r\nBDAY:1980-05-17\r\nORG:Egyetem\r\nTITLE:docens\r\n"
      "CATEGORIES:munka,barát\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nNICKNAME:Zsuzsi\r\n"
      "x-foo:bar\r\nTEL;VALUE=uri:tel:+36-1-234-5678;ext=12\r\nEND:VCARD\r\n";
  const ImportResult result = ReadVCards(file);
  ASSERT_EQ(result.records.size(), 1u);
  // A tel: URI gives its number; its extension is reported.
  EXPECT_EQ(result.records[0].tel[0].View(), "+36-1-234-5678");
  // The cut postal code and email come first, then the unused region, then each unused property in
  // file order, ending with the TEL extension. PHOTO is reported by length, not content: "AAAA"
  // gives 4.
  const struct {
    ImportNote::Kind kind;
    std::string field, value;
  } expected[] = {
      {ImportNote::Kind::Cut, "Irányítószám", "02134-1234"},
      {ImportNote::Kind::Cut, "email/1", "zsuzsanna.kiss@egyetem.example.hu"},
      {ImportNote::Kind::Dropped, "Megye / régió", "MA"},
      {ImportNote::Kind::Dropped, "NOTE", "jegyzet"},
      {ImportNote::Kind::Dropped, "BDAY", "1980-05-17"},
      {ImportNote::Kind::Dropped, "ORG", "Egyetem"},
      {ImportNote::Kind::Dropped, "TITLE", "docens"},
      {ImportNote::Kind::Dropped, "CATEGORIES", "munka,barát"},
      {ImportNote::Kind::Dropped, "PHOTO", "4 bájt base64 adat"},
      {ImportNote::Kind::Dropped, "NICKNAME", "Zsuzsi"},
      {ImportNote::Kind::Dropped, "X-FOO", "bar"},
      {ImportNote::Kind::Dropped, "TEL ext", "12"},
  };
  // The exact count fails the test if any property goes unreported or is reported twice.
  ASSERT_EQ(result.notes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(result.notes[i].kind, expected[i].kind) << i;
    EXPECT_EQ(result.notes[i].field, expected[i].field) << i;
    EXPECT_EQ(result.notes[i].value, expected[i].value) << i;
  }
  // The dropped items are listed with their counts in the order they were first reported.
  EXPECT_EQ(result.Summary(),
            "1 adatlap beolvasva; 2 mező rövidítve, 10 elem kimaradt (Megye / régió: 1, NOTE: 1, "
            "BDAY: 1, ORG: 1, TITLE: 1, CATEGORIES: 1, PHOTO: 1, NICKNAME: 1, X-FOO: 1, TEL ext: 1)");
}

TEST(VCardRead, TheFirstNameOfACardIsTheRecordsAndFurtherOnesAreReported) {
  // The name in two languages under one ALTID: the first of each is the card's own.
  const ImportResult result = ReadVCards(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN;ALTID=1;LANGUAGE=hu:dr. Kovács Béla\r\n"
      "FN;ALTID=1;LANGUAGE=en:Dr. Bela Kovacs\r\nN;ALTID=1;LANGUAGE=hu:Kovács;Béla;;dr.;\r\n"
      "N;ALTID=1;LANGUAGE=en:Kovacs;Bela;;Dr.;\r\nEND:VCARD\r\n");
  ASSERT_EQ(result.records.size(), 1u);
  // The record holds code-page bytes, so the expected UTF-8 text is converted with FromUtf8 before
  // comparing.
  EXPECT_EQ(result.records[0].vnev.View(), ansitext::FromUtf8("Kovács"));
  EXPECT_EQ(result.records[0].knev.View(), ansitext::FromUtf8("Béla"));
  EXPECT_EQ(result.records[0].enev.View(), "dr.");
  ASSERT_EQ(result.notes.size(), 2u);
  EXPECT_EQ(result.notes[0].field, "FN");
  // Each later FN and N is reported with its raw value; N keeps its semicolons.
  EXPECT_EQ(result.notes[0].value, "Dr. Bela Kovacs");
  EXPECT_EQ(result.notes[1].field, "N");
  EXPECT_EQ(result.notes[1].value, "Kovacs;Bela;;Dr.;");
}

TEST(VCardRead, AdditionalNamesAreGivenNamesAndPrefixesOtherPrefixes) {
  // Additional names follow the given name and stand alone when it is empty. Comma-separated
  // items, and several prefixes, are joined with single blanks.
  const struct {
    std::string n;
    std::string knev, enev;
  } cases[] = {
      {"N:Nagy;Mária;Anna;;", "Mária Anna", ""},
      {"N:Nagy;Mária;Anna,Zsófia;Dr.;", "Mária Anna Zsófia", "Dr."},
      {"N:Nagy;;Anna;;", "Anna", ""},
      {"N:Nagy;Mária;;ifj.,dr.;", "Mária", "ifj. dr."},
  };
  for (const auto& c : cases) {
    const ImportResult result =
        ReadVCards("BEGIN:VCARD\r\nVERSION:4.0\r\n" + c.n + "\r\nEND:VCARD\r\n");
    ASSERT_EQ(result.records.size(), 1u) << c.n;
    EXPECT_EQ(TextsOf(result.records[0]), TextsOf(RecordOf({.vnev = "Nagy", .knev = c.knev, .enev = c.enev})))
        << c.n;
  }
}

TEST(VCardRead, CharsetsAndUndeclaredEightBitText) {
  // Each property is decoded by its own CHARSET, while the second card's undeclared 8-bit byte
  // falls back to Windows-1250.
  const std::string file =
      "BEGIN:VCARD\nVERSION:2.1\n"
      "N;CHARSET=WINDOWS-1250:\xD5rs;\xA3ukasz\n"  // Őrs, Łukasz
      "ADR;CHARSET=ISO-8859-1:;;;K\xF6ln;;;\n"
      "END:VCARD\n"
      "BEGIN:VCARD\nVERSION:3.0\n"
      "N:T\xFB"
      "z;\n"  // no charset, not UTF-8: taken as Windows-1250
      "END:VCARD\n";
  const ImportResult result = ReadVCards(file);
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(TextsOf(result.records[0]).vnev, TextsOf(RecordOf({.vnev = "Őrs"})).vnev);
  EXPECT_EQ(TextsOf(result.records[0]).varos, TextsOf(RecordOf({.varos = "Köln"})).varos);
  EXPECT_EQ(TextsOf(result.records[1]).vnev, TextsOf(RecordOf({.vnev = "Tűz"})).vnev);
  ASSERT_EQ(result.notes.size(), 1u);  // Ł has no byte
  EXPECT_EQ(result.notes[0].stored, "Lukasz");
  // Only the card with undeclared 8-bit text is warned about, named by its card number; declared
  // charsets raise no warning.
  EXPECT_EQ(result.warnings,
            std::vector<std::string>{"2. névjegy: nem UTF-8 szöveg, Windows-1250 szerint olvasva"});
}

TEST(ContactFile, WhatCannotBeReadIsAClearError) {
  // The pointer-and-length constructor keeps the embedded zero bytes that a plain literal would
  // end at.
  const std::string junk = std::string(
                               "\x7F"
                               "ELF\x02\x01\x01\0\0\0",
                               10) +
                           "\x01\x02";
  // 4 << 20 is 4,194,304 bytes of one letter with no line end, which must still get the CSV error.
  const std::string huge_line(4 << 20, 'A');
  // Empty input, and input that is only a BOM and blanks, both count as empty. Binary data has its
  // own message.
  const struct {
    std::string bytes;
    std::string message_start;
  } cases[] = {
      {"", "A file üres"},
      {"\xEF\xBB\xBF \r\n", "A file üres"},
      {junk, "A file nem vCard és nem CSV: bináris adat"},
      {"%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", "A file nem vCard, és CSV-fejléce sem ismert"},
      {"név,telefon\nAnna,123\n", "A file nem vCard, és CSV-fejléce sem ismert"},
      {huge_line, "A file nem vCard, és CSV-fejléce sem ismert"},
  };
  for (const auto& c : cases) {
    try {
      ReadContactFile(c.bytes);
      ADD_FAILURE() << "no error for " << c.bytes.substr(0, 20);
    } catch (const ImportError& error) {
      // Only the start of each message is compared, so any detail after it may vary.
      EXPECT_EQ(std::string(error.what()).substr(0, c.message_start.size()), c.message_start);
    }
  }
  // Forcing the vCard format stops CSV-like text from being read as CSV, so it throws.
  EXPECT_THROW(ReadContactFile("Vezetéknév\nKiss\n", ContactFormat::VCard), ImportError);
}

TEST(ContactFile, OddButReadableVCards) {
  // A 4 MB value, a card without its END, a card inside a card, lines without a value.
  std::string file = "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:" + std::string(4 << 20, 'x') +
                     "\r\nN:Egy;\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Beágyazott;\r\nEND:VCARD\r\n"
                     "nonsense without a colon\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nN:Kettő;\r\nTEL:1";
  const ImportResult result = ReadContactFile(file);
  // The inner card adds no record and does not replace "Egy". The last card, lacking END and a
  // final line end, still yields a record.
  EXPECT_EQ(TextsOf(result.records), Expected({{.vnev = "Egy"}, {.vnev = "Kettő", .tel = {"1"}}}));

  // UTF-16 with its byte order mark.
  const std::u16string text = u"BEGIN:VCARD\nN:Őz;\nEND:VCARD\n";
  // This is UTF-16 little-endian: the FF FE mark, then each code unit's low byte before its high
  // byte. Every character here fits one unit.
  std::string utf16 = "\xFF\xFE";
  for (const char16_t c : text) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  EXPECT_EQ(TextsOf(ReadContactFile(utf16).records), Expected({{.vnev = "Őz"}}));
}

}  // namespace
}  // namespace cimtekercs::interchange
