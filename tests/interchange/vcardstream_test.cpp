// A vCard book read block by block gives the cards, damage and torn end its whole reading gives.
#include <gtest/gtest.h>

#include "tests/interchange/streamcheck.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

const std::string kCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\nNOTE:egy\\, kett\xC5\x91\r\n"
    " folytat\xC3\xA1s\r\nEND:VCARD\r\n";
// A 2.1 card with an AGENT's card inside: the inner END ends no block.
const std::string kAgent =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Nagy;P\xC3\xA9ter\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N:Titk\xC3\xA1r;\r\nEND:VCARD\r\nTEL:+36 1 234 5678\r\nEND:VCARD\r\n";

TEST(VCardStream, BlocksGiveWhatTheWholeFileGives) {
  cimtekercs::testing::ScratchDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> left;  // the start of the first lines naming what was left out
  };
  const Case cases[] = {
      {"whole cards, one with an AGENT's card", kCard + kAgent + kCard + kAgent},
      {"a byte order mark, lower case, line feeds only",
       "\xEF\xBB\xBF"
       "begin:vcard\nn:A;;;;\nend:vcard\nbegin:vcard\nn:B;;;;\nend:vcard\n"},
      {"damage between cards and at the end",
       kCard + "szem\xC3\xA9t\r\n" + kAgent + kCard + "BEGIN:VCARD\r\nN:Cs;;;;\r\nBEGIN:VCARD\r\n" +
           kCard,
       {"1. névjegy: sor érték nélkül", "4. névjegy"}},
      {"a torn end",
       kCard + kAgent + kCard + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:F\xC3\xA9l;",
       {"4. névjegy: csonka"}},
      {"nothing but blank lines", "\r\n\r\n"},
      {"files joined without a final line end",
       kCard.substr(0, kCard.size() - 2) + kCard.substr(0, kCard.size() - 2) + kCard,
       {}},
      {"lines ended CR CR LF",
       "BEGIN:VCARD\r\r\nN:A;;;;\r\r\nEND:VCARD\r\r\nBEGIN:VCARD\r\r\nN:B;;;;\r\r\n"
       "END:VCARD\r\r\n",
       {}},
      {"a sync tool's wrapper",
       "BEGIN:VADDRESSBOOK\r\nX-NAME:k\r\n" + kCard + kAgent + kCard + "END:VADDRESSBOOK\r\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto left = streamcheck::ExpectStreamedAsLoaded(c.bytes, dir.Path());
    // The first lines named, numbered as in the whole file.
    EXPECT_EQ(left.empty(), c.left.empty());
    ASSERT_GE(left.size(), c.left.size());
    for (std::size_t i = 0; i < c.left.size(); ++i)
      EXPECT_EQ(left[i].rfind(c.left[i], 0), 0u) << left[i];
  }
}

// Cards whose values the sieve sees otherwise than the reader does: folded, encoded, escaped,
// split into components and lists, decomposed accents, group prefixes, names in lower case, a 4.0
// tel: URI, the exact address, Windows-1250 bytes, a blank line inside; and plain ones between.
std::string TrickyCards() {
  const std::string plain =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Szab\xC3\xB3;Ilona;;;\r\nFN:Szab\xC3\xB3 Ilona\r\n"
      "ADR;TYPE=HOME:;;F\xC5\x91 utca 1.;Szeged;;6720;\r\nTEL:+36 62 123 456\r\n"
      "EMAIL:ilona@pelda.hu\r\nCATEGORIES:Csal\xC3\xA1"
      "d,Klub\\, tenisz\r\nEND:VCARD\r\n";
  std::string cards;
  const char* const tricky[] = {
      // A name folded inside a word, the second given name a list item.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kov\xC3\xA1\r\n cs;P\xC3\xA9ter,P\xC3\xA1l;;dr.;\r\n"
      "END:VCARD\r\n",
      // Given names as a list, joined by a blank in the record.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fekete;Anna,M\xC3\xA1ria;;;\r\nEND:VCARD\r\n",
      // Quoted-printable and a character set (2.1).
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:T=C3=B3th;Anna\r\n"
      "ADR;CHARSET=ISO-8859-2:;;V\xE1r utca 2;Gy\xF5r;;9021;\r\nEND:VCARD\r\n",
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN;CHARSET=ISO-8859-2:Sz\xFB"
      "cs;Ern\xF5;;;\r\nEND:VCARD\r\n",
      // Escapes inside values, a name from FN alone.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nagy\\, Kis Bence\r\nNOTE:els\xC5\x91 "
      "sor\\nm\xC3\xA1sodik\\; "
      "harmadik\\:negyedik\r\nEND:VCARD\r\n",
      // A decomposed accent, group prefixes, names in lower case.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nn:Fa\xCC\x81"
      "bia\xCC\x81n;Zolta\xCC\x81n;;;\r\n"
      "item1.EMAIL;type=INTERNET:zoltan@egyetem.example.hu\r\nitem2.url:https://pelda.hu/z\r\n"
      "END:VCARD\r\n",
      // 4.0: a tel: URI with an extension, the exact address.
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Varga Ede\r\nTEL;VALUE=uri:tel:+36-1-555-0101;ext=12\r\n"
      "X-CIMTEKERCS-CIM:Kossuth t\xC3\xA9r\\n3/A\\nMagyarorsz\xC3\xA1g\r\nEND:VCARD\r\n",
      // Windows-1250 bytes without a character set, a blank line inside, CR CR LF line ends.
      "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Hal\xE1sz;J\xF3zsef;;;\r\r\n\r\r\n"
      "NOTE:hal\xE1sz\r\r\nEND:VCARD\r\r\n",
      // A base64 photo, lines ended LF only.
      "BEGIN:VCARD\nVERSION:3.0\nN:Kiss;R\xC3\xB3za;;;\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/"
      "4AAQSkZJRgABAQ\n"
      "EMAIL;TYPE=work:roza.kiss@ceg.hu\nEND:VCARD\n",
  };
  for (const char* card : tricky) cards += plain + card;
  return cards + plain;
}

TEST(VCardStream, ASievedSearchFindsWhatTheLoadedBookFinds) {
  cimtekercs::testing::ScratchDir dir;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cards read otherwise than they are written", TrickyCards()},
      {"damage in the middle", TrickyCards() + "szem\xC3\xA9t\r\n" + TrickyCards()},
      {"a torn end", TrickyCards() + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:F\xC3\xA9l;"},
      {"a sync tool's wrapper",
       "BEGIN:VADDRESSBOOK\r\nX-NAME:k\r\n" + TrickyCards() + "END:VADDRESSBOOK\r\n"},
      {"whole cards, one with an AGENT's card", kCard + kAgent + kCard + kAgent + kCard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(streamcheck::ExpectSearchedAsLoaded(c.bytes, dir.Path()), 20u);
  }
}

// Only the cards that could match are read; the damage the whole reading names is named.
TEST(VCardStream, ASievedSearchReadsOnlyTheCardsThatCouldMatch) {
  cimtekercs::testing::ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 500; ++i) {
    bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Minta" + std::to_string(i) +
             ";Anna;;;\r\nTEL:+36 1 555 " + std::to_string(1000 + i) + "\r\nEND:VCARD\r\n";
  }
  const std::string path = dir.Path() + "/big.vcf";
  cimtekercs::testing::WriteBytes(path, bytes + "sz\xC3\xA9t\r\n");
  const RecordFile file = RecordFile::OpenForReading(path);
  TKeresesiFeltetelek options;
  const SievedVCardBook book(file, QuickSearchSieve("minta123", options), 4096);
  streamcheck::RowLines rows;
  QuickSearch(book, 1, "minta123", options, rows);
  EXPECT_EQ(rows.lines, (std::vector<std::string>{"124|Vezetéknév|Minta123"}));
  EXPECT_EQ(book.CardsRead(), 1u);
  EXPECT_EQ(book.RecordsPassed(), 500u);
  ASSERT_EQ(book.Found().damage.size(), 1u);
  EXPECT_EQ(book.Found().damage[0].rfind("500. névjegy: ", 0), 0u) << book.Found().damage[0];
}

}  // namespace
}  // namespace cimtekercs::interchange
