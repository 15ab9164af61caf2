// File ▸ "Korábbi változatok...": where it stands, what it lists, the version it opens, and the
// status bar line of a version that could not be kept.
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "phonebook/ansitext.h"
#include "tests/shell/window_support.h"
#include "tests/versions/versions_support.h"
#include "versions/versionsdialog.h"

namespace cimtekercs::testing {
namespace {

class VersionsWindowTest : public WindowTest {
 protected:
  // Begins and commits one record per surname; the window then shows the first.
  void Add(TCimtekercs_form* book, const QStringList& surnames) {
    for (const QString& surname : surnames) {
      // Each surname begins a new record, fills the "vnev" edit and commits it.
      Trigger("UjElemButton");
      Type(Edit(book, "vnev"), surname);
      Trigger("felvitel");
    }
  }
  static QStringList Surnames(const TCimtekercs_form* book) {
    QStringList names;
    for (std::size_t i = 0; i < book->Book().ListSize(); ++i) {
      // In list order, so the tests can tell a sorted book from the order typed.
      names << QString::fromStdString(ansitext::ToUtf8(book->Book().Record(i).vnev.View()));
    }
    return names;
  }
  // Runs File ▸ "Korábbi változatok..." and hands its dialog, once shown, to `use`.
  void WithVersionsDialog(const std::function<void(versions::TVersionsDialog&)>& use) {
    bool used = false;
    QTimer look;
    // The zero-interval timer keeps firing while the menu command runs, so it catches the dialog
    // once it is the active modal widget. used makes it act only once.
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<versions::TVersionsDialog*>(QApplication::activeModalWidget());
      if (used || dialog == nullptr || !dialog->isVisible()) return;
      used = true;
      use(*dialog);
      // A dialog still open is rejected so that Trigger can return to the test.
      if (dialog->isVisible()) dialog->reject();
    });
    look.start(0);
    Trigger("KorabbiValtozatok1");
    EXPECT_TRUE(used) << "the dialog did not show";
  }

  // Points the versions folder at the test's own data folder; its destructor puts XDG_DATA_HOME
  // back, including after the last test changes it.
  VersionsHome home{dir.filePath(QStringLiteral("data")).toStdString()};
};

TEST_F(VersionsWindowTest, TheItemStandsBeforeExitsSeparatorWithAnAccessKeyOfItsOwn) {
  auto* file = Child<QMenu>(main.get(), "File1");
  const QList<QAction*> items = file->actions();
  const auto at = items.indexOf(Action("KorabbiValtozatok1"));
  ASSERT_GT(at, 0);
  EXPECT_EQ(items[at]->text(), QStringLiteral("Korábbi &változatok..."));
  EXPECT_TRUE(items[at - 1]->isSeparator());
  // Before Exit's separator (other items of the program's own may follow it there).
  const auto exit_separator = items.indexOf(file->findChild<QAction*>(QStringLiteral("N4")));
  EXPECT_GT(exit_separator, at);
  ASSERT_LT(exit_separator + 1, items.size());
  EXPECT_EQ(items[exit_separator + 1]->objectName(), QStringLiteral("Exit2"));
  for (const QAction* other : items) {
    if (other == items[at]) continue;
    // No other File item may use "v" as its access key, so Alt+V reaches only this one.
    const auto amp = other->text().indexOf(QLatin1Char('&'));
    if (amp >= 0) {
      EXPECT_NE(other->text().at(amp + 1).toLower(), QLatin1Char('v'))
          << other->text().toStdString();
    }
  }
  // It needs a phone book, as Print does.
  EXPECT_FALSE(items[at]->isEnabled());
  NewBook();
  EXPECT_TRUE(items[at]->isEnabled());
}

TEST_F(VersionsWindowTest, ABooksVersionOpensFromTheListAsABookWithoutAFile) {
  const std::string path = Path("konyv.cir");
  TCimtekercs_form* book = NewBook();
  const QStringList typed = {QStringLiteral("Nagy"), QStringLiteral("Őri"),
                             QStringLiteral("Cukor")};
  Add(book, typed);
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Save1");
  // The first save made the file; the sorted book's save replaces it.
  Trigger(book, "Rendezes1");
  // The first save created the file and kept nothing. This save replaces the sorted book's file,
  // so the one version holds the order typed.
  Trigger("Save1");
  const auto kept = versions::ListVersions(path);
  ASSERT_EQ(kept.size(), 1u);

  WithVersionsDialog([&](versions::TVersionsDialog& dialog) {
    auto* table = Child<QTableWidget>(&dialog, "VersionsTable");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), versions::VersionTimeText(kept[0]));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}\. \d\d\. \d\d\. \d\d:\d\d:\d\d$)"))
                    .match(table->item(0, 0)->text())
                    .hasMatch())
        << table->item(0, 0)->text().toStdString();
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("3"));
    // Three records of 896 bytes each, written with Hungarian digit grouping and " bájt".
    EXPECT_EQ(table->item(0, 2)->text(),
              QLocale(QLocale::Hungarian).toString(3 * 896) + QStringLiteral(" bájt"));
    Child<QPushButton>(&dialog, "MegnyitasButton")->click();
  });

  ASSERT_EQ(main->PhoneBooks().size(), 2);
  TCimtekercs_form* copy = main->ActivePhoneBook();
  ASSERT_NE(copy, book);
  EXPECT_EQ(Surnames(copy), typed);
  EXPECT_EQ(Surnames(book), (QStringList{"Cukor", "Nagy", "Őri"}));
  EXPECT_EQ(copy->windowTitle(), QStringLiteral("Címtekercs - nevenincs (") +
                                     versions::VersionTimeText(kept[0]) + QStringLiteral(")"));
  // The opened version has no file and nothing to save, so it cannot write over the book.
  EXPECT_FALSE(copy->Book().FileOpen());
  EXPECT_FALSE(copy->Book().Modified());
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
  EXPECT_EQ(Edit(copy, "vnev")->text(), QStringLiteral("Nagy"));

  // The copy's own list is empty, and closing it asks nothing: it is the version, unchanged.
  WithVersionsDialog([&](versions::TVersionsDialog& dialog) {
    EXPECT_EQ(Child<QTableWidget>(&dialog, "VersionsTable")->rowCount(), 0);
    EXPECT_FALSE(Child<QPushButton>(&dialog, "MegnyitasButton")->isEnabled());
  });
  EXPECT_TRUE(copy->CloseWindow());
  EXPECT_TRUE(MessageTitles().isEmpty());
  EXPECT_EQ(versions::ListVersions(path).size(), 1u);
}

TEST_F(VersionsWindowTest, EnterOnARowOpensItAsADoubleClickDoes) {
  const std::string path = Path("konyv.cir");
  TCimtekercs_form* book = NewBook();
  Add(book, {QStringLiteral("Nagy"), QStringLiteral("Cukor")});
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Save1");
  Trigger(book, "Rendezes1");
  Trigger("Save1");
  ASSERT_EQ(versions::ListVersions(path).size(), 1u);

  WithVersionsDialog([&](versions::TVersionsDialog& dialog) {
    auto* table = Child<QTableWidget>(&dialog, "VersionsTable");
    table->setFocus();
    // Return on the focused table must open the version just as the open button does, with no
    // click needed.
    QTest::keyClick(table, Qt::Key_Return);
  });
  ASSERT_EQ(main->PhoneBooks().size(), 2);
  EXPECT_EQ(Surnames(main->ActivePhoneBook()), (QStringList{"Nagy", "Cukor"}));
}

TEST_F(VersionsWindowTest, AVersionThatCannotBeKeptIsOneLineInTheStatusBar) {
  const std::string path = Path("konyv.cir");
  // A plain file takes the place where the versions folder would be made under the XDG_DATA_HOME
  // set below.
  WriteFile(Path("in-the-way"), "");
  TCimtekercs_form* book = NewBook();
  Add(book, {QStringLiteral("Nagy")});
  TDialogs::SetNextFileName(QString::fromStdString(path));
  // This first save creates the file and keeps no version, so it needs no folder and says nothing.
  Trigger("Save1");
  ::setenv("XDG_DATA_HOME", Path("in-the-way/data").c_str(), 1);
  Add(book, {QStringLiteral("Kiss")});
  Trigger("Save1");
  EXPECT_FALSE(book->Book().Modified());
  // The second save still wrote both records, despite the failed version.
  EXPECT_EQ(ReadFile(path).size(), 2 * 896u);
  EXPECT_EQ(Status(1),
            QStringLiteral("Nem készült korábbi változat (konyv.cir): Invalid filename."));
  // The failure shows only in the status bar, with no message box.
  EXPECT_TRUE(MessageTitles().isEmpty());
}

}  // namespace
}  // namespace cimtekercs::testing
