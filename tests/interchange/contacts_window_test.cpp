// File > "Importálás..." and "Exportálás...": contacts into the active phone book and out of it.
#include <sys/stat.h>

#include <QDir>
#include <filesystem>

#include "interchange/contactfile.h"
#include "phonebook/adatlaplista.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// Two vCard 3.0 cards: the first has a TEL, the second has a name suffix, which the import reports
// as one skipped item.
const char* const kTwoCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL:+36 1 111\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Szabó;Péter;;;Jr.\r\nEND:VCARD\r\n";

class ContactsWindowTest : public WindowTest {
 protected:
  // The scripted open dialog answers `file` (and `filter`, when given) for the import.
  void Import(const char* file, const QString& filter = {}) {
    // The answers are queued before the action fires, because the triggered import takes them from
    // TDialogs while it runs.
    TDialogs::SetNextFileName(QString::fromStdString(Path(file)));
    if (!filter.isEmpty()) TDialogs::SetNextFilter(filter);
    Trigger("Importalas1");
  }
  static QString LastMessage() {
    // An empty log gives an empty string, so a check made before any dialog does not read past an
    // empty list.
    return TDialogs::Log().empty() ? QString() : TDialogs::Log().back().text;
  }
  // The surnames of a saved book, as a reader of the file sees them.
  std::vector<std::string> SavedSurnames(const char* file) const {
    TAdatlapLista saved;
    // Opens a separate TAdatlapLista on the file, so what is checked is the bytes on disk, not the
    // window's book in memory.
    saved.OpenBook(Path(file));
    std::vector<std::string> surnames;
    for (std::size_t i = 0; i < saved.ListSize(); ++i) {
      surnames.emplace_back(saved.Record(i).vnev.View());
    }
    return surnames;
  }
  // A committed record with the given surname in the active book.
  void CommitRecord(const QString& surname) {
    // Starts a new record, types the surname into the active book's vnev field and commits it with
    // felvitel, which leaves one committed record and an undo step labelled as the commit.
    Trigger("UjElemButton");
    Type(Edit(main->ActivePhoneBook(), "vnev"), surname);
    Trigger("felvitel");
  }
};

TEST_F(ContactsWindowTest, ImportWithoutAPhoneBookOpensANewOneAndReports) {
  WriteFile(Path("a.vcf"), kTwoCards);
  Import("a.vcf");
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  // Both cards arrive as committed records, the book counts as modified, and the form shows the
  // first card's surname.
  EXPECT_EQ(book->Book().StatusText(), "2:1");
  EXPECT_TRUE(book->Book().Modified());
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kovács"));
  EXPECT_EQ(book->Book().Record(1).knev.View(), "P\xE9ter");
  EXPECT_EQ(MessageTitles(), QStringList{QStringLiteral("Információ")});
  // The report counts read records, shortened fields and skipped items, then names the skipped
  // suffix by card number and name.
  EXPECT_EQ(LastMessage(),
            QStringLiteral("2 adatlap beolvasva; 0 mező rövidítve, 1 elem kimaradt\n"
                           "2. névjegy (Szabó Péter): Név utótag kimaradt: \"Jr.\""));
  EXPECT_TRUE(Action("Exportalas1")->isEnabled());
}

TEST_F(ContactsWindowTest, AnImportIsOneStepToUndoAndRedo) {
  TCimtekercs_form* book = NewBook();
  CommitRecord(QStringLiteral("Első"));
  WriteFile(Path("a.vcf"), kTwoCards);
  Import("a.vcf");
  // One committed record plus two imported gives 3; the undo below removes both imported records
  // in one step and its label goes back to the commit.
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
  QAction* undo = Child<QAction>(book, "Visszavonas1");
  EXPECT_EQ(undo->text(), QStringLiteral("Visszav&onás: Importálás"));

  Trigger(book, "Visszavonas1");
  ASSERT_EQ(book->Book().ListSize(), 1u);
  EXPECT_EQ(book->Book().StatusText(), "1:1");
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));
  EXPECT_EQ(undo->text(), QStringLiteral("Visszav&onás: Felvétel"));

  Trigger(book, "Ujra1");
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_EQ(book->Book().Record(2).vnev.View(), "Szab\xF3");
  EXPECT_EQ(book->Book().Count(), 3);
}

TEST_F(ContactsWindowTest, WithAutosaveTheBookIsSavedWholeAfterTheImportAndItsUndo) {
  TCimtekercs_form* book = NewBook();
  CommitRecord(QStringLiteral("Első"));
  TDialogs::SetNextFileName(QString::fromStdString(Path("b.cir")));
  Trigger("SaveAs1");
  Trigger("Autosave1");
  WriteFile(Path("a.csv"), "Vezetéknév;Keresztnév\r\nNagy;Éva\r\nKis;Ádám\r\n");
  Import("a.csv", QStringLiteral("CSV (*.csv *.txt)"));
  EXPECT_EQ(main->PhoneBooks().size(), 1);
  // With autosave turned on after Save As, the book is written at once, so it stays unmodified and
  // the file holds all three records in order; the undo writes the one-record book again.
  EXPECT_FALSE(book->Book().Modified());
  EXPECT_EQ(SavedSurnames("b.cir"), (std::vector<std::string>{"Els\xF4", "Nagy", "Kis"}));
  EXPECT_EQ(book->Book().StatusText(), "3:1");

  Trigger(book, "Visszavonas1");
  EXPECT_FALSE(book->Book().Modified());
  EXPECT_EQ(SavedSurnames("b.cir"), std::vector<std::string>{"Els\xF4"});
}

TEST_F(ContactsWindowTest, ARecordBeingEnteredKeepsItsTypedTextsAndCommitsLast) {
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Gépelt"));
  WriteFile(Path("a.vcf"), kTwoCards);
  Import("a.vcf");
  // The typed but uncommitted text survives the import, and when it is committed the typed record
  // comes after the two imported ones, at index 2.
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Gépelt"));
  EXPECT_EQ(Status(0), QStringLiteral("2:3"));
  Trigger("felvitel");
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_EQ(book->Book().Record(0).vnev.View(), "Kov\xE1" "cs");
  EXPECT_EQ(book->Book().Record(2).vnev.View(), "G\xE9pelt");
  EXPECT_EQ(book->Book().StatusText(), "3:1");  // the commit button goes to the first record
}

TEST_F(ContactsWindowTest, AFileThatIsNoContactFileChangesNothing) {
  const struct {
    const char* file;
    const char* bytes;
    const char* message;
  } cases[] = {
      {"x.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n\x01\x02", "A file nem vCard"},
      {"empty.vcf", "", "A file üres"},
      {"unknown.csv", "Foo;Bar\r\n1;2\r\n", "A file nem vCard, és CSV-fejléce sem ismert"},
  };
  TCimtekercs_form* book = NewBook();
  CommitRecord(QStringLiteral("Első"));
  const QAction* undo = Child<QAction>(book, "Visszavonas1");
  // Every bad file gives an error titled "Hiba" whose text starts with the case's message, while
  // the book and its undo label stay as they were after the one commit.
  for (const auto& c : cases) {
    WriteFile(Path(c.file), c.bytes);
    const auto before = TDialogs::Log().size();
    Import(c.file);
    ASSERT_EQ(TDialogs::Log().size(), before + 2) << c.file;  // the file dialog, then the error
    EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Hiba")) << c.file;
    EXPECT_TRUE(LastMessage().startsWith(QString::fromUtf8(c.message))) << c.file;
    EXPECT_EQ(book->Book().StatusText(), "1:1") << c.file;
    EXPECT_EQ(undo->text(), QStringLiteral("Visszav&onás: Felvétel")) << c.file;
  }
  // A cancelled dialog, and a missing file: nothing changes either.
  TDialogs::SetNextFileName(std::nullopt);
  // With no file name queued the dialog counts as cancelled; the import of a file that does not
  // exist follows it.
  Trigger("Importalas1");
  Import("missing.vcf");
  EXPECT_EQ(book->Book().ListSize(), 1u);
  EXPECT_EQ(main->PhoneBooks().size(), 1);
}

TEST_F(ContactsWindowTest, ExportWritesTheFormatOfTheChosenFilterAndReadsBackWhole) {
  WriteFile(Path("a.vcf"), kTwoCards);
  Import("a.vcf");
  const struct {
    const char* name;
    const char* filter;
    const char* written;
    const char* holds;
  } cases[] = {
      {"out3.vcf", "vCard 3.0 (*.vcf)", "out3.vcf", "VERSION:3.0\r\n"},
      {"out4", "vCard 4.0 (*.vcf)", "out4.vcf", "VERSION:4.0\r\n"},
      {"out", "CSV, pontosvesszővel tagolt (*.csv)", "out.csv", "Kovács;Anna;"},
  };
  // One reference serves the whole loop: exporting does not change the book, so each file read
  // back is compared with the same records.
  const TAdatlapLista& book = main->ActivePhoneBook()->Book();
  for (const auto& c : cases) {
    TDialogs::SetNextFileName(QString::fromStdString(Path(c.name)));
    TDialogs::SetNextFilter(QString::fromUtf8(c.filter));
    Trigger("Exportalas1");
    // The written name follows the filter: "out4" gains ".vcf" and "out" gains ".csv", while
    // "out3.vcf" already has its extension.
    const std::string bytes = ReadFile(Path(c.written));
    EXPECT_NE(bytes.find(c.holds), std::string::npos) << c.written;
    const auto back = interchange::ReadContactFile(bytes).records;
    ASSERT_EQ(back.size(), book.ListSize()) << c.written;
    for (std::size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].vnev.View(), book.Record(i).vnev.View()) << c.written;
      // tel[0] is compared for both cards, including the second, whose source card had no TEL
      // line.
      EXPECT_EQ(back[i].tel[0].View(), book.Record(i).tel[0].View()) << c.written;
    }
  }
  // A name that is a folder cannot be written: the general error report, nothing else.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.vcf")));
  const auto before = TDialogs::Log().size();
  TDialogs::SetNextFileName(QString::fromStdString(Path("taken.vcf")));
  Trigger("Exportalas1");
  // Two entries again, the file dialog and then the report, whose title differs from the import
  // errors' "Hiba".
  ASSERT_EQ(TDialogs::Log().size(), before + 2);
  EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Címtekercs"));
}

TEST_F(ContactsWindowTest, ExportNeverGoesOverTheBookAndAReplacedFileStaysPrivate) {
  NewBook();
  CommitRecord(QStringLiteral("Első"));
  TDialogs::SetNextFileName(QString::fromStdString(Path("k.cir")));
  Trigger("SaveAs1");
  const std::string saved = ReadFile(Path("k.cir"));
  // A one-record book is exactly kRecordSize bytes, so comparing the whole file below shows
  // whether the book was touched.
  ASSERT_EQ(saved.size(), kRecordSize);
  std::filesystem::create_symlink(Path("k.cir"), Path("link.csv"));
  const QString csv = QStringLiteral("CSV, pontosvesszővel tagolt (*.csv)");
  // The book's own path and a symlink to it are both refused with the same message, and the book's
  // bytes stay as saved.
  for (const char* name : {"k.cir", "link.csv"}) {
    TDialogs::SetNextFileName(QString::fromStdString(Path(name)));
    TDialogs::SetNextFilter(csv);
    Trigger("Exportalas1");
    EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Címtekercs")) << name;
    EXPECT_EQ(LastMessage(), QStringLiteral("Az export nem kerülhet a címtekercs fájljának helyére."))
        << name;
    EXPECT_EQ(ReadFile(Path("k.cir")), saved) << name;
  }

  const std::string private_file = Path("private.csv");
  WriteFile(private_file, "old");
  // The 0600 mode is set before the export; afterwards the contents are new but the mode is still
  // 0600.
  ASSERT_EQ(::chmod(private_file.c_str(), 0600), 0);
  TDialogs::SetNextFileName(QString::fromStdString(private_file));
  TDialogs::SetNextFilter(csv);
  Trigger("Exportalas1");
  EXPECT_NE(ReadFile(private_file).find("Első;"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(private_file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(ContactsWindowTest, AHugeValueIsReportedByItsStartAndLength) {
  // 2 << 20 gives 2097152 x's; with "Nagy" in front the surname is 2097156 characters, the length
  // the report gives.
  WriteFile(Path("huge.csv"),
            "Vezetéknév;Keresztnév\r\nNagy" + std::string(2 << 20, 'x') + ";Éva\r\n");
  Import("huge.csv", QStringLiteral("CSV (*.csv *.txt)"));
  ASSERT_EQ(TDialogs::Log().back().title, QStringLiteral("Információ"));
  // The report stays under 1000 characters: it quotes the start of the value and its length rather
  // than the whole value.
  EXPECT_LT(LastMessage().size(), 1000);
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("x…\" (2097156 karakter) -> \"Nagyxxx")))
      << LastMessage().left(400).toStdString();
  // The stored surname is cut to its first 40 characters: "Nagy" and 36 x's.
  EXPECT_EQ(main->ActivePhoneBook()->Book().Record(0).vnev.Text(), "Nagy" + std::string(36, 'x'));
}

}  // namespace
}  // namespace cimtekercs::testing
