// A card added to a vCard book after its last card, the book's cards not read.
#include "interchange/vcardappend.h"

#include <gtest/gtest.h>

#include <string>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// This is the book's existing content, compared byte for byte in every case below; its "UID:anna"
// is left alone by Masked.
const std::string kCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\nUID:anna\r\nEND:VCARD\r\n";

// The card's time stamp and new UID change from run to run.
std::string Masked(std::string text) {
  // The value after each "UID:urn:uuid:" or "REV:" line start, up to its CR, becomes "*", so files
  // that differ only there compare equal.
  for (const char* name : {"\nUID:urn:uuid:", "\nREV:"}) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const std::size_t value = at + std::char_traits<char>::length(name);
      text.replace(value, text.find('\r', value) - value, "*");
    }
  }
  return text;
}

// The texts are given as the record's own bytes, not as UTF-8.
TAdatlap Added() {
  TAdatlap r = Person(
      "Kov\xE1"
      "cs",
      "\xC9va");
  StoreSlotList(r.tel, {"06 1 234 5678"});
  return r;
}

TEST(VCardAppend, TheCardGoesAfterTheLastCardAsTheCommitWritesIt) {
  InstallBookKinds();
  ScratchDir dir;
  // The document's commit with autosave, as add did it before: the bytes to expect after a whole
  // book.
  const std::string committed_path = dir.File("committed.vcf");
  WriteBytes(committed_path, kCard);
  {
    TAdatlapLista book;
    book.OpenBookToWrite(committed_path, kCliLockWait);
    book.SetAutoSave(true);
    book.BeginRecord();
    testing::ScriptedPrompts prompts;
    ASSERT_TRUE(book.CommitRecord(Added(), prompts));
  }
  const std::string committed = ReadBytes(committed_path);
  // The committed file must start with kCard unchanged; the rest is the appended card, which is
  // the expected tail in every case.
  ASSERT_EQ(committed.rfind(kCard, 0), 0u);
  const std::string card = committed.substr(kCard.size());
  EXPECT_NE(card.find("\r\nUID:urn:uuid:"), std::string::npos) << card;

  struct Case {
    const char* what;
    std::string before;
    std::string after;  // empty: refused, the file unchanged
    // This is the card number that must open the first left-out message; it stays empty when
    // nothing is left out.
    std::string torn_card = "";
  };
  const std::string torn = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:F\xC3\xA9l;";
  const std::string bom = "\xEF\xBB\xBF";
  // A torn last card is replaced and reported, blanks after the last END go, and a blank line
  // before a torn card stays. A line outside any card marks the tail damaged. An END:VCARD inside
  // a NOTE ends nothing, so that whole file is one torn card.
  const Case cases[] = {
      {"a whole book", kCard, kCard + card},
      {"no line end after the last card", kCard.substr(0, kCard.size() - 2), kCard + card},
      {"blank lines and blanks after the last card", kCard + "\r\n \r\n", kCard + card},
      {"lower case, blanks after END", "begin:vcard\nn:A;;;;\nend:vcard  \n",
       "begin:vcard\nn:A;;;;\nend:vcard  \n" + card},
      {"a torn card after the last card", kCard + torn, kCard + card, "2. névjegy"},
      {"a torn card cut within its BEGIN line", kCard + kCard + "BEG", kCard + kCard + card,
       "3. névjegy"},
      {"a torn card after blank lines", kCard + "\r\n" + torn, kCard + "\r\n" + card, "2. névjegy"},
      {"a torn card and nothing whole", bom + torn, bom + card, "1. névjegy"},
      {"an empty file", "", card},
      {"a line outside cards after the last card", kCard + "szem\xC3\xA9t\r\n", ""},
      {"a card never ended, END:VCARD only inside a line", "BEGIN:VCARD\r\nNOTE:x END:VCARD\r\n",
       card, "1. névjegy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("book.vcf");
    WriteBytes(path, c.before);
    {
      RecordFile file = OpenLockedBook(path, kCliLockWait);
      if (c.after.empty()) {
        // The tail is inspected as damaged, and the append throws, leaving the file unchanged as
        // the final check confirms.
        EXPECT_EQ(InspectBookTail(file).kind, TBookTail::kDamaged);
        EXPECT_THROW(AppendCardToBook(file, Added(), nullptr), TIOError);
      } else {
        std::vector<std::string> left_out;
        EXPECT_NO_THROW(left_out = AppendCardToBook(file, Added(), nullptr));
        // A torn card is named with its number in the file, as the book's readers name it.
        EXPECT_EQ(left_out.empty() ? "" : left_out[0].substr(0, left_out[0].find(':')),
                  c.torn_card);
      }
    }
    // The file is checked after the block that opened it has ended.
    EXPECT_EQ(Masked(ReadBytes(path)), Masked(c.after.empty() ? c.before : c.after));
  }
}

}  // namespace
}  // namespace cimtekercs::interchange
