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

}  // namespace
}  // namespace cimtekercs::interchange
