// A vCard book as sync splits it: its cards byte for byte, what stands around them kept, each
// card's UID read as the card gives it, and a UID added in the card's own line ends.
#include "sync/cardsplit.h"

#include <gtest/gtest.h>

namespace cimtekercs::sync {
namespace {

TEST(CardSplit, ABookSplitsIntoItsCardsAndJoinsBackByteForByte) {
  const std::string agent =
      "BEGIN:VCARD\nVERSION:2.1\nN:Titkár\nAGENT:\nBEGIN:VCARD\nVERSION:2.1\nUID:belso\n"
      "N:Helyettes\nEND:VCARD\nEND:VCARD\n";
  const std::string first = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a-1\r\nFN:Kiss\r\nEND:VCARD\r\n";
  const std::string books[] = {
      first + agent,
      // Inside the wrapper sync engines write, with a blank line between the cards and no line
      // end after the last line.
      "BEGIN:VADDRESSBOOK\r\n" + first + "\r\n" + agent + "END:VADDRESSBOOK",
      "",
  };
  for (const std::string& bytes : books) {
    const TSplitBook book = SplitBook(bytes);
    EXPECT_EQ(JoinBook(book), bytes);
    if (bytes.empty()) continue;
    ASSERT_EQ(book.cards.size(), 2u);
    EXPECT_EQ(book.cards[0], first);
    EXPECT_EQ(book.cards[1], agent) << "the nested card stays inside its card";
  }
  EXPECT_EQ(SplitBook("BEGIN:VADDRESSBOOK\r\n" + first + "END:VADDRESSBOOK\r\n").head,
            "BEGIN:VADDRESSBOOK\r\n");
}

TEST(CardSplit, TheUidIsTheCardsOwnAsWritten) {
  struct Case {
    std::string card;
    std::string uid;
  };
  const Case cases[] = {
      {"BEGIN:VCARD\r\nUID:urn:uuid:1234\r\nEND:VCARD\r\n", "urn:uuid:1234"},
      {"begin:vcard\nitem1.uid;VALUE=text:egy-ketto\nend:vcard\n", "egy-ketto"},
      {"BEGIN:VCARD\r\nUID:hosszu-\r\n azonosito\r\nEND:VCARD\r\n", "hosszu-azonosito"},
      {"BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nUID:belso\nEND:VCARD\nEND:VCARD\n", ""},
      {"BEGIN:VCARD\r\nNOTE:UID:nem az\r\nEND:VCARD\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CardUid(c.card), c.uid) << c.card;
}

TEST(CardSplit, AUidJoinsTheCardInItsOwnLineEnds) {
  EXPECT_EQ(WithUid("BEGIN:VCARD\nFN:Kiss\nEND:VCARD\n", "x-1"),
            "BEGIN:VCARD\nFN:Kiss\nUID:x-1\nEND:VCARD\n");
  EXPECT_EQ(WithUid("BEGIN:VCARD\r\nFN:Kiss\r\nEND:VCARD", "x-1"),
            "BEGIN:VCARD\r\nFN:Kiss\r\nUID:x-1\r\nEND:VCARD\r\n");
  EXPECT_EQ(WithoutProperty("BEGIN:VCARD\r\nUID:regi-\r\n folytatas\r\nFN:Kiss\r\nEND:VCARD\r\n",
                            "UID"),
            "BEGIN:VCARD\r\nFN:Kiss\r\nEND:VCARD\r\n");
  // The same card gets the same UID at every try, another salt another one.
  const std::string card = "BEGIN:VCARD\r\nFN:Kiss\r\nEND:VCARD\r\n";
  EXPECT_EQ(MadeUid(card, 0), MadeUid(card, 0));
  EXPECT_NE(MadeUid(card, 0), MadeUid(card, 1));
  EXPECT_EQ(MadeUid(card, 0).size(), 36u);
}

}  // namespace
}  // namespace cimtekercs::sync
