// Cards written in the forms their version's readers take: vCard 4.0's export of cards that came
// as 2.1 and 3.0, and a birthday without its year in a 3.0 card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A 1x1 PNG, and the start of a certificate.
constexpr const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// A phone's 2.1 card with a folded photo, a desktop program's 3.0 card, a server's 4.0 card.
const std::string kBook = std::string(
                              "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kovacs;Peter;;;\r\n"
                              "TEL;CELL;PREF:+36301234567\r\nEMAIL;INTERNET;PREF:peter@example.hu\r\n"
                              "BDAY:--02-29\r\nPHOTO;ENCODING=BASE64;TYPE=PNG:") +
                          std::string(kPng).substr(0, 50) + "\r\n " + std::string(kPng).substr(50) +
                          "\r\n\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Szabó Éva\r\nN:Szabó;Éva;;;\r\n"
                          "BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-17\r\n"
                          "ADR;TYPE=HOME,POSTAL:;;Fő utca 1.;Budapest;;1011;Magyarország\r\n"
                          "LABEL;TYPE=HOME:Fő utca 1.\\n1011 Budapest\r\n"
                          "TEL;TYPE=WORK,VOICE:+36 1 234 5678\r\n"
                          "EMAIL;TYPE=INTERNET,WORK:eva@example.hu\r\nUID:abc-123\r\n"
                          "REV:2024-01-02T03:04:05Z\r\nGEO:47.49;19.04\r\n"
                          "KEY;ENCODING=b;TYPE=X509:MIIBszCCAR2gAwIBAgIBADAN\r\nCLASS:PUBLIC\r\n"
                          "SORT-STRING:Szabo\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Nagy Anna\r\nN:Nagy;Anna;;;\r\n"
                          "TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=12\r\nBDAY:--0517\r\n"
                          "END:VCARD\r\n";

TEST(VCardForms, TheVersion4ExportWritesVersion4Forms) {
  ScratchDir dir;
  const std::string book = dir.File("vegyes.vcf");
  WriteBytes(book, kBook);
  const auto run = RunCli({"export", book, "--vcard4"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = Unfolded(run.out);
  for (const std::string& line : {
           // Binary values as data: URIs, their media type named.
           "PHOTO:data:image/png;base64," + std::string(kPng) + "\r\n",
           std::string("KEY:data:application/pkix-cert;base64,MIIBszCCAR2gAwIBAgIBADAN\r\n"),
           // Dates and time stamps in the basic form, a year to omit left out.
           std::string("\r\nBDAY:--0229\r\n"), std::string("\r\nBDAY:--0517\r\n"),
           std::string("REV:20240102T030405Z\r\n"),
           // PREF=1 for TYPE=PREF, types in lower case, the ones 4.0 dropped gone; a number is text.
           std::string("TEL;TYPE=cell;PREF=1;VALUE=text:+36301234567\r\n"),
           std::string("EMAIL;PREF=1:peter@example.hu\r\n"),
           std::string("TEL;TYPE=work,voice;VALUE=text:+36 1 234 5678\r\n"),
           std::string("EMAIL;TYPE=work:eva@example.hu\r\n"),
           // The label is the address's parameter; properties 4.0 has not, in 4.0's words.
           std::string("ADR;TYPE=home;LABEL=\"Fő utca 1.^n1011 Budapest\":;;Fő utca 1.;Budapest;;1011;"
                       "Magyarország\r\n"),
           std::string("N;SORT-AS=\"Szabo\":Szabó;Éva;;;\r\n"),
           std::string("UID;VALUE=text:abc-123\r\n"), std::string("GEO:geo:47.49,19.04\r\n"),
           std::string("X-CLASS:PUBLIC\r\n"),
           // 4.0 wants a formatted name, which the 2.1 card left out.
           std::string("VERSION:4.0\r\nFN:Kovacs Peter\r\nN:Kovacs;Peter;;;\r\n"),
           // A card that was 4.0 already stays as it was.
           std::string("TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=12\r\n"),
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }
  EXPECT_EQ(text.find("VERSION:4.0"), text.find("VERSION"));
  for (const char* gone : {"VERSION:3.0", "VERSION:2.1", "ENCODING", "TYPE=PREF", "INTERNET",
                           "POSTAL", "CHARSET", "\nLABEL", "OMIT-YEAR", "--02-29", "-05-17",
                           "\nCLASS", "\nSORT-STRING", "\nGEO:47"}) {
    EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\nin:\n" << text;
  }
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Readers that keep a file per card pass over a card without UID: an export gives each card one,
// made from its text, so that the same card exported again has the same; the book keeps its cards
// as they came.
TEST(VCardForms, AnExportGivesEveryCardAUidTheSameEachTime) {
  ScratchDir dir;
  const std::string book = dir.File("vegyes.vcf");
  WriteBytes(book, kBook);
  const std::string cir = dir.File("regi.cir");
  ASSERT_EQ(RunCli({"add", cir, "--vnev", "Kiss", "--knev", "Anna"}).status, 0);
  ASSERT_EQ(RunCli({"add", cir, "--vnev", "Nagy", "--knev", "Béla"}).status, 0);
  const struct {
    const std::string& book;
    const char* format;
    std::size_t cards;
  } cases[] = {{book, "--vcard", 3}, {book, "--vcard4", 3}, {cir, "--vcard", 2}, {cir, "--vcard4", 2}};
  for (const auto& c : cases) {
    const auto first = RunCli({"export", c.book, c.format});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Occurrences(first.out, "END:VCARD"), c.cards) << first.out;
    EXPECT_EQ(Occurrences(first.out, "\r\nUID"), c.cards) << first.out;
    EXPECT_EQ(Occurrences(first.out, "\r\nUID:urn:uuid:"), c.cards - (&c.book == &book))
        << first.out;
    EXPECT_EQ(RunCli({"export", c.book, c.format}).out, first.out);
  }
  // A card's UID is the same in an export of either version.
  const auto uids = [](const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("UID:urn:uuid:"); at != std::string::npos;
         at = text.find("UID:urn:uuid:", at + 1)) {
      found.push_back(text.substr(at, 49));
    }
    return found;
  };
  for (const std::string* b : {&book, &cir}) {
    EXPECT_EQ(uids(RunCli({"export", *b, "--vcard"}).out), uids(RunCli({"export", *b, "--vcard4"}).out));
  }
  EXPECT_NE(RunCli({"export", book, "--vcard"}).out.find("\r\nUID:abc-123\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes(book), kBook);
}

TEST(VCardForms, ABirthdayIsWrittenInTheFormItsCardsReadersTake) {
  ScratchDir dir;
  const std::string book = dir.File("szulinap.vcf");
  const std::string three = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\n"
                            "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-01\r\nEND:VCARD\r\n";
  const std::string four = "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\n"
                           "END:VCARD\r\n";
  const struct {
    const std::string& card;
    const char* typed;
    const char* written;  // the BDAY line the card holds then
    const char* shown;    // the birthday dump shows
  } cases[] = {
      // 3.0: the extended form; 29 February without a year with a leap year said to stand for
      // none, which the readers that take --MM-DD with year 1900 would lose.
      {three, "--05-17", "BDAY:--05-17\r\n", "--05-17"},
      {three, "02.29.", "BDAY;X-APPLE-OMIT-YEAR=1604:1604-02-29\r\n", "--02-29"},
      {three, "1984-02-29", "BDAY:1984-02-29\r\n", "1984-02-29"},
      // 4.0: the basic form.
      {four, "--02-29", "BDAY:--0229\r\n", "--02-29"},
      {four, "1985. március 14.", "BDAY:19850314\r\n", "1985-03-14"},
  };
  for (const auto& c : cases) {
    WriteBytes(book, c.card);
    const auto run = RunCli({"edit", book, "1", "--birthday", c.typed});
    ASSERT_EQ(run.status, 0) << c.typed << ": " << run.err;
    const std::string saved = ReadBytes(book);
    EXPECT_NE(saved.find(c.written), std::string::npos) << c.typed << "\n" << saved;
    EXPECT_EQ(saved.find("BDAY"), saved.rfind("BDAY")) << c.typed << "\n" << saved;
    const auto dump = RunCli({"dump", book});
    EXPECT_NE(dump.out.find(std::string("\"birthday\":\"") + c.shown + "\""), std::string::npos)
        << c.typed << "\n" << dump.out;
  }
}

}  // namespace
}  // namespace cimtekercs::interchange
