// A vCard book joined from several programs' exports: a card nothing changed is written back byte
// for byte, wherever it moves in the book; a UID goes only onto a changed card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

// Cards as other programs write them, none as this program would write it.
const std::vector<std::string> kJoined = {
    // 2.1 phone: quoted-printable Latin-2, bare types and PREF, a folded base64 photo.
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:Sz=F5l=F5s;=C1rp=E1d;;;\r\n"
    "TEL;CELL;PREF:+36 30 222 2222\r\nEMAIL;INTERNET:arpad@example.hu\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:els=C5=91 sor=0D=0A=\r\nm=C3=A1sodik\r\n"
    "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD\r\n\r\n"
    "END:VCARD\r\n",
    // 3.0 server export, LF only, item groups, lower-case parameters.
    "BEGIN:VCARD\nVERSION:3.0\nN:Kiss;Zsuzsanna;;;\nFN:Kiss Zsuzsanna\n"
    "item1.TEL;type=CELL:+36 20 123 4567\nitem1.X-ABLabel:mobil\nBDAY:1980-05-17\nEND:VCARD\n",
    // 4.0 with a tel: URI, its version after another line.
    "BEGIN:VCARD\r\nFN:Nagy Anna\r\nVERSION:4.0\r\nN:Nagy;Anna;;;\r\n"
    "TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=12\r\nBDAY:--0517\r\nEND:VCARD\r\n",
    // 3.0 in lower case, folded at another width, CR line ends.
    "begin:vcard\rversion:3.0\rn:Tóth;Béla;;;\rfn:Tóth Béla\rnote:Egy hosszú megjegyzés, amelyet\r"
    "  ez a program másutt törne meg.\rend:vcard\r",
    // The last card, without a line end after it.
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Végső;Vilma;;;\r\nFN:Végső Vilma\r\nEND:VCARD",
};

std::string Joined() {
  std::string all;
  for (const std::string& card : kJoined) all += card;
  return all;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The card's bytes as a save writes them back: the last card gets its line end.
std::string Saved(const std::string& card) {
  return card.back() == 'D' ? card + "\r\n" : card;
}

class VCardBookBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallBookKinds();
    path_ = dir_.File("osszefuzott.vcf");
    WriteBytes(path_, Joined());
  }
  void TearDown() override { SetBookStorageChooser({}); }

  // Every card but those in `changed` is in the saved file as it was, once; the changed ones are
  // not, and the file holds a UID for each of them alone.
  void ExpectUnchangedBut(const std::vector<std::size_t>& changed, const std::string& what) {
    const std::string saved = ReadBytes(path_);
    for (std::size_t i = 0; i < kJoined.size(); ++i) {
      const bool was_changed = std::count(changed.begin(), changed.end(), i) > 0;
      EXPECT_EQ(Occurrences(saved, Saved(kJoined[i])), was_changed ? 0u : 1u)
          << what << ": card " << i << "\nin:\n"
          << saved;
    }
    EXPECT_EQ(Occurrences(saved, "\r\nUID:"), changed.size()) << what << "\n" << saved;
  }

  ScratchDir dir_;
  ScriptedPrompts prompts_;
  std::string path_;
};

TEST_F(VCardBookBytes, AChangedCardAloneIsWrittenAnew) {
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path_, kNoLockWait));
  ASSERT_EQ(book.ListSize(), kJoined.size());
  ASSERT_TRUE(book.SaveBook(prompts_));
  EXPECT_EQ(ReadBytes(path_), Joined() + "\r\n");

  TAdatlap edited = book.Record(2);
  edited.varos.Store("Szeged");
  book.ReplaceTexts(2, edited);
  ASSERT_TRUE(book.SaveBook(prompts_));
  ExpectUnchangedBut({2}, "one card edited");
  const std::string saved = ReadBytes(path_);
  EXPECT_NE(saved.find("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Nagy Anna\r\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=12\r\n"), std::string::npos);

  // Read again, the same: the card written anew is now as the writer writes it.
  book.ClearBook();
  TAdatlapLista again;
  ASSERT_TRUE(again.OpenBookToWrite(dir_.File("osszefuzott.vcf"), kNoLockWait));
  ASSERT_TRUE(again.SaveBook(prompts_));
  EXPECT_EQ(ReadBytes(path_), saved);
}

TEST_F(VCardBookBytes, TheBytesMoveWithTheirCard) {
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path_, kNoLockWait));
  // Sorted backwards, one card deleted and put back by its undo, another deleted for good.
  book.Reorder({4, 3, 2, 1, 0});
  const TAdatlapLista::TRemovedRecord removed = book.DeleteRecord(1);
  book.DeleteRecord(3);
  book.InsertRecord(removed);
  ASSERT_TRUE(book.SaveBook(prompts_));
  EXPECT_EQ(ReadBytes(path_), Saved(kJoined[4]) + kJoined[3] + kJoined[2] + kJoined[1]);

  // Saved as another vCard book: the same cards, as they were.
  prompts_.file_names.push_back(dir_.File("masolat.vcf"));
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  EXPECT_EQ(ReadBytes(dir_.File("masolat.vcf")), ReadBytes(path_));
}

TEST_F(VCardBookBytes, FilesJoinedWithoutALineEndKeepEachCardApart) {
  // The first file had no final line end: "END:VCARDBEGIN:VCARD".
  WriteBytes(path_, kJoined[4] + kJoined[1] + kJoined[4]);
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path_, kNoLockWait));
  ASSERT_EQ(book.ListSize(), 3u);
  TAdatlap edited = book.Record(1);
  edited.varos.Store("Szeged");
  book.ReplaceTexts(1, edited);
  ASSERT_TRUE(book.SaveBook(prompts_));
  const std::string saved = ReadBytes(path_);
  EXPECT_EQ(saved.substr(0, kJoined[4].size() + 2), Saved(kJoined[4])) << saved;
  EXPECT_EQ(saved.substr(saved.size() - kJoined[4].size() - 2), Saved(kJoined[4])) << saved;
  EXPECT_EQ(Occurrences(saved, "BEGIN:VCARD"), 3u) << saved;
}

TEST_F(VCardBookBytes, TheCommandLineChangesOnlyTheCardsItChanges) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::size_t> changed;
  } cases[] = {
      {{"edit", path_, "2", "--varos", "Pécs"}, {1}},
      {{"add", path_, "--vnev", "Új", "--knev", "Ember"}, {}},
      {{"delete", path_, "4"}, {3}},
      {{"merge", path_, "1", "3"}, {0, 2}},
  };
  for (const auto& c : cases) {
    WriteBytes(path_, Joined());
    const auto run = RunCli(c.args);
    ASSERT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    const std::string saved = ReadBytes(path_);
    for (std::size_t i = 0; i < kJoined.size(); ++i) {
      if (std::count(c.changed.begin(), c.changed.end(), i) > 0) continue;
      // An append leaves the last card's line as it was and adds its line end before the new one.
      EXPECT_EQ(Occurrences(saved, Saved(kJoined[i])), 1u) << c.args[0] << ": card " << i << "\n"
                                                           << saved;
    }
  }
}

}  // namespace
}  // namespace cimtekercs::interchange
