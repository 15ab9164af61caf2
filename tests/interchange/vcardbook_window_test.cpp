// vCard books in the windows: opened, saved as either kind, imported into and exported whole.
#include <QFileInfo>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// A phone's card: a note and an e-mail address longer than the record's field.
const char* const kPhoneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\n"
    "EMAIL;TYPE=INTERNET:anna.kiss.hosszu@egyetem.example.hu\r\nNOTE:hívja reggel\r\n"
    "UID:u-1\r\nEND:VCARD\r\n";

const QString kCirFilter = QStringLiteral("Címtekercs File (*.cir)");
const QString kVcfFilter = QStringLiteral("vCard címtekercs (*.vcf)");

class VCardBookWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    interchange::InstallBookKinds();
    WindowTest::SetUp();
    WriteFile(Path("telefon.vcf"), kPhoneCard);
  }
  void TearDown() override {
    WindowTest::TearDown();
    // Clears any book-storage chooser a test left set, after the base teardown, so it does not
    // carry into the next test.
    SetBookStorageChooser({});
  }
  // File ▸ Open with the scripted dialog answering `file`.
  TCimtekercs_form* OpenBook(const char* file) {
    TDialogs::SetNextFileName(QString::fromStdString(Path(file)));
    Trigger("Open1");
    return main->ActivePhoneBook();
  }
  // Save As with the scripted dialog answering `file` (and `filter`, when given).
  void SaveAs(const char* file, const QString& filter = {}) {
    TDialogs::SetNextFileName(QString::fromStdString(Path(file)));
    // With an empty filter no filter is scripted, so the dialog keeps the kind it starts on; the
    // second Save As in the vcf test relies on this.
    if (!filter.isEmpty()) TDialogs::SetNextFilter(filter);
    Trigger("SaveAs1");
  }
  QString Caption(const char* file) const {
    return QStringLiteral("Címtekercs - ") + QString::fromStdString(Path(file));
  }
  // Precondition: the dialog log is not empty, since back() on an empty log is undefined.
  static const TDialogs::Asked& LastAsked() { return TDialogs::Log().back(); }
  bool Exists(const char* file) const {
    return QFileInfo::exists(QString::fromStdString(Path(file)));
  }
};

TEST_F(VCardBookWindowTest, FileOpenOffersBothKindsAndOpensAVCardBookAsABook) {
  TCimtekercs_form* book = OpenBook("telefon.vcf");
  // Opening asks nothing but the file dialog, so exactly one entry is logged.
  ASSERT_EQ(TDialogs::Log().size(), 1u);
  EXPECT_EQ(TDialogs::Log()[0].kind, TDialogs::Kind::OpenFile);
  EXPECT_EQ(
      TDialogs::Log()[0].filters,
      (QStringList{kCirFilter, kVcfFilter, QStringLiteral("Minden címtekercs (*.cir *.vcf)")}));
  EXPECT_EQ(TDialogs::Log()[0].first_filter, kCirFilter);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->windowTitle(), Caption("telefon.vcf"));
  // A book opened from a .vcf keeps the card fields the record cannot hold, such as the note, long
  // e-mail and UID.
  EXPECT_TRUE(book->Book().KeepsExtras());
  EXPECT_TRUE(book->Book().IsBoundTo(Path("telefon.vcf")));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss"));
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));

  // The command line opens one the same way.
  WriteFile(Path("masik.vcf"), kPhoneCard);
  main->OpenBookFiles({QString::fromStdString(Path("masik.vcf"))});
  EXPECT_EQ(main->ActivePhoneBook()->windowTitle(), Caption("masik.vcf"));
  EXPECT_TRUE(main->ActivePhoneBook()->Book().KeepsExtras());
}

TEST_F(VCardBookWindowTest, ABookEndingInATornCardOpensWholeAndSaysSo) {
  // What a commit stopped part-way leaves: the start of a card.
  WriteFile(Path("telefon.vcf"), std::string(kPhoneCard) + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fé");
  TCimtekercs_form* book = OpenBook("telefon.vcf");
  ASSERT_NE(book, nullptr);
  // Two entries: the open dialog, then the warning about card 2.
  ASSERT_EQ(TDialogs::Log().size(), 2u);
  EXPECT_EQ(LastAsked().icon, QMessageBox::Warning);
  EXPECT_TRUE(LastAsked().text.startsWith(QStringLiteral("2. névjegy: csonka")))
      << LastAsked().text.toStdString();
  EXPECT_EQ(book->windowTitle(), Caption("telefon.vcf"));
  EXPECT_TRUE(book->Book().IsBoundTo(Path("telefon.vcf")));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss"));
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));

  // The next commit, autosaved, writes over the torn card.
  Trigger("Autosave1");
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Nagy"));
  Trigger("felvitel");
  const std::string saved = ReadFile(Path("telefon.vcf"));
  EXPECT_EQ(saved.find("N:Fé"), std::string::npos) << saved;
  // "END:VCARD\r\n" is 11 bytes, so its last match sitting at size minus 11 means the file ends
  // with a whole card and no torn tail.
  EXPECT_EQ(saved.rfind("END:VCARD\r\n"), saved.size() - 11) << saved;
  // Kiss and Nagy; the torn card was never added to the list.
  EXPECT_EQ(book->Book().ListSize(), 2u);
}

TEST_F(VCardBookWindowTest, SaveAsVcfTurnsACirBookIntoAVCardBookFromThenOn) {
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Első"));
  Trigger("felvitel");
  // A name without a suffix takes the one of the kind chosen in the dialog.
  SaveAs("uj", kVcfFilter);
  // Save As offers only the two kinds, without the combined filter the Open dialog adds.
  EXPECT_EQ(LastAsked().filters, (QStringList{kCirFilter, kVcfFilter}));
  EXPECT_EQ(LastAsked().first_filter, kCirFilter);
  EXPECT_EQ(book->windowTitle(), Caption("uj.vcf"));
  EXPECT_TRUE(book->Book().KeepsExtras());
  EXPECT_FALSE(book->Book().Modified());
  // rfind from position 0 only matches at the start, so this checks the file begins with a card.
  EXPECT_EQ(ReadFile(Path("uj.vcf")).rfind("BEGIN:VCARD\r\n", 0), 0u);

  // An autosaved commit appends a card to it; the next Save As offers the vCard kind first.
  Trigger("Autosave1");
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Második"));
  Trigger("felvitel");
  EXPECT_FALSE(book->Book().Modified());
  // A fresh list reads the file from disk, proving the autosaved card was really written.
  TAdatlapLista saved;
  saved.OpenBook(Path("uj.vcf"));
  ASSERT_EQ(saved.ListSize(), 2u);
  EXPECT_EQ(saved.Record(1).vnev.View(), "M\xE1sodik");
  SaveAs("harmadik");
  // No filter is scripted, so the dialog starts on the vCard kind because the book is now a vCard
  // book, and "harmadik" takes .vcf.
  EXPECT_EQ(LastAsked().first_filter, kVcfFilter);
  EXPECT_EQ(book->windowTitle(), Caption("harmadik.vcf"));
}

TEST_F(VCardBookWindowTest, SaveAsCirAsksWhatWouldBeLeftOutAndEachAnswerDoesWhatItSays) {
  TCimtekercs_form* book = OpenBook("telefon.vcf");
  // Scans the log from the newest entry back for the last message box, returning an empty Asked
  // when there is none.
  const auto question = [this] {
    for (auto it = TDialogs::Log().rbegin(); it != TDialogs::Log().rend(); ++it) {
      if (it->kind == TDialogs::Kind::Message) return *it;
    }
    return TDialogs::Asked{};
  };

  // Igen: the same name with .vcf, as a vCard book.
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  SaveAs("masolat.cir");
  EXPECT_EQ(question().title, QStringLiteral("Kérdés"));
  EXPECT_EQ(question().icon, QMessageBox::Information);
  EXPECT_EQ(question().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Each count comes from kPhoneCard: one NOTE, one e-mail longer than the record's field, one
  // UID.
  EXPECT_EQ(question().text,
            QStringLiteral("A .cir címtekercsből kimaradna: 1 megjegyzés, 1 hosszú e-mail cím, "
                           "1 azonosító (UID).\nvCard címtekercsként menti?\n"
                           "Igen: masolat.vcf · Nem: masolat.cir, ezek nélkül"));
  // Yes saves under the same name with .vcf instead, so no .cir is written.
  EXPECT_FALSE(Exists("masolat.cir"));
  EXPECT_EQ(book->windowTitle(), Caption("masolat.vcf"));
  EXPECT_NE(ReadFile(Path("masolat.vcf")).find("NOTE:hívja reggel"), std::string::npos);

  // Mégse: nothing saved, the book stays as it was.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  SaveAs("masolat.cir");
  EXPECT_FALSE(Exists("masolat.cir"));
  EXPECT_EQ(book->windowTitle(), Caption("masolat.vcf"));
  EXPECT_TRUE(book->Book().KeepsExtras());

  // Nem: the .cir book, the extras left out, the window now a .cir book's.
  TDialogs::SetNextAnswer(QMessageBox::No);
  SaveAs("masolat.cir");
  EXPECT_EQ(book->windowTitle(), Caption("masolat.cir"));
  EXPECT_FALSE(book->Book().KeepsExtras());
  EXPECT_FALSE(book->Book().Modified());
  // A .cir book holding one record is exactly one record's size.
  EXPECT_EQ(ReadFile(Path("masolat.cir")).size(), kRecordSize);
  // The masolat.vcf written by the Yes answer is left untouched.
  EXPECT_EQ(ReadFile(Path("masolat.vcf")).find("BEGIN:VCARD"), 0u);
  // Nothing is left to ask about.
  const auto before = TDialogs::Log().size();
  SaveAs("harmadik.cir");
  // Only the save dialog is logged: a book that no longer keeps extras has nothing to warn about.
  EXPECT_EQ(TDialogs::Log().size(), before + 1);
}

TEST_F(VCardBookWindowTest, AnImportIntoAVCardBookKeepsTheCardsWholeThroughUndoAndRedo) {
  TCimtekercs_form* book = OpenBook("telefon.vcf");
  WriteFile(Path("uj.vcf"),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nNOTE:új ismerős\r\n"
            "BDAY:1980-05-17\r\nEND:VCARD\r\n");
  TDialogs::SetNextFileName(QString::fromStdString(Path("uj.vcf")));
  Trigger("Importalas1");
  // The import reports one card read, with nothing shortened or skipped.
  EXPECT_EQ(LastAsked().text,
            QStringLiteral("1 adatlap beolvasva; 0 mező rövidítve, 0 elem kimaradt"));
  ASSERT_EQ(book->Book().ListSize(), 2u);
  // Reads the imported record's NOTE; "(none)" means the record has no extras at all, while ""
  // means extras without a NOTE.
  const auto note = [book] {
    const TExtras* extras = book->Book().Extras(1);
    return extras ? extras->Value("NOTE").value_or("") : std::string("(none)");
  };
  EXPECT_EQ(note(), "új ismerős");
  // Undo takes the imported record back out.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(book->Book().ListSize(), 1u);
  // Redo brings it back with its extras, not only its record fields.
  Trigger(book, "Ujra1");
  EXPECT_EQ(note(), "új ismerős");

  // Save writes to telefon.vcf, the file the book is bound to, so both cards must keep their extra
  // lines.
  Trigger("Save1");
  const std::string saved = ReadFile(Path("telefon.vcf"));
  for (const char* kept : {"NOTE:új ismerős", "BDAY:1980-05-17", "NOTE:hívja reggel"}) {
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;
  }
}

TEST_F(VCardBookWindowTest, TheExportOfAVCardBookToVCardWritesItsCardsWhole) {
  OpenBook("telefon.vcf");
  // Each case pairs an export filter with the substrings its output must contain.
  const struct {
    const char* filter;
    std::vector<const char*> kept;
  } cases[] = {
      {"vCard 3.0 (*.vcf)", {"NOTE:hívja reggel", "anna.kiss.hosszu@egyetem.example.hu", "UID:u-1"}},
      // 4.0 in its own forms: a UID that is no URI says it is text.
      {"vCard 4.0 (*.vcf)",
       {"VERSION:4.0\r\n", "NOTE:hívja reggel", "anna.kiss.hosszu@egyetem.example.hu",
        "UID;VALUE=text:u-1"}},
  };
  for (const auto& c : cases) {
    // Both cases write ki.vcf, so each read sees only that case's export.
    TDialogs::SetNextFileName(QString::fromStdString(Path("ki.vcf")));
    TDialogs::SetNextFilter(QString::fromUtf8(c.filter));
    Trigger("Exportalas1");
    const std::string written = ReadFile(Path("ki.vcf"));
    for (const char* kept : c.kept) {
      EXPECT_NE(written.find(kept), std::string::npos) << c.filter << ": " << kept << " in\n"
                                                       << written;
    }
  }
}

}  // namespace
}  // namespace cimtekercs::testing
