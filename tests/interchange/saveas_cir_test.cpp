// Saving a book that holds extras as a .cir book: what it would leave out, asked about first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/leftoutextras.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

// Two notes, a birthday, two group labels, an e-mail address longer than its field, two UIDs and
// one property of another program.
const char* const kTwoPeople =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\n"
    "EMAIL:anna.kiss.hosszu@egyetem.example.hu\r\nNOTE:első\r\nCATEGORIES:munka,barát\r\n"
    "UID:u-1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nFN:Béla Nagy\r\nNOTE:második\r\n"
    "BDAY:--0517\r\nX-EGYEB:valami\r\nUID:u-2\r\nEND:VCARD\r\n";

// This is what LeftOutSummary is expected to give for kTwoPeople. The counts come from the cards:
// two NOTE lines, one BDAY, the two labels of CATEGORIES, one EMAIL too long for its field, two
// UID lines and the one X-EGYEB property.
const char* const kLeftOut =
    "2 megjegyzés, 1 születésnap, 2 csoport, 1 hosszú e-mail cím, 2 azonosító (UID), "
    "1 egyéb tulajdonság";

// Tells whether a file or folder exists, by whether stat succeeds; the tests use it to check what
// a save did and did not write.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

class SaveAsCir : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallBookKinds();
    WriteBytes(vcf_, kTwoPeople);
  }
  // Resets the storage chooser after each test, so a later test does not see a chooser that this
  // one left behind.
  void TearDown() override { SetBookStorageChooser({}); }
  void Open(TAdatlapLista& book) { ASSERT_TRUE(book.OpenBookToWrite(vcf_, kNoLockWait)); }
  // The images of the records of a book file, one string each.
  static std::vector<std::string> Images(const TAdatlapLista& book) {
    std::vector<std::string> images;
    for (std::size_t i = 0; i < book.ListSize(); ++i) {
      const TAdatlap& r = book.Record(i);
      images.emplace_back(reinterpret_cast<const char*>(&r), offsetof(TAdatlap, prev));
    }
    return images;
  }

  ScratchDir dir_;
  const std::string vcf_ = dir_.File("nevjegyek.vcf");
  ScriptedPrompts prompts_;
};

TEST_F(SaveAsCir, CancelNamesWhatWouldBeLeftOutAndSavesNothing) {
  TAdatlapLista book;
  Open(book);
  EXPECT_EQ(LeftOutSummary(book), kLeftOut);
  prompts_.file_names.push_back(dir_.File("regi.cir"));
  prompts_.answers.push_back(TAnswer::Cancel);
  EXPECT_FALSE(book.SaveBookAs(prompts_));
  // The save dialog comes first and the question second, so the name the user chose can be shown
  // in the question.
  EXPECT_EQ(prompts_.asked, (std::vector<std::string>{"save dialog", "Kérdés"}));
  // The question offers two names built from the chosen regi.cir: the same name with a .vcf suffix
  // for a vCard book, and the chosen .cir name for a book without the extras.
  EXPECT_EQ(prompts_.last_text, std::string("A .cir címtekercsből kimaradna: ") + kLeftOut +
                                    ".\rvCard címtekercsként menti?\r"
                                    "Igen: regi.vcf · Nem: regi.cir, ezek nélkül");
  // Cancel writes neither of the two files, and the book stays bound to its vCard file with all of
  // its extras.
  EXPECT_FALSE(Exists(dir_.File("regi.cir")));
  EXPECT_FALSE(Exists(dir_.File("regi.vcf")));
  EXPECT_TRUE(book.IsBoundTo(vcf_));
  EXPECT_TRUE(book.KeepsExtras());
  EXPECT_EQ(LeftOutSummary(book), kLeftOut);
}

TEST_F(SaveAsCir, NoSavesTheCirBookAndTheBookLetsItsExtrasGo) {
  TAdatlapLista book;
  Open(book);
  const auto images = Images(book);
  prompts_.file_names.push_back(dir_.File("regi.cir"));
  prompts_.answers.push_back(TAnswer::No);
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  // Answering No moves the book's binding and its display name to the new .cir file and drops its
  // extras. The vCard file it was opened from keeps its bytes.
  EXPECT_TRUE(book.IsBoundTo(dir_.File("regi.cir")));
  EXPECT_EQ(book.DisplayName(), dir_.File("regi.cir"));
  EXPECT_FALSE(book.KeepsExtras());
  EXPECT_FALSE(book.AllExtras().Any());
  EXPECT_EQ(ReadBytes(vcf_), kTwoPeople);

  TAdatlapLista saved;
  saved.OpenBook(dir_.File("regi.cir"));
  EXPECT_EQ(Images(saved), images);

  // Now a .cir book like any other: another .cir name asks nothing.
  prompts_.asked.clear();
  prompts_.file_names.push_back(dir_.File("megint.cir"));
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  EXPECT_EQ(prompts_.asked, std::vector<std::string>{"save dialog"});
}

TEST_F(SaveAsCir, YesSavesAVCardBookOfThatNameAskingBeforeItReplacesAFile) {
  TAdatlapLista book;
  Open(book);
  WriteBytes(dir_.File("regi.vcf"), "mas");
  prompts_.file_names = {dir_.File("regi.cir"), dir_.File("uj.cir")};
  // Yes, then No to replacing regi.vcf: the dialog asks again; Yes for uj.cir.
  prompts_.answers = {TAnswer::Yes, TAnswer::No, TAnswer::Yes};
  // The first round ends when the warning about replacing regi.vcf is answered No, and the dialog
  // opens again. The second round chooses uj.cir, and its question is answered Yes, so the book is
  // written as uj.vcf.
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  EXPECT_EQ(prompts_.asked, (std::vector<std::string>{"save dialog", "Kérdés", "Figyelmeztetés",
                                                      "save dialog", "Kérdés"}));
  // Because replacing was refused, regi.vcf still holds the bytes that were written into it before
  // the save.
  EXPECT_EQ(ReadBytes(dir_.File("regi.vcf")), "mas");
  EXPECT_FALSE(Exists(dir_.File("regi.cir")));
  EXPECT_FALSE(Exists(dir_.File("uj.cir")));
  EXPECT_TRUE(book.IsBoundTo(dir_.File("uj.vcf")));
  EXPECT_TRUE(book.KeepsExtras());
  EXPECT_EQ(LeftOutSummary(book), kLeftOut);
  const std::string written = ReadBytes(dir_.File("uj.vcf"));
  // Each of these properties is one the .cir format would drop. Finding them in uj.vcf shows that
  // the vCard save kept them.
  for (const char* kept : {"NOTE:második", "BDAY:--0517", "X-EGYEB:valami",
                           "EMAIL:anna.kiss.hosszu@egyetem.example.hu", "UID:u-2"}) {
    EXPECT_NE(written.find(kept), std::string::npos) << kept << " in\n" << written;
  }
}

TEST_F(SaveAsCir, TheVCardNameReplacesTheChosenSuffix) {
  // The folder is created first, so that a path inside it can be chosen and written.
  ASSERT_EQ(::mkdir(dir_.File("mappa.v2").c_str(), 0700), 0);
  const struct {
    const char* chosen;
    const char* saved;
  } cases[] = {
      {"konyv.cir", "konyv.vcf"},
      {"mappa.v2/konyv", "mappa.v2/konyv.vcf"},  // a dot in a folder's name is no suffix
      {".konyv", ".konyv.vcf"},                  // nor is the dot of a hidden file
      {"konyv.tar.cir", "konyv.tar.vcf"},
  };
  for (const auto& c : cases) {
    // Each case uses a fresh book opened from the same vCard file and pushes its own dialog name
    // and Yes answer. A Yes writes the vCard name, so the chosen name must never exist afterwards.
    TAdatlapLista book;
    Open(book);
    prompts_.file_names.push_back(dir_.File(c.chosen));
    prompts_.answers.push_back(TAnswer::Yes);
    ASSERT_TRUE(book.SaveBookAs(prompts_)) << c.chosen;
    EXPECT_EQ(book.FileName(), dir_.File(c.saved));
    EXPECT_TRUE(Exists(dir_.File(c.saved))) << c.saved;
    EXPECT_FALSE(Exists(dir_.File(c.chosen))) << c.chosen;
  }
}

TEST_F(SaveAsCir, TheFirstSaveOfANewBookHoldingExtrasAsksToo) {
  TAdatlapLista opened;
  Open(opened);
  // A new book that took the cards whole, as an import into it may.
  TAdatlapLista book;
  const std::vector<TAdatlap> records{opened.Record(0), opened.Record(1)};
  // This book was never opened from a file. Its records come with the shared extras of the opened
  // book, so its first SaveBook goes to the save dialog and then asks the same question.
  book.AppendCommittedRecords(records, {opened.SharedExtras(0), opened.SharedExtras(1)});
  prompts_.file_names.push_back(dir_.File("uj.cir"));
  prompts_.answers.push_back(TAnswer::Cancel);
  EXPECT_FALSE(book.SaveBook(prompts_));
  EXPECT_EQ(prompts_.asked, (std::vector<std::string>{"save dialog", "Kérdés"}));
  // A cancelled first save leaves the book with no file and writes nothing.
  EXPECT_FALSE(book.FileOpen());
  EXPECT_FALSE(Exists(dir_.File("uj.cir")));
}

}  // namespace
}  // namespace cimtekercs::interchange
