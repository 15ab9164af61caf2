#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "interchange/vcardreader.h"
#include "interchange/vcardwriter.h"
#include "phonebook/ansitext.h"
#include "tests/interchange/interchange_support.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using namespace std::string_literals;

using testing::RecordOf;
using testing::StoreOf;

// A text as the record's codec shows it once stored (ő and ű are stored as single bytes).
std::string Shown(const std::string& utf8) {
  return ansitext::ToUtf8(ansitext::FromUtf8(utf8));
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Records whose texts test every rule on the way out and back in.
std::vector<TAdatlap> AwkwardBook() {
  TAdatlap gaps = RecordOf({.vnev = "Hézagos"});
  gaps.tel[2].Store("3rd slot");  // slots 1 and 2 empty: it comes back first
  gaps.web[9].Store("w10");
  return {
      RecordOf({.vnev = "Kovács",
                .knev = "Anna",
                .enev = "dr.",
                .orszag = "Magyar",
                .varos = "Győr",
                .irsz = "9021",
                .utca = "Fő utca",
                .hazsz = "12",
                .tel = {"+36 1 111 1111", "06 30 222 2222"},
                .email = {"anna@example.hu"},
                .web = {"https://example.hu/a,b;c"}}),
      // Blanks, case, escapes and the letters of the code page, each exactly as stored.
      RecordOf({.vnev = " ÁRVÍZTŰRŐ ",
                .knev = "tükör,fúró;gép\\",
                .enev = "a  b",
                .orszag = "Hungary",
                .utca = "Fő utca 12",
                .tel = {"  1  "}}),
      RecordOf({.vnev = "Kis", .orszag = "Magyarország", .utca = "Tér", .hazsz = "A"}),
      RecordOf({.utca = "", .hazsz = "7"}),
      RecordOf({.vnev = "Hosszú",
                .knev = std::string(40, 'x'),
                .web = {std::string(40, 'w'), "ű" + std::string(39, 'v')}}),
      RecordOf({.tel = {"csak telefon"}}),
      // Lines far over 75 octets, of two-byte characters.
      RecordOf({.vnev = Repeat("Ő", 40), .knev = Repeat("ű", 40), .enev = Repeat("Ő", 10)}),
      TAdatlap::Zeroed(),  // begun and never committed: left out
      gaps,
      RecordOf({.vnev = "Sor\nvég", .knev = "kocsi\rvissza"}),
  };
}

// The record as a file gives it back: every text byte for byte, lists without their empty slots.
TAdatlap Compacted(const TAdatlap& r) {
  TAdatlap e = TAdatlap::Zeroed();
  e.vnev.Store(r.vnev.View());
  e.knev.Store(r.knev.View());
  e.enev.Store(r.enev.View());
  e.orszag.Store(r.orszag.View());
  e.varos.Store(r.varos.View());
  e.irsz.Store(r.irsz.View());
  e.utca.Store(r.utca.View());
  e.hazsz.Store(r.hazsz.View());
  const auto compact = [](const auto& from, auto& to) {
    std::size_t k = 0;
    for (const auto& slot : from) {
      if (!slot.Empty()) to[k++].Store(slot.View());
    }
  };
  compact(r.tel, e.tel);
  compact(r.email, e.email);
  compact(r.web, e.web);
  return e;
}

bool SameTexts(const TAdatlap& a, const TAdatlap& b) {
  return std::memcmp(&a, &b, offsetof(TAdatlap, prev)) == 0;
}

TEST(VCardRoundTrip, EveryTextComesBackExactly) {
  const auto book = AwkwardBook();
  for (const VCardVersion version : {VCardVersion::V3, VCardVersion::V4}) {
    const ImportResult back = ReadVCards(WriteVCards(StoreOf(book), version));
    // Each card's UID alone has no field; nothing else is left out or cut.
    for (const ImportNote& note : back.notes) EXPECT_EQ(note.field, "UID") << DescribeNote(note);
    EXPECT_TRUE(back.warnings.empty());
    std::vector<TAdatlap> expected;
    for (const auto& r : book) {
      if (!SameTexts(r, TAdatlap::Zeroed())) expected.push_back(Compacted(r));
    }
    ASSERT_EQ(back.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(SameTexts(back.records[i], expected[i]))
          << "record " << i << ": " << back.records[i].vnev.Text() << "|"
          << back.records[i].knev.Text() << "|" << back.records[i].utca.Text() << "|"
          << back.records[i].hazsz.Text() << "|" << back.records[i].orszag.Text();
    }
  }
}

TEST(VCardRoundTrip, RecordsReadFromOddBytesComeBackTheSame) {
  // Given names with blanks where N's given and additional names meet: no blank may vanish.
  const std::string cases[] = {
      "BEGIN:VCARD\r\nN:Kiss; Anna;;;\r\nEND:VCARD\r\n",
      "BEGIN:VCARD\r\nN:Kiss;Anna ;;;\r\nEND:VCARD\r\n",
      "BEGIN:VCARD\r\nN:Kiss;;  ;;\r\nEND:VCARD\r\n",
      "BEGIN:VCARD\r\nN:Kiss;Anna;  Mária ;;\r\nEND:VCARD\r\n",
      // As found by the fuzzer: broken UTF-8, escaped line breaks and a blank before the given name.
      "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:3.0\nN:Kov\xC3\xA1" + std::string(2, '\xC2') +
          std::string(31, '\xC1') + "\xC0" + std::string(25, '\xC1') +
          "gyarorsz=em`e:f:; \\n \xC3\xBA" "csiso88\\\\ \\n \xC3\xBA" "csiso885\n"
          "item1.PE=cel\0\0\x01S"s,
  };
  for (const std::string& file : cases) {
    const ImportResult first = ReadVCards(file);
    ASSERT_EQ(first.records.size(), 1u) << file;
    for (const VCardVersion version : {VCardVersion::V3, VCardVersion::V4}) {
      std::string card;
      AppendVCard(card, first.records[0], version);
      const ImportResult back = ReadVCards(card);
      ASSERT_EQ(back.records.size(), 1u) << card;
      EXPECT_TRUE(SameTexts(back.records[0], first.records[0]))
          << card << "\n" << back.records[0].knev.Text();
    }
  }
}

TEST(VCardWrite, FoldedEscapedAndVersioned) {
  const std::string v3 =
      WriteVCards(StoreOf({AwkwardBook()[0], AwkwardBook()[6]}), VCardVersion::V3);
  const std::string v4 = WriteVCards(StoreOf({AwkwardBook()[0]}), VCardVersion::V4);
  EXPECT_EQ(
      v3.substr(0, v3.find("UID:")),
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:dr. Kovács Anna\r\nN:Kovács;Anna;;dr.;\r\n"
      "ADR:;;" +
          Shown("Fő utca 12;Győr") +
          ";;9021;Magyarország\r\nTEL:+36 1 111 1111\r\n"
          "TEL:06 30 222 2222\r\nEMAIL:anna@example.hu\r\nURL:https://example.hu/a\\,b\\;c\r\n");
  // A UID made from the card's text ends it: the same one in every export of the record.
  EXPECT_EQ(v3.substr(v3.find("UID:"), 13), "UID:urn:uuid:");
  EXPECT_EQ(v3.substr(v3.find("UID:") + 13 + 36, 13), "\r\nEND:VCARD\r\n");
  EXPECT_EQ(WriteVCards(StoreOf({AwkwardBook()[0], AwkwardBook()[6]}), VCardVersion::V3), v3);
  EXPECT_NE(v3.substr(v3.find("UID:"), 49), v3.substr(v3.rfind("UID:"), 49));
  EXPECT_NE(v4.find("VERSION:4.0\r\n"), std::string::npos);
  EXPECT_NE(v4.find("TEL;VALUE=text:+36 1 111 1111\r\n"), std::string::npos);

  // Every line fits 75 octets, continuation lines begin with a blank, and no UTF-8 character is
  // split between lines.
  std::istringstream lines(v3);
  std::string line;
  int continuations = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    EXPECT_LE(line.size(), 75u) << line;
    if (line[0] == ' ') ++continuations;
    EXPECT_NE(static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]) & 0xC0, 0x80) << line;
  }
  EXPECT_GT(continuations, 0);
}

TEST(VCardWrite, ExactAddressOnlyWhereTheStreetAloneWouldMislead) {
  const std::string plain = WriteVCards(StoreOf({AwkwardBook()[0]}), VCardVersion::V3);
  EXPECT_EQ(plain.find("X-CIMTEKERCS-CIM"), std::string::npos);
  const std::string typed_in_street = WriteVCards(StoreOf({AwkwardBook()[1]}), VCardVersion::V3);
  EXPECT_NE(typed_in_street.find(Shown(
                "ADR:;;Fő utca 12;;;;Hungary\r\nX-CIMTEKERCS-CIM:Fő utca 12\\n\\nHungary\r\n")),
            std::string::npos)
      << typed_in_street;
}

}  // namespace
}  // namespace cimtekercs::interchange
