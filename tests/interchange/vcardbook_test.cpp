#include "interchange/vcardbook.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "interchange/vcardreader.h"
#include "persondetails/personentry.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using namespace std::string_literals;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

// Cards as phones and programs write them.
const char* const kCards[] = {
    // 2.1: quoted-printable in Latin-2, bare types, a formatted address, a photo.
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:Sz=F5l=F5s;=C1rp=E1d;;dr.;\r\n"
    "FN;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:dr. =C1rp=E1d Sz=F5l=F5s\r\n"
    "TEL;HOME;VOICE:+36 1 111 1111\r\nTEL;CELL;PREF:+36 30 222 2222\r\n"
    "LABEL;ENCODING=QUOTED-PRINTABLE:Kossuth Lajos utca 12=0D=0A=\r\nGy=F5r\r\n"
    "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD\r\n\r\n"
    "END:VCARD\r\n",
    // 3.0: groups and labels, a long e-mail address, two addresses, notes, groups, a birthday.
    "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Teszt//HU\nN:Kiss;Zsuzsanna;;;Jr.\nFN:Kiss Zsuzsanna\n"
    "item1.TEL;TYPE=CELL,VOICE:+36 20 123 4567\nitem1.X-ABLabel:mobil\n"
    "EMAIL;TYPE=INTERNET:zsuzsanna.kiss@egyetem.example.hu\n"
    "ADR;TYPE=work:;;Váci út 1-3;Budapest;;1062;Hungary\n"
    "ADR;TYPE=home,pref:PF 12;B épület;Fő utca 12/A;Szeged;Csongrád;6720;HU\n"
    "NOTE:Szöveg\\, vesszővel\\nés új sorral\nBDAY:1980-05-17\nORG:Egyetem;Tanszék\n"
    "TITLE:docens\nNICKNAME:Zsuzsi\nCATEGORIES:munka,barát\n"
    "PHOTO;VALUE=uri:https://example.hu/z.jpg\nUID:abc-123\nREV:2024-01-01T00:00:00Z\n"
    "END:VCARD\n",
    // 4.0: tel: URIs with an extension, an anniversary, a birthday without year, a kind.
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Mária Nagy\r\nN:Nagy;Mária;Anna;;\r\n"
    "TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=12\r\n"
    "TEL;VALUE=uri;PREF=1:tel:+36-30-555-0199\r\n"
    "BDAY:--0517\r\nANNIVERSARY:20100612\r\nKIND:individual\r\nX-FOO;X-BAR=\"a;b\":baz\r\n"
    "END:VCARD\r\n",
    // Nothing for the record's fields: a card is kept all the same.
    "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:csak megjegyzés\r\nEND:VCARD\r\n",
};

// The file's lines with their folds undone.
std::string Unfolded(std::string text) {
  for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
  return text;
}

std::string AllCards() {
  std::string all;
  for (const char* card : kCards) all += card;
  return all;
}

class VCardBook : public ::testing::Test {
 protected:
  void SetUp() override { InstallBookKinds(); }
  void TearDown() override { SetBookStorageChooser({}); }

  ScratchDir dir_;
  ScriptedPrompts prompts_;
};

// Every record's texts and extras, to compare two readings.
struct Card {
  std::string texts;
  TExtras extras;
  bool operator==(const Card&) const = default;
};
void PrintTo(const Card& card, std::ostream* out) {
  *out << card.texts;
  for (const auto& p : card.extras.properties) *out << "\n  " << p.name << p.params << ":" << p.value;
}

// The version line is the writer's own (2.1 is written as 3.0).
std::vector<Card> Cards(const TAdatlapLista& book) {
  std::vector<Card> cards;
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    const TAdatlap& r = book.Record(i);
    std::string texts;
    for (std::uint8_t f = 0; f < kFieldCount; ++f) texts += std::string(RecordFieldBytes(r, f)) + "|";
    TExtras extras = book.Extras(i) ? *book.Extras(i) : TExtras{};
    extras.Remove("VERSION");
    cards.push_back({texts, extras});
  }
  return cards;
}

TEST_F(VCardBook, OpenAndSaveKeepEveryPropertyOfEveryCard) {
  const std::string path = dir_.File("telefon.vcf");
  WriteBytes(path, AllCards());
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  EXPECT_TRUE(book.KeepsExtras());
  ASSERT_EQ(book.ListSize(), 4u);
  // What the cards say beside their identity and time of change.
  const auto without_stamps = [](std::vector<Card> cards) {
    for (Card& card : cards) {
      card.extras.Remove("UID");
      card.extras.Remove("REV");
    }
    return cards;
  };
  const std::vector<Card> read = Cards(book);
  ASSERT_TRUE(book.SaveBook(prompts_));
  // Nothing changed: every card as it came.
  EXPECT_EQ(ReadBytes(path), AllCards());

  // The cards with a name changed (their texts stored again): each written anew from what it
  // keeps. (A changed card without a name gets an empty N and FN, as a card must have them.)
  for (std::size_t i = 0; i < 3; ++i) book.ReplaceTexts(i, book.Record(i));
  ASSERT_TRUE(book.SaveBook(prompts_));
  book.ClearBook();
  TAdatlapLista again;
  ASSERT_TRUE(again.OpenBook(path));
  EXPECT_EQ(without_stamps(Cards(again)), without_stamps(read));

  // The texts of the file itself, beside what the records hold.
  const std::string saved = Unfolded(ReadBytes(path));
  for (const char* line : {
           "EMAIL;TYPE=INTERNET:zsuzsanna.kiss@egyetem.example.hu\r\n",
           "ADR;TYPE=home,pref:PF 12;B épület;Fő utca 12/A;Szeged;Csongrád;6720;HU\r\n",
           "ADR;TYPE=work:;;Váci út 1-3;Budapest;;1062;Hungary\r\n",
           "item1.X-ABLabel:mobil\r\n",
           "NOTE:Szöveg\\, vesszővel\\nés új sorral\r\n",
           "CATEGORIES:munka,barát\r\n",
           "TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=12\r\n",
           "BDAY:--0517\r\n",
           "X-FOO;X-BAR=\"a;b\":baz\r\n",
           "LABEL:Kossuth Lajos utca 12\\nGyőr\r\n",
           "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\r\n",
           "N:Nagy;Mária;Anna;;\r\n",
           "UID:abc-123\r\n",
           "VERSION:4.0\r\n",
           "NOTE:csak megjegyzés\r\n",
       }) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  // Changed cards without UID got one; a UID a card had stays.
  for (std::size_t i = 0; i < 3; ++i) {
    const auto uid = again.Extras(i)->Value("UID");
    ASSERT_TRUE(uid.has_value());
    if (i != 1) {
      EXPECT_EQ(uid->substr(0, 9), "urn:uuid:");
    }
  }

  // The record holds the cut; the whole address is found in the extras.
  EXPECT_EQ(again.Record(1).email[0].View(), "zsuzsanna.kiss@egyet");
  EXPECT_EQ(FieldTextOf(again.Record(1), again.Extras(1), kFieldEmail),
            "zsuzsanna.kiss@egyetem.example.hu");
  EXPECT_EQ(again.Record(2).knev.View(), ansitext::FromUtf8("Mária Anna"));
  EXPECT_EQ(again.Record(2).tel[0].View(), "+36-30-555-0199");
}

TEST_F(VCardBook, AChangedCardIsWrittenFromItsRecordAndKeepsTheRest) {
  const std::string path = dir_.File("telefon.vcf");
  WriteBytes(path, AllCards());
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  EXPECT_FALSE(book.Extras(2)->Value("UID"));  // none in the file, none made up
  TAdatlap edited = book.Record(1);
  edited.vnev.Store(ansitext::FromUtf8("Kovács"));
  edited.email[0].Store("zs@example.hu");
  edited.tel[0].Store("");
  edited.irsz.Store("6721");
  book.ReplaceTexts(1, edited);
  edited = book.Record(2);
  edited.tel[1].Store("+36 1 234 9999");  // the slot of the tel: URI with its extension
  book.ReplaceTexts(2, edited);
  ASSERT_TRUE(book.SaveBook(prompts_));

  const std::string saved = Unfolded(ReadBytes(path));
  for (const char* line : {"N:Kovács;Zsuzsanna;;;Jr.\r\n", "FN:Kovács Zsuzsanna Jr.\r\n",
                           "EMAIL;TYPE=INTERNET:zs@example.hu\r\n",
                           "TEL;VALUE=uri;TYPE=work:tel:+36-1-234-9999;ext=12\r\n",
                           "ADR;TYPE=home,pref:PF 12;B épület;Fő utca 12/A;Szeged;Csongrád;6721;"
                           "Magyarország\r\n",
                           "ADR;TYPE=work:;;Váci út 1-3;Budapest;;1062;Hungary\r\n",
                           "NOTE:Szöveg\\, vesszővel\\nés új sorral\r\n", "item1.X-ABLabel:mobil\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  EXPECT_EQ(saved.find("+36 20 123 4567"), std::string::npos);  // the emptied slot's number
  EXPECT_EQ(saved.find("REV:2024-01-01T00:00:00Z"), std::string::npos);  // a new REV
  TAdatlapLista again;
  ASSERT_TRUE(again.OpenBook(path));
  // A changed card gets a UID of its own; one it had stays.
  EXPECT_EQ(again.Extras(2)->Value("UID").value_or("").substr(0, 9), "urn:uuid:");
  EXPECT_EQ(again.Extras(1)->Value("UID"), std::optional<std::string>("abc-123"));
  EXPECT_NE(again.Extras(1)->Value("REV"), std::optional<std::string>("2024-01-01T00:00:00Z"));
  EXPECT_EQ(again.Record(1).vnev.View(), ansitext::FromUtf8("Kovács"));
}

TEST_F(VCardBook, DetailsChangedAsTheWindowChangesThemKeepTheUnitsAndTheOtherNotes) {
  const std::string path = dir_.File("munka.vcf");
  WriteBytes(path,
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Béla;;;\r\nFN:Kovács Béla\r\n"
             "ORG:Cég Kft.;Informatika\r\nTITLE:mérnök\r\nNOTE:első\r\n"
             "NOTE;LANGUAGE=en:second\r\nUID:urn:uuid:1\r\nEND:VCARD\r\n");
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  // The details as the part shows them, edited, stored, saved and read back.
  TPersonDetails edited;
  TPersonDetails read_back;
  const auto change = [&](auto edit) {
    const TPersonDetails shown = DetailsOf(book.Extras(0));
    edited = shown;
    edit(edited);
    book.ReplaceExtras(0, std::make_shared<const TExtras>(ChangedExtras(
                              book.Extras(0), book.Record(0), {}, {}, shown, edited)));
    EXPECT_TRUE(book.SaveBook(prompts_));
    TAdatlapLista again;
    EXPECT_TRUE(again.OpenBook(path));
    read_back = DetailsOf(again.Extras(0));
    return Unfolded(ReadBytes(path));
  };
  EXPECT_EQ(DetailsOf(book.Extras(0)).org, "Cég Kft. / Informatika");

  std::string saved = change([](TPersonDetails& d) { d.title = "vezető mérnök"; });
  EXPECT_EQ(read_back, edited);
  for (const char* line : {"ORG:Cég Kft.;Informatika\r\n", "TITLE:vezető mérnök\r\n",
                           "NOTE:első\r\nNOTE;LANGUAGE=en:second\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  saved = change([](TPersonDetails& d) {
    d.org = "Cég Zrt. / Informatika";
    d.note = "első, javítva";
  });
  EXPECT_EQ(read_back, edited);
  for (const char* line :
       {"ORG:Cég Zrt.;Informatika\r\n", "NOTE:első\\, javítva\r\nNOTE;LANGUAGE=en:second\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\nin:\n" << saved;
  }
  // A note cleared is that note gone; the card's other one is the note now.
  saved = change([](TPersonDetails& d) { d.note.clear(); });
  EXPECT_EQ(saved.find("javítva"), std::string::npos) << saved;
  EXPECT_NE(saved.find("NOTE;LANGUAGE=en:second\r\n"), std::string::npos) << saved;
  edited.note = "second";
  EXPECT_EQ(read_back, edited);
}

TEST_F(VCardBook, ACommitAppendsOneCardOverATornEnd) {
  const std::string path = dir_.File("telefon.vcf");
  WriteBytes(path, kCards[3]);
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  book.SetAutoSave(true);
  // A writer stopped half-way through its card.
  WriteBytes(path, std::string(kCards[3]) + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fél");
  // Written behind the document's back: it is told to take the file as it is now.
  book.AcceptFileOnDisk();
  book.BeginRecord();
  TAdatlap person = Person("", "Ember");
  person.vnev.Store(ansitext::FromUtf8("Új"));
  book.CommitRecord(person, prompts_);
  const std::string saved = Unfolded(ReadBytes(path));
  ASSERT_EQ(saved.substr(0, std::string(kCards[3]).size()), kCards[3]);
  const std::string card = saved.substr(std::string(kCards[3]).size());
  EXPECT_EQ(card.find("Fél"), std::string::npos);
  EXPECT_EQ(card.substr(0, 26), "BEGIN:VCARD\r\nVERSION:3.0\r\n");
  EXPECT_NE(card.find("N:Új;Ember;;;\r\n"), std::string::npos) << card;
  EXPECT_NE(card.find("UID:urn:uuid:"), std::string::npos) << card;
  EXPECT_NE(card.find("\r\nREV:"), std::string::npos) << card;
  EXPECT_FALSE(book.Modified());
}

TEST_F(VCardBook, ACommitFindsTheLastCardsEndFarBehindATornOne) {
  // Torn cards of many sizes: the end of the last whole card lies that far back.
  for (const std::size_t torn : {std::size_t{10}, std::size_t{70} << 10, std::size_t{300} << 10}) {
    const std::string path = dir_.File("telefon.vcf");
    WriteBytes(path, kCards[3]);
    TAdatlapLista book;
    ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
    book.SetAutoSave(true);
    WriteBytes(path, std::string(kCards[3]) + "BEGIN:VCARD\r\nPHOTO:" + std::string(torn, 'A'));
    book.AcceptFileOnDisk();  // written behind its back, as above
    book.BeginRecord();
    book.CommitRecord(Person("Uj"), prompts_);
    const std::string saved = ReadBytes(path);
    EXPECT_EQ(saved.substr(0, std::string(kCards[3]).size()), kCards[3]) << torn;
    EXPECT_EQ(saved.find("PHOTO:"), std::string::npos) << torn;
    const ImportResult read = ReadVCardBook(saved);
    EXPECT_TRUE(read.damage.empty()) << torn;
    ASSERT_EQ(read.records.size(), 2u) << torn;
    EXPECT_EQ(read.records[1].vnev.Text(), "Uj") << torn;
  }
}

TEST_F(VCardBook, FailedSavesAndAppendsLeaveTheWholeOldFile) {
  const std::string path = dir_.File("telefon.vcf");
  const std::string before = AllCards();
  WriteBytes(path, before);
  // Room for a few more bytes only: a new card, or the book written again, does not fit.
  const testing::ChildOptions small{static_cast<long>(before.size()) + 40, false};
  for (const bool append : {true, false}) {
    const int status = testing::RunInChild(
        [&] {
          TAdatlapLista book;
          book.OpenBookToWrite(path, kNoLockWait);
          book.SetAutoSave(true);
          try {
            if (append) {
              book.BeginRecord();
              book.CommitRecord(Person("Hosszu", std::string(40, 'k')), prompts_);
            } else {
              // A change that makes the card longer by more than the room left.
              TAdatlap edited = book.Record(1);
              edited.utca.Store(std::string(30, 'u'));
              edited.varos.Store(std::string(30, 'v'));
              edited.orszag.Store(std::string(20, 'o'));
              book.ReplaceTexts(1, edited);
              book.SaveAfterChange();
            }
          } catch (const TIOError& error) {
            return error.Code() == kDiskFull ? 0 : 2;
          }
          return 1;
        },
        small);
    EXPECT_EQ(status, 0) << (append ? "append" : "full save");
    EXPECT_EQ(ReadBytes(path), before) << (append ? "append" : "full save");
  }
  EXPECT_EQ(testing::FolderEntries(dir_.Path()), std::vector<std::string>{"telefon.vcf"});
}

TEST_F(VCardBook, KilledSavesAndAppendsLeaveTheOldOrANewWholeFile) {
  const std::string path = dir_.File("telefon.vcf");
  constexpr std::size_t kBookCards = 4000;  // enough that a save takes a while
  std::string before;
  for (std::size_t i = 0; i < kBookCards; ++i) before += kCards[i % std::size(kCards)];
  for (const bool append : {false, true}) {
    for (const int delay_ms : {5, 30, 100, 300}) {
      WriteBytes(path, before);
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid == 0) {
        // Saves or commits until killed, so that the kill finds one under way.
        TAdatlapLista book;
        book.OpenBookToWrite(path, kNoLockWait);
        book.SetAutoSave(true);
        for (int i = 0;; ++i) {
          if (append) {
            book.BeginRecord();
            book.CommitRecord(Person("Uj", std::to_string(i)), prompts_);
          } else {
            TAdatlap edited = book.Record(0);
            edited.utca.Store("utca " + std::to_string(i));
            book.ReplaceTexts(0, edited);
            book.SaveAfterChange();
          }
        }
      }
      ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      const std::string after = ReadBytes(path);
      const ImportResult read = ReadVCardBook(after);
      const std::string what = (append ? "append after " : "save after ") + std::to_string(delay_ms);
      EXPECT_TRUE(read.damage.empty()) << what;
      if (append) {
        // The old cards as they were, then whole new ones.
        EXPECT_EQ(after.substr(0, before.size()), before) << what;
        ASSERT_GE(read.records.size(), kBookCards) << what;
        for (std::size_t i = kBookCards; i < read.records.size(); ++i) {
          EXPECT_EQ(read.records[i].vnev.Text(), "Uj") << what;
        }
      } else {
        EXPECT_TRUE(after == before || read.records.size() == kBookCards) << what;
      }
      EXPECT_EQ(testing::FolderEntries(dir_.Path()), std::vector<std::string>{"telefon.vcf"})
          << what;
    }
  }
}

TEST(VCardBookFile, OddCardsReadTheSameOnceSaved) {
  const std::string stray(100, '\xA5');  // continuation bytes without a lead byte
  const std::string cases[] = {
      // No place to fold a long run of bytes between characters.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nX-" + stray + ":a\r\nEND:VCARD\r\n",
      // A line whose head names quoted-printable: no fold right after a '='.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE;X-CODING=QUOTED-PRINTABLE:" + std::string(60, 'a') +
          "Gy=F5r=F5r=F5r=F5r=F5r=F5r\r\nEND:VCARD\r\n",
      // The version after a line it decides: the whole card is read by it.
      "BEGIN:VCARD\r\nTEL:tel:+36-1-222-2222\r\nVERSION:4.0\r\nEND:VCARD\r\n",
      // A card without its end, then a 4.0 card: the first is no 4.0 card.
      "BEGIN:VCARD\r\nTEL:tel:+36-1-222-2222\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nN:B;\r\n"
      "END:VCARD\r\n",
      // A version line folded onto its next line is no 4.0 version: the card's tel: value is
      // text, and stays so once saved.
      "BEGIN:VCARD\r\nVERSION:4.0\r\tFN:P\r\nTEL;VALUE=uri\xFF;TYPE=home:tel:+36-1;;\r\n"
      "END:VCARD\r\n",
      // Only a 4.0 card's own version line makes it one; a grouped or parametered one does not.
      "BEGIN:VCARD\r\nVERSION;X-A=1:4.0\r\nTEL:tel:+36-1-222-2222;ext=12\r\nEND:VCARD\r\n",
      // A '"' in a property's name quotes nothing; one among the parameters does.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nX-\"A;X-B=\"c:d\":e\r\nX-C\"D;CHARSET=U\"TF-8:f\r\n"
      "END:VCARD\r\n",
      // A continuation after blank lines has no line to continue: its indent is not kept.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\n\r\n\t\tX-B:c\r\nEND:VCARD\r\n",
      // 2.1: an escaped backslash before a comma leaves the comma text.
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kiss \\\\,Nagy;Anna\r\nEND:VCARD\r\n",
      // 2.1's commas are text; its bare types become TYPE=, but not those that read otherwise.
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kiss,Nagy;Anna\r\nADR;HOME,PREF:;;Fő utca 1, B;Pécs\r\n"
      "ADR;WORK:;;Váci út 1;Budapest\r\nEND:VCARD\r\n",
      // A file that ends in a value ending in '=', under a name (not an encoding) that says
      // quoted-printable: the UID written after it is no soft line break's continuation.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna\r\nX-QUOTED-PRINTABLE:1+1="s,
      // The same as found by the fuzzer: broken UTF-8, control bytes, NULs, a byte order mark.
      "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:3.0\nN:Kov\xC3\xA1" "cs;Anna;M\xC3\xA1ria;dNCOm1.X-ABLabel:"
      "m625:\x8Aimon;\x8D\xE1n\x85\x85\x85" "a\x85\x85\x85\x85\x8C\x85\x85" "d!e;;\r;\n"
      "NOTE;CHARSET=ISRD\n\r\nVERSION" + std::string(33, '\x9B') + "\0\0\0\0"s +
          "VERBEGIN8VCSI:arpad@example.hu\r\x17\nENDest;.e;D\rxamp\nl" + std::string(6, '\xFF') +
          "\xBF" + std::string(27, '\xFF') +
          "ING=QUOTED-PRINTABLE:Sz=F5l=F5s;=C1rpged;;6720;Hunga\xEF\xBB\xBF. Ann=",
  };
  for (const std::string& file : cases) {
    const ImportResult first = ReadVCardBook(file);
    RecordStore store;
    ExtrasColumn extras;
    for (std::size_t i = 0; i < first.records.size(); ++i) {
      std::memcpy(&store.AppendZeroed(), &first.records[i], offsetof(TAdatlap, prev));
      extras.Set(i, first.extras[i], store.Size());
    }
    const ImportResult second = ReadVCardBook(WriteVCardBook(store, extras));
    ASSERT_EQ(second.records.size(), first.records.size()) << file;
    EXPECT_TRUE(second.damage.empty()) << file;
    for (std::size_t i = 0; i < first.records.size(); ++i) {
      EXPECT_EQ(std::memcmp(&first.records[i], &second.records[i], offsetof(TAdatlap, prev)), 0)
          << file;
      TExtras a = *first.extras[i];
      TExtras b = *second.extras[i];
      a.Remove("VERSION");
      b.Remove("VERSION");
      EXPECT_EQ(a.properties, b.properties) << file;
    }
  }
}

TEST(VCardBookFile, OnlyTheEncodingMakesAValueQuotedPrintable) {
  // The word elsewhere in the line's head neither joins the next line to a value ending in '=' nor
  // costs the parameter that holds it.
  const struct {
    std::string line, name, params, value;
  } cases[] = {
      {"X-QUOTED-PRINTABLE:1+1=", "X-QUOTED-PRINTABLE", "", "1+1="},
      {"NOTE;X-CODING=QUOTED-PRINTABLE:a=", "NOTE", ";X-CODING=QUOTED-PRINTABLE", "a="},
      {"NOTE;ENCODING=QUOTED-PRINTABLE:h=C3=ADvd", "NOTE", "", "hívd"},
  };
  for (const auto& c : cases) {
    const ImportResult book =
        ReadVCardBook("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.line + "\r\nTEL:1\r\nEND:VCARD\r\n");
    EXPECT_TRUE(book.damage.empty()) << c.line;
    ASSERT_EQ(book.records.size(), 1u) << c.line;
    EXPECT_EQ(book.records[0].tel[0].Text(), "1") << c.line;
    const auto& properties = book.extras[0]->properties;
    ASSERT_GE(properties.size(), 2u) << c.line;
    EXPECT_EQ(properties[1], (TExtraProperty{c.name, c.params, c.value})) << c.line;
  }
}

TEST_F(VCardBook, ADamagedFileOpensAsFarAsItReadsUnbound) {
  const std::string path = dir_.File("hibas.vcf");
  WriteBytes(path, std::string(kCards[0]) + "szemét sor\r\n" + kCards[3] +
                       "BEGIN:VCARD\r\nN:Vég;\r\n");
  TAdatlapLista book;
  try {
    book.OpenBook(path);
    ADD_FAILURE() << "a damaged book opened whole";
  } catch (const TIOError& error) {
    EXPECT_EQ(error.Code(), kReadBeyondEnd);
  }
  EXPECT_FALSE(book.FileOpen());
  // The last card, cut off before its end, is named as a torn end and is no record.
  EXPECT_EQ(book.ListSize(), 2u);
  ASSERT_EQ(book.OpenWarnings().size(), 2u);
  EXPECT_NE(book.OpenWarnings()[0].find("szemét sor"), std::string::npos);
  EXPECT_NE(book.OpenWarnings()[1].find("3. névjegy: csonka"), std::string::npos);
}

TEST_F(VCardBook, KindByContentOrForAnEmptyOrNewFileByName) {
  const struct {
    std::string name;
    std::string bytes;  // "-" for no file
    bool vcard;
  } cases[] = {
      {"a.vcf", "-", true},       {"b.VCF", "", true},          {"c.cir", "-", false},
      {"d.cir", kCards[3], true}, {"e.vcf", testing::BookBytes({Person("Kiss")}), false},
      {"f.vcard", "\xEF\xBB\xBF\r\n\r\nbegin:vcard\r\n", true},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File(c.name);
    if (c.bytes != "-") WriteBytes(path, c.bytes);
    EXPECT_EQ(StorageForFile(path)->KeepsExtras(), c.vcard) << c.name;
  }
  // An empty vCard book opens as an empty book, bound; a commit appends its first card.
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(dir_.File("b.VCF"), kNoLockWait));
  EXPECT_EQ(book.ListSize(), 0u);
  EXPECT_EQ(book.Position(), 0);
  EXPECT_TRUE(book.FileOpen());
}

TEST_F(VCardBook, SaveAsTurnsACirBookIntoAVCardBookAndBack) {
  const std::string cir = dir_.File("konyv.cir");
  WriteBytes(cir, testing::BookBytes({Person("Kiss", "Anna"), Person("Nagy")}));
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(cir, kNoLockWait));
  prompts_.file_names.push_back(dir_.File("konyv.vcf"));
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  EXPECT_TRUE(book.KeepsExtras());
  const std::string vcf = ReadBytes(dir_.File("konyv.vcf"));
  EXPECT_NE(vcf.find("FN:Kiss Anna\r\nN:Kiss;Anna;;;\r\n"), std::string::npos) << vcf;
  EXPECT_EQ(ReadBytes(cir), testing::BookBytes({Person("Kiss", "Anna"), Person("Nagy")}));

  // What the vCard book gave its cards is asked about before the .cir book leaves it out.
  prompts_.file_names.push_back(dir_.File("vissza.cir"));
  prompts_.answers.push_back(TAnswer::No);
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  EXPECT_NE(prompts_.last_text.find(": 2 azonosító (UID), 2 módosítás ideje (REV)."),
            std::string::npos)
      << prompts_.last_text;
  EXPECT_FALSE(book.KeepsExtras());
  EXPECT_EQ(ReadBytes(dir_.File("vissza.cir")), ReadBytes(cir));
}

}  // namespace
}  // namespace cimtekercs::interchange
