// The window "Névsor", reached from the phone book window's View menu, through its controls.
#include "namelist/namelistwindow.h"

#include <cstdio>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>

#include "interchange/vcardbook.h"
#include "namelist/namelistmodel.h"
#include "phonebook/ansitext.h"
#include "phonebook/bookstorage.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

using namelist::TNevsor;

// Three version 3.0 cards. Kovács has a prefix, a telephone, a town, two groups and a birthday.
// Csizmár has only a group. Kiss's group "barátok" differs from Kovács's "Barátok" only in case,
// so the group box must offer the two as one entry.
const char kCards[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;János;;dr.;\r\nTEL:+36 30 123 4567\r\n"
    "ADR:;;;Budapest;;;\r\nCATEGORIES:Család,Barátok\r\nBDAY:1980-05-17\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Csizmár;Éva;;;\r\nCATEGORIES:Munka\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Ákos;;;\r\nCATEGORIES:barátok\r\nEND:VCARD\r\n";

// Installs the vCard book kinds before the base fixture builds the windows. Once the base teardown
// is done, it hands SetBookStorageChooser an empty chooser, so no storage choice outlives the
// test.
class NameListWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    interchange::InstallBookKinds();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetBookStorageChooser({});
  }
  // Begins and commits one record per "surname given-name" pair.
  void Add(TCimtekercs_form* book,
           std::initializer_list<std::pair<const char*, const char*>> people) {
    // For each pair, "UjElemButton" opens a blank record and "felvitel" commits it. The names are
    // converted with fromUtf8 because the literals carry UTF-8 accented bytes.
    for (const auto& [vnev, knev] : people) {
      Trigger("UjElemButton");
      Type(Edit(book, "vnev"), QString::fromUtf8(vnev));
      Type(Edit(book, "knev"), QString::fromUtf8(knev));
      Trigger("felvitel");
    }
  }
  // Opens the window from `book`'s View menu, as its item with its short-cut.
  TNevsor* OpenFor(TCimtekercs_form* book) {
    // The menu item must read "&Névsor" with N as its accelerator, use Ctrl+L as its short-cut,
    // and stand directly below a separator in the View menu.
    auto* item = Child<QAction>(book, "Nevsor1");
    EXPECT_EQ(item->text(), QStringLiteral("&Névsor"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    const QList<QAction*> items = Child<QMenu>(book, "View1")->actions();
    const auto at = items.indexOf(item);
    EXPECT_GT(at, 0);
    // Guards the index: when the item is first (0) or missing (-1), there is no earlier entry to
    // read.
    if (at > 0) {
      EXPECT_TRUE(items[at - 1]->isSeparator());
    }
    Trigger(book, "Nevsor1");
    // The window is found through the main window, not through the book that opened it.
    auto* window = TNevsor::Of(main.get());
    EXPECT_TRUE(window->isVisible());
    return window;
  }
  static QTableView* Table(TNevsor* window) { return Child<QTableView>(window, "lista"); }
  static QLineEdit* Filter(TNevsor* window) { return Child<QLineEdit>(window, "szuro"); }
  // Each row's cells joined by '|'.
  static QStringList Rows(TNevsor* window) {
    // Reads the table's model rather than its widgets, so it checks the displayed text. An empty
    // cell joins as nothing: a .cir person with no telephone, e-mail or town gives "1|Kovács
    // János|||".
    QStringList rows;
    const QAbstractItemModel* model = Table(window)->model();
    for (int r = 0; r < model->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < model->columnCount(); ++c) {
        cells << model->data(model->index(r, c)).toString();
      }
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // The titles come from the model's horizontal header data, in column order.
  static QStringList Headers(TNevsor* window) {
    QStringList titles;
    const QAbstractItemModel* model = Table(window)->model();
    for (int c = 0; c < model->columnCount(); ++c) {
      titles << model->headerData(c, Qt::Horizontal).toString();
    }
    return titles;
  }
  // The names listed, row by row.
  static QStringList Names(TNevsor* window) {
    QStringList names;
    // Section 1 is the second cell, the name column: "2|Cukor Ödön|||" yields "Cukor Ödön".
    for (const QString& row : Rows(window)) names << row.section(QLatin1Char('|'), 1, 1);
    return names;
  }
  // QTest::qWaitFor keeps processing events until the names match or its default timeout runs out.
  // It is needed wherever the window updates some time after the book changes. On failure, the
  // message shows what was listed, joined by " / ".
  static ::testing::AssertionResult NamesInTime(TNevsor* window, const QStringList& names) {
    if (QTest::qWaitFor([&] { return Names(window) == names; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "it lists: " << Names(window).join(QStringLiteral(" / ")).toStdString();
  }
  // The surname edit shows the book's current record, so this reveals which person the book paged
  // to.
  static QString Surname(TCimtekercs_form* book) { return Edit(book, "vnev")->text(); }
  // The window is activated first because setFocus alone does not give focus inside an inactive
  // window. The ASSERT here ends only this helper, not the calling test.
  static void Focus(QWidget* widget) {
    widget->activateWindow();
    widget->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
  }
};

// A new .cir book with three people added through the book window's own buttons.
TEST_F(NameListWindowTest, ListsTheBookFiltersAsTheUserTypesSortsAndPagesByEnterAndDoubleClick) {
  TCimtekercs_form* book = NewBook();
  ASSERT_NE(book, nullptr);
  Add(book, {{"Kovács", "János"}, {"Cukor", "Ödön"}, {"Csizmár", "Éva"}});
  TNevsor* window = OpenFor(book);
  // Five columns only: a .cir book has no group or birthday column.
  EXPECT_EQ(Headers(window), (QStringList{"Sorszám", "Név", "Telefon", "eMail", "Város"}));
  EXPECT_EQ(Rows(window),
            (QStringList{"1|Kovács János|||", "2|Cukor Ödön|||", "3|Csizmár Éva|||"}));
  EXPECT_FALSE(Child<QComboBox>(window, "csoport")->isVisible());  // a .cir book has no groups
  // The counter gives the total. Once a filter hides rows it reads "listed / total", as below.
  EXPECT_EQ(Child<QLabel>(window, "szamlalo")->text(), QStringLiteral("3 személy"));
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Névsor – ")));

  // Accents and case do not count, and the list narrows at each key.
  QLineEdit* filter = Filter(window);
  // Focus goes to the filter box first, so the typed keys reach it as a user's would.
  Focus(filter);
  Type(filter, QStringLiteral("ÖD"));
  EXPECT_EQ(Names(window), QStringList{"Cukor Ödön"});
  EXPECT_EQ(Child<QLabel>(window, "szamlalo")->text(), QStringLiteral("1 / 3 személy"));
  filter->clear();
  Type(filter, QStringLiteral("cs"));
  EXPECT_EQ(Names(window), QStringList{"Csizmár Éva"});
  // One key removed leaves "c". That also begins "Cukor", but no word of "Kovács János".
  QTest::keyClick(filter, Qt::Key_Backspace);  // wider again
  EXPECT_EQ(Names(window), (QStringList{"Cukor Ödön", "Csizmár Éva"}));
  filter->clear();
  Type(filter, QStringLiteral("odon"));
  EXPECT_EQ(Names(window), QStringList{"Cukor Ödön"});
  // Enter in the filter box pages the book to the person the list stands on.
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(book->Book().Position(), 2);
  EXPECT_EQ(Surname(book), QStringLiteral("Cukor"));

  // By name in the Hungarian order: c before cs.
  filter->clear();
  QHeaderView* header = Table(window)->horizontalHeader();
  // Clicks 5 px inside section 1, the name column's header. The first click sorts ascending, with
  // "cs" a letter after "c". The second click reverses the order.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  EXPECT_EQ(Names(window), (QStringList{"Cukor Ödön", "Csizmár Éva", "Kovács János"}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  EXPECT_EQ(Names(window), (QStringList{"Kovács János", "Csizmár Éva", "Cukor Ödön"}));

  // By keyboard: down from the filter box into the list, a row down, Enter.
  Focus(filter);
  // Down arrow in the filter box hands the focus to the table.
  QTest::keyClick(filter, Qt::Key_Down);
  QTableView* table = Table(window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }));
  // Descending, row 0 is Kovács. Down moves to Csizmár, the third record added, so Enter pages to
  // position 3.
  table->setCurrentIndex(table->model()->index(0, 0));
  QTest::keyClick(table, Qt::Key_Down);
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(book->Book().Position(), 3);
  EXPECT_EQ(Surname(book), QStringLiteral("Csizmár"));

  // A single click pages nothing; a double click does.
  const QRect place = table->visualRect(table->model()->index(0, 1));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_EQ(book->Book().Position(), 3);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_EQ(book->Book().Position(), 1);
  EXPECT_EQ(Surname(book), QStringLiteral("Kovács"));
}

// The book is opened through the main window's file list rather than created, so it is a vCard
// book.
TEST_F(NameListWindowTest, AVCardBookShowsGroupsAndBirthdaysAndFiltersByGroupReachedByTab) {
  WriteFile(Path("n.vcf"), kCards);
  main->OpenBookFiles({QString::fromStdString(Path("n.vcf"))});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  TNevsor* window = OpenFor(book);
  EXPECT_EQ(Headers(window), (QStringList{"Sorszám", "Név", "Telefon", "eMail", "Város",
                                          "Csoportok", "Születésnap"}));
  // The prefix leads the name, and the groups are joined by ", ". Kovács has no e-mail, so that
  // cell is empty.
  EXPECT_EQ(Rows(window).first(),
            QStringLiteral("1|dr. Kovács János|+36 30 123 4567||Budapest|Család, Barátok|"
                           "1980-05-17"));
  auto* group = Child<QComboBox>(window, "csoport");
  EXPECT_TRUE(group->isVisible());
  QStringList groups;
  for (int i = 0; i < group->count(); ++i) groups << group->itemText(i);
  // "Mindenki" comes first; the groups follow sorted, and case-variants are merged.
  EXPECT_EQ(groups, (QStringList{"Mindenki", "Barátok", "Család", "Munka"}));

  // The telephone's digits, the prefix not counting.
  QLineEdit* filter = Filter(window);
  // "06" is the domestic form of the +36 prefix, so "06 30 12" matches the digits of "+36 30 123
  // 4567".
  Type(filter, QStringLiteral("06 30 12"));
  EXPECT_EQ(Names(window), QStringList{"dr. Kovács János"});
  filter->clear();
  // Index 1 is "Barátok". Kiss's lower-case "barátok" passes as well.
  group->setCurrentIndex(1);
  EXPECT_EQ(Names(window), (QStringList{"dr. Kovács János", "Kiss Ákos"}));
  // "ak" begins "Ákos" once accents are folded. Kovács's words do not begin with it, although his
  // groups do contain "Barátok".
  Type(filter, QStringLiteral("ak"));
  EXPECT_EQ(Names(window), QStringList{"Kiss Ákos"});

  // Tab walks the filter box, the group box and the list; each is named for a screen reader.
  Focus(filter);
  QTest::keyClick(filter, Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return group->hasFocus(); }));
  QTest::keyClick(group, Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Table(window)->hasFocus(); }));
  EXPECT_EQ(Table(window)->accessibleName(), QStringLiteral("Névsor"));
  EXPECT_EQ(filter->accessibleName(), QStringLiteral("Szűrő"));
  EXPECT_EQ(group->accessibleName(), QStringLiteral("Csoport"));
}

TEST_F(NameListWindowTest, FollowsTheBooksChangesAndTheActiveBook) {
  TCimtekercs_form* book = NewBook();
  ASSERT_NE(book, nullptr);
  Add(book, {{"Kovács", "János"}, {"Cukor", "Ödön"}});
  TNevsor* window = OpenFor(book);
  ASSERT_EQ(Names(window), (QStringList{"Kovács János", "Cukor Ödön"}));

  // The commit reaches the window some time later, hence the wait.
  Add(book, {{"Ábel", "Anna"}});  // a commit
  EXPECT_TRUE(NamesInTime(window, {"Kovács János", "Cukor Ödön", "Ábel Anna"}));
  // The filter keeps narrowing the book as it is now.
  Type(Filter(window), QStringLiteral("a"));
  EXPECT_TRUE(NamesInTime(window, {"Ábel Anna"}));
  Filter(window)->clear();

  // Sorted by name, "Ábel" folds to "a" and comes first. Each row's number is the record's new
  // place.
  Trigger(book, "Rendezes1");  // the book sorted by name: the numbers follow
  EXPECT_TRUE(NamesInTime(window, {"Ábel Anna", "Cukor Ödön", "Kovács János"}));
  EXPECT_EQ(Rows(window).first(), QStringLiteral("1|Ábel Anna|||"));

  // After the sort, record 2 is Cukor. The Yes answers the deletion's question.
  book->UgrasAdottSzamura(2);
  book->ShowCurrentRecord();
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger(book, "Torles1");  // a deletion
  EXPECT_TRUE(NamesInTime(window, {"Ábel Anna", "Kovács János"}));
  // Undoing puts Cukor back at his place between Ábel and Kovács.
  Trigger(book, "Visszavonas1");  // and its undoing
  EXPECT_TRUE(NamesInTime(window, {"Ábel Anna", "Cukor Ödön", "Kovács János"}));

  // Another book activated: the list is of that one; back to the first, of the first again.
  WriteFile(Path("n.vcf"), kCards);
  // Opening a book makes it active, and the window switches to it without being asked.
  main->OpenBookFiles({QString::fromStdString(Path("n.vcf"))});
  TCimtekercs_form* other = main->ActivePhoneBook();
  ASSERT_NE(other, book);
  EXPECT_TRUE(NamesInTime(window, {"dr. Kovács János", "Csizmár Éva", "Kiss Ákos"}));
  EXPECT_EQ(window->Book(), other);
  // A book's parent widget is its MDI sub-window; activating that brings the list back to the
  // first book.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(book->parentWidget()));
  EXPECT_TRUE(NamesInTime(window, {"Ábel Anna", "Cukor Ödön", "Kovács János"}));

  // Every book closed, its changes not saved: the list empties.
  TDialogs::SetNextAnswer(QMessageBox::No);
  main->MdiArea()->closeAllSubWindows();
  EXPECT_TRUE(NamesInTime(window, {}));
  // With no book, the title drops the " – " part and reads just "Névsor".
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("Névsor"); }))
      << window->windowTitle().toStdString();
}

TEST_F(NameListWindowTest, TheListFollowsTheBookReadAgainAfterAnotherProgramChangedIt) {
  // A minimal card whose FN is the given name followed by the surname.
  const auto card = [](const char* surname) {
    return std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + surname + ";Anna;;;\r\nFN:Anna " +
           surname + "\r\nEND:VCARD\r\n";
  };
  const std::string path = Path("k.vcf");
  WriteFile(path, card("Kiss") + card("Nagy"));
  main->OpenBookFiles({QString::fromStdString(path)});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  TNevsor* window = OpenFor(book);
  ASSERT_TRUE(NamesInTime(window, {"Kiss Anna", "Nagy Anna"}));

  // A sync tool's new file renamed over the book.
  QTest::qWait(20);
  // Written beside the book and then renamed over it, so the book's file is replaced in one step
  // rather than rewritten in place. std::rename returns 0 on success.
  WriteFile(path + ".new", card("Kiss") + card("Szabó") + card("Tóth"));
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  EXPECT_TRUE(NamesInTime(window, {"Kiss Anna", "Szabó Anna", "Tóth Anna"}));
  // The book itself was read again, not only the list: it now holds three records.
  EXPECT_EQ(book->Book().ListSize(), 3u);
}

}  // namespace
}  // namespace cimtekercs::testing
