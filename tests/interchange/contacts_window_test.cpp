// File > "Importálás..." and "Exportálás...": contacts into the active phone book and out of it.
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

const char* const kTwoCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL:+36 1 111\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Szabó;Péter;;;Jr.\r\nEND:VCARD\r\n";

class ContactsWindowTest : public WindowTest {
 protected:
  // The scripted open dialog answers `file` for the import.
  void Import(const std::string& file, const QString& filter = {}) {
    TDialogs::SetNextFileName(QString::fromStdString(file));
    if (!filter.isEmpty()) TDialogs::SetNextFilter(filter);
    Trigger("Importalas1");
  }
  QString LastMessage() const {
    return TDialogs::Log().empty() ? QString() : TDialogs::Log().back().text;
  }
};

TEST_F(ContactsWindowTest, TheItemsComeAfterTheFileMenusOwnBehindASeparator) {
  const QList<QAction*> items = Child<QMenu>(main.get(), "File1")->actions();
  ASSERT_EQ(items.size(), 11);
  EXPECT_EQ(items[7]->objectName(), QStringLiteral("Exit2"));
  EXPECT_TRUE(items[8]->isSeparator());
  EXPECT_EQ(items[9]->text(), QStringLiteral("Importálás..."));
  EXPECT_EQ(items[10]->text(), QStringLiteral("Exportálás..."));
  EXPECT_TRUE(Action("Importalas1")->isEnabled());
  EXPECT_FALSE(Action("Exportalas1")->isEnabled());  // nothing to export without a phone book
  NewBook();
  EXPECT_TRUE(Action("Exportalas1")->isEnabled());
}

TEST_F(ContactsWindowTest, ImportWithoutAPhoneBookOpensANewOneAndReports) {
  WriteFile(Path("a.vcf"), kTwoCards);
  Import(Path("a.vcf"));
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Book().StatusText(), "2:1");
  EXPECT_TRUE(book->Book().Modified());
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kovács"));
  EXPECT_EQ(book->Book().Record(1).knev.View(), "P\xE9ter");
  EXPECT_EQ(MessageTitles(), QStringList{QStringLiteral("Információ")});
  EXPECT_EQ(LastMessage(),
            QStringLiteral("2 adatlap beolvasva; 0 mező rövidítve, 1 elem kimaradt\n"
                           "2. névjegy (Szabó Péter): Név utótag kimaradt: \"Jr.\""));
  EXPECT_TRUE(Action("Save1")->isEnabled());
}

TEST_F(ContactsWindowTest, ImportIntoTheActiveBookWithAutosaveSavesItWholeOnce) {
  // A bound book: Save As first, then autosave on.
  TCimtekercs_form* book = NewBook();
  TDialogs::SetNextFileName(QString::fromStdString(Path("b.cir")));
  Trigger("SaveAs1");
  Trigger("Autosave1");
  WriteFile(Path("a.csv"), "Vezetéknév;Keresztnév\r\nNagy;Éva\r\nKis;Ádám\r\n");
  Import(Path("a.csv"), QStringLiteral("CSV (*.csv *.txt)"));
  EXPECT_EQ(main->PhoneBooks().size(), 1);
  EXPECT_FALSE(book->Book().Modified());
  EXPECT_EQ(ReadFile(Path("b.cir")).size(), 2 * kRecordSize);
  EXPECT_EQ(book->Book().StatusText(), "2:1");
}

TEST_F(ContactsWindowTest, ARecordBeingEnteredKeepsItsTypedTextsAndCommitsLast) {
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Gépelt"));
  WriteFile(Path("a.vcf"), kTwoCards);
  Import(Path("a.vcf"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Gépelt"));
  EXPECT_EQ(Status(0), QStringLiteral("2:3"));
  Trigger("felvitel");
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_EQ(book->Book().Record(0).vnev.View(), "Kov\xE1" "cs");
  EXPECT_EQ(book->Book().Record(2).vnev.View(), "G\xE9pelt");
  EXPECT_EQ(book->Book().StatusText(), "3:1");
}

TEST_F(ContactsWindowTest, AFileThatIsNoContactFileChangesNothing) {
  WriteFile(Path("x.pdf"), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  Import(Path("x.pdf"));
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
  EXPECT_EQ(MessageTitles(), QStringList{QStringLiteral("Hiba")});
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("A file nem vCard")));

  TDialogs::SetNextFileName(std::nullopt);  // cancelled
  Trigger("Importalas1");
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
  EXPECT_EQ(MessageTitles().size(), 1);
}

TEST_F(ContactsWindowTest, ExportWritesTheFormatOfTheChosenFilter) {
  WriteFile(Path("a.vcf"), kTwoCards);
  Import(Path("a.vcf"));
  const struct {
    const char* name;
    const char* filter;
    const char* written;
    const char* holds;
  } cases[] = {
      {"out3.vcf", "vCard 3.0 (*.vcf)", "out3.vcf", "VERSION:3.0\r\n"},
      {"out4", "vCard 4.0 (*.vcf)", "out4.vcf", "VERSION:4.0\r\n"},
      {"out.csv", "CSV, pontosvesszővel tagolt (*.csv)", "out.csv", "Kovács;Anna;"},
  };
  for (const auto& c : cases) {
    TDialogs::SetNextFileName(QString::fromStdString(Path(c.name)));
    TDialogs::SetNextFilter(QString::fromUtf8(c.filter));
    Trigger("Exportalas1");
    EXPECT_NE(ReadFile(Path(c.written)).find(c.holds), std::string::npos) << c.written;
  }
  // A folder that does not exist: the general error report, nothing else.
  TDialogs::SetNextFileName(QString::fromStdString(Path("nope/x.vcf")));
  Trigger("Exportalas1");
  EXPECT_EQ(MessageTitles().back(), QStringLiteral("Címtekercs"));
  EXPECT_EQ(LastMessage(), QStringLiteral("File not found."));
}

}  // namespace
}  // namespace cimtekercs::testing
