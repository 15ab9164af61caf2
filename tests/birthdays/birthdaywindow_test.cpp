// The window "Közelgő születésnapok", reached from the phone book window's View menu.
#include "birthdays/birthdaywindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTreeWidget>

#include "birthdays/birthdaytexts.h"
#include "interchange/vcardbook.h"
#include "phonebook/bookstorage.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

using birthdays::TSzuletesnapok;

// Anna's birthday carries a year and falls on the fixtures' "today"; Béla's has no year; Cili was
// born on 29 February of a leap year; Dani has no BDAY, so he is never listed until the test gives
// him one.
const char kCards[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nBDAY:1990-12-17\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nBDAY:--12-20\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Cili;;;\r\nBDAY:2000-02-29\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Szabó;Dani;;;\r\nEND:VCARD\r\n";

class BirthdayWindowTest : public WindowTest {
 protected:
  // The program opens .vcf files as vCard books.
  void SetUp() override {
    // The vCard book kind is registered before the base setup runs.
    interchange::InstallBookKinds();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    // The storage chooser is reset to an empty one after the base teardown, so no later test
    // inherits it.
    SetBookStorageChooser({});
  }
  // Opens the window from `book`'s View menu, counting from 17 December 2026.
  TSzuletesnapok* OpenFor(TCimtekercs_form* book) {
    // The window is fetched through `Of` and given a fixed day before the menu opens it, so every
    // list below counts from 17 December 2026 and not from the machine's clock.
    TSzuletesnapok::Of(main.get())->SetToday(QDate(2026, 12, 17));
    auto* view = Child<QMenu>(book, "View1");
    const QList<QAction*> items = view->actions();
    EXPECT_GE(items.size(), 2);
    // The last item, behind a separator of its own.
    EXPECT_EQ(items.last()->objectName(), QStringLiteral("Szuletesnapok1"));
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    // `Of` is asked again after the trigger, and the test expects the same window to be made
    // visible rather than a second one.
    Trigger(book, "Szuletesnapok1");
    auto* window = TSzuletesnapok::Of(main.get());
    EXPECT_TRUE(window->isVisible());
    return window;
  }
  // Lets events run until the window lists `rows`, at most five seconds.
  static ::testing::AssertionResult ListsInTime(TSzuletesnapok* window, const QStringList& rows) {
    // `qWaitFor` runs the event loop until the predicate holds or its default five seconds pass.
    // Updates that come from changes in the book arrive through events, so a plain comparison
    // right after the change could see the old rows.
    if (QTest::qWaitFor([&] { return Rows(window) == rows; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "it lists: " << Rows(window).join(QStringLiteral(" / ")).toStdString();
  }
  static QString Selected(TSzuletesnapok* window) {
    const QTreeWidgetItem* item = Child<QTreeWidget>(window, "lista")->currentItem();
    // Column 3 holds the name, so this yields the selected person or an empty string when no row
    // is current.
    return item ? item->text(3) : QString();
  }
  static QStringList Rows(TSzuletesnapok* window) {
    QStringList rows;
    auto* list = Child<QTreeWidget>(window, "lista");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << item->text(c);
      // A row becomes its cells joined by "|", with " *" added when column 0 is bold. In the
      // expected rows only those for today ("ma") carry the mark.
      rows << cells.join(QLatin1Char('|')) +
                  (item->font(0).bold() ? QStringLiteral(" *") : QString());
    }
    return rows;
  }
};

TEST_F(BirthdayWindowTest, ListsTheComingBirthdaysSoonestFirstAndPagesTheBookToThePerson) {
  WriteFile(Path("b.vcf"), kCards);
  main->OpenBookFiles({QString::fromStdString(Path("b.vcf"))});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  TSzuletesnapok* window = OpenFor(book);
  // From 17 December with the default 30 days: Anna is today and bold at age 2026 − 1990 = 36, and
  // Béla is 3 days off with no age. Cili's February date lies past the window, and Dani has no
  // birthday.
  EXPECT_EQ(Rows(window), (QStringList{
                              QStringLiteral("2026-12-17|csütörtök|ma|Kiss Anna|36 *"),
                              QStringLiteral("2026-12-20|vasárnap|3 nap múlva|Nagy Béla|"),
                          }));
  EXPECT_FALSE(Child<QLabel>(window, "uzenet")->isVisible());

  auto* days = Child<QSpinBox>(window, "napok");
  EXPECT_EQ(days->value(), 30);
  // Over 80 days Cili appears: 2027 is a common year, so 29 February is listed on 28 February
  // 2027, which is 73 days from 17 December, at age 2027 − 2000 = 27.
  days->setValue(80);  // 29 February on the 28th in a common year
  EXPECT_EQ(Rows(window).last(), QStringLiteral("2027-02-28|vasárnap|73 nap múlva|Tóth Cili|27"));
  // With 0 days only today's birthday remains: Anna.
  days->setValue(0);
  EXPECT_EQ(Rows(window).size(), 1);

  days->setValue(30);
  auto* list = Child<QTreeWidget>(window, "lista");
  QTreeWidgetItem* bela = list->topLevelItem(1);
  const QRect place = list->visualItemRect(bela);
  // A double click is a click and then the second press.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
  // `Position` counts records from 1. The book still shows the first record after the click, and
  // the double click below moves it to Béla's record 2, where the surname field shows "Nagy".
  EXPECT_EQ(book->Book().Position(), 1);  // a single click pages nothing
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_EQ(book->Book().Position(), 2);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Nagy"));
}

TEST_F(BirthdayWindowTest, OpensBesideTheMainWindowAndEnterOnARowActsAsADoubleClick) {
  WriteFile(Path("b.vcf"), kCards);
  main->OpenBookFiles({QString::fromStdString(Path("b.vcf"))});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  TSzuletesnapok* window = OpenFor(book);
  // Beside the main window, its top at the main window's, whole on the screen.
  const QRect screen = window->screen()->availableGeometry();
  // The window is placed with its frame top level with the main window's, lies wholly on the
  // available screen area, and is not left at the screen's corner.
  EXPECT_EQ(window->frameGeometry().top(), main->frameGeometry().top());
  EXPECT_TRUE(screen.contains(window->frameGeometry())) << "on the screen";
  EXPECT_NE(window->frameGeometry().topLeft(), screen.topLeft()) << "not in the corner";

  auto* list = Child<QTreeWidget>(window, "lista");
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(1));
  // Return and keypad Enter each page the book to the current row's record, just as a double click
  // does: first to Béla's record 2, then back to Anna's record 1.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(book->Book().Position(), 2);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Nagy"));
  list->setCurrentItem(list->topLevelItem(0));
  QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(book->Book().Position(), 1);

  // Moved by the user, it stays there when it is brought up again.
  window->close();
  // The window is moved while it is closed and then opened again through the menu; the test
  // expects the user's place to be kept, not recomputed beside the main window.
  const QPoint aside = screen.topLeft() + QPoint(20, 30);
  window->move(aside);
  OpenFor(book);
  EXPECT_EQ(window->pos(), aside);
}

TEST_F(BirthdayWindowTest, SaysInOneLineThatACirBookKeepsNoBirthdaysAndNoneWhenNoneIsComing) {
  // `NewBook` gives an empty .cir book, which keeps no birthdays. The list stays empty, and the
  // one-line label shows the fixed text for that case.
  TCimtekercs_form* cir = NewBook();
  ASSERT_NE(cir, nullptr);
  TSzuletesnapok* window = OpenFor(cir);
  EXPECT_TRUE(Rows(window).isEmpty());
  auto* line = Child<QLabel>(window, "uzenet");
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), QString::fromUtf8(birthdays::kNoBirthdaysInCir));

  WriteFile(Path("b.vcf"), kCards);
  main->OpenBookFiles({QString::fromStdString(Path("b.vcf"))});
  TCimtekercs_form* cards = main->ActivePhoneBook();
  ASSERT_NE(cards, nullptr);
  ASSERT_NE(cards, cir);
  // `OpenFor` returns the same window, so `line` still points at its label.
  window = OpenFor(cards);
  Child<QSpinBox>(window, "napok")->setValue(0);
  // `SetToday` is followed by `Refresh` so that the list is rebuilt for the new day. From 1 June
  // with 0 days nothing is listed, and the label gives the text for an empty day.
  window->SetToday(QDate(2026, 6, 1));
  window->Refresh();
  EXPECT_TRUE(Rows(window).isEmpty());
  EXPECT_EQ(line->text(), QStringLiteral("Ma nincs születésnap."));
}

// The open list follows the book as the user changes it, with nothing pressed in the window.
TEST_F(BirthdayWindowTest, TheOpenListFollowsTheActiveBooksChangesAndKeepsTheSelectedPerson) {
  WriteFile(Path("b.vcf"), kCards);
  main->OpenBookFiles({QString::fromStdString(Path("b.vcf"))});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  TSzuletesnapok* window = OpenFor(book);
  const QString anna = QStringLiteral("2026-12-17|csütörtök|ma|Kiss Anna|36 *");
  const QString bela = QStringLiteral("2026-12-20|vasárnap|3 nap múlva|Nagy Béla|");
  ASSERT_EQ(Rows(window), (QStringList{anna, bela}));
  auto* list = Child<QTreeWidget>(window, "lista");
  list->setCurrentItem(list->topLevelItem(1));

  // Dani gets a birthday in the details part, stored by Edit ▸ Módosítás tárolása.
  book->UgrasAdottSzamura(4);
  book->ShowCurrentRecord();
  Trigger(book, "TovabbiAdatok1");
  auto* birthday = Child<QLineEdit>(Child<QWidget>(book, "Panel4"), "szuletesnap");
  birthday->clear();
  Type(birthday, QStringLiteral("1995.12.18."));
  Trigger(book, "Modositas1");
  // Dani's new date, 18 December, is tomorrow at age 2026 − 1995 = 31, so he falls between Anna
  // and Béla. The selection stays on Béla's person although his row moved from index 1 to 2.
  const QString dani = QStringLiteral("2026-12-18|péntek|holnap|Szabó Dani|31");
  EXPECT_TRUE(ListsInTime(window, (QStringList{anna, dani, bela})));
  EXPECT_EQ(Selected(window), QStringLiteral("Nagy Béla"));

  // Undo takes Dani's birthday away again, and the list follows it without any action in the
  // window.
  Trigger(book, "Visszavonas1");
  EXPECT_TRUE(ListsInTime(window, (QStringList{anna, bela})));
  EXPECT_EQ(Selected(window), QStringLiteral("Nagy Béla"));

  // Anna deleted: Béla moves up to record 1 and stays selected.
  book->UgrasAdottSzamura(1);
  book->ShowCurrentRecord();
  // The queued Yes answers the delete question that `Torles1` asks.
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger(book, "Torles1");
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_TRUE(ListsInTime(window, QStringList{bela}));
  // `kRecordRole` keeps each row's record number. After Anna's record is deleted, Béla is record
  // 1.
  EXPECT_EQ(list->currentItem()->data(0, TSzuletesnapok::kRecordRole).toInt(), 1);

  // Another book activated: the list is of that one; back to the first, of the first again.
  WriteFile(Path("c.vcf"),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vég;Elek;;;\r\nBDAY:--12-31\r\nEND:VCARD\r\n");
  // Opening a second book makes it the active one. The window then lists that book, points at it
  // through `Book()`, and ends its title with the book window's title.
  main->OpenBookFiles({QString::fromStdString(Path("c.vcf"))});
  TCimtekercs_form* other = main->ActivePhoneBook();
  ASSERT_NE(other, book);
  EXPECT_TRUE(ListsInTime(
      window, QStringList{QStringLiteral("2026-12-31|csütörtök|14 nap múlva|Vég Elek|")}));
  EXPECT_EQ(window->Book(), other);
  EXPECT_TRUE(window->windowTitle().endsWith(other->windowTitle()))
      << window->windowTitle().toStdString();
  // The book's widget sits inside a `QMdiSubWindow`, so activating that sub-window makes the first
  // book active again, and the window lists it again.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(book->parentWidget()));
  EXPECT_TRUE(ListsInTime(window, QStringList{bela}));

  // The last book closed (its changes not saved): the list empties.
  TDialogs::SetNextAnswer(QMessageBox::No);
  main->MdiArea()->closeAllSubWindows();
  EXPECT_TRUE(ListsInTime(window, {}));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Közelgő születésnapok"));
}

TEST_F(BirthdayWindowTest, AtMidnightTheListCountsFromTheNewDay) {
  WriteFile(Path("b.vcf"), kCards);
  main->OpenBookFiles({QString::fromStdString(Path("b.vcf"))});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  // The clock is set 100 ms before midnight, so the window starts out on 16 December, when Anna's
  // birthday is still "holnap".
  QDateTime now(QDate(2026, 12, 16), QTime(23, 59, 59, 900));
  TSzuletesnapok::Of(main.get())->SetClock([&now] { return now; });
  Trigger(book, "Szuletesnapok1");
  TSzuletesnapok* window = TSzuletesnapok::Of(main.get());
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(Rows(window), (QStringList{
                              QStringLiteral("2026-12-17|csütörtök|holnap|Kiss Anna|36"),
                              QStringLiteral("2026-12-20|vasárnap|4 nap múlva|Nagy Béla|"),
                          }));
  // The injected clock is moved 20 ms past midnight with nothing done in the window. `ListsInTime`
  // waits for the window to notice the new day by itself: Anna becomes today and bold, and Béla
  // goes from 4 to 3 days.
  now = QDateTime(QDate(2026, 12, 17), QTime(0, 0, 0, 20));
  EXPECT_TRUE(ListsInTime(window, {
                                      QStringLiteral("2026-12-17|csütörtök|ma|Kiss Anna|36 *"),
                                      QStringLiteral("2026-12-20|vasárnap|3 nap múlva|Nagy Béla|"),
                                  }));
  window->SetClock({});  // `now` goes before the window does
}

}  // namespace
}  // namespace cimtekercs::testing
