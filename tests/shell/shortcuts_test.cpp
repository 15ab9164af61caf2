// The short-cuts a desktop user expects beyond the described ones: each runs its command.
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTimer>

#include "printing/nyomtatas.h"

#include "tests/search/search_windows_fixture.h"

namespace cimtekercs::testing {
namespace {

// Adds to the search-window fixture, which supplies OpenBook, FivePeople, QuickRun, HitNumbers,
// CloseResults and the find and results windows used here, a key press that goes where a real
// user's would and an action lookup that reports a missing action.
class ShortcutsTest : public SearchWindowsTest {
 protected:
  // A key as the user presses it, into whatever has the focus in the main window.
  void Press(QKeySequence key) {
    // The main window must be active before the click so that the focus widget is the one inside
    // it; a failed wait only returns from this helper, since ASSERT in a void function does not
    // end the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    // Only the first key combination of the sequence is sent; every sequence used here has one,
    // e.g. Ctrl+Shift+S becomes key S with the Control and Shift modifiers.
    const QKeyCombination combination = key[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
  }
  // Panel 0 shows the position as "count:shown", so "5:2" is the second of five records.
  QString Status() const { return main->StatusPanelText(0); }
  // Unlike WindowTest::Action this searches any owner, such as a book window, and records a
  // non-fatal failure naming the action when none is found.
  QAction* Action(QObject* owner, const char* name) const {
    auto* action = owner->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
};

TEST_F(ShortcutsTest, RecordKeysPageTheActiveBookEvenFromAField) {
  TCimtekercs_form* book = OpenBook(FivePeople());
  ASSERT_NE(book, nullptr);
  // Starting on the first record makes the steps' positions begin from 5:1.
  book->Legelejre1Click();
  // The focus is in the surname field, so the paging keys must act as window short-cuts even while
  // a line edit takes the keys.
  book->findChild<QLineEdit*>(QStringLiteral("vnev"))->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
  struct Step {
    QKeySequence key;
    const char* item;
    const char* status;
    const char* surname;
  };
  // The steps build on each other: two PageDowns from 5:1 reach 5:3, PageUp goes back to 5:2, then
  // Ctrl+End and Ctrl+Home jump to 5:5 and 5:1.
  const Step steps[] = {
      {QKeySequence(Qt::Key_PageDown), "Kvetkez1", "5:2", "Nagy"},
      {QKeySequence(Qt::Key_PageDown), "Kvetkez1", "5:3", "Kovácsné"},
      {QKeySequence(Qt::Key_PageUp), "Elz1", "5:2", "Nagy"},
      {QKeySequence(Qt::CTRL | Qt::Key_End), "Legvgre1", "5:5", "Kovách"},
      {QKeySequence(Qt::CTRL | Qt::Key_Home), "Legelejre1", "5:1", "Kovács"},
  };
  for (const Step& step : steps) {
    // The key must be the action's own short-cut, not only something that happens to page.
    EXPECT_EQ(Action(book, step.item)->shortcut(), step.key) << step.item;
    Press(step.key);
    EXPECT_EQ(Status(), QString::fromUtf8(step.status)) << step.item;
    EXPECT_EQ(book->findChild<QLineEdit*>(QStringLiteral("vnev"))->text(),
              QString::fromUtf8(step.surname))
        << step.item;
  }
}

TEST_F(ShortcutsTest, CtrlFShowsTheFindDialog) {
  ASSERT_NE(OpenBook(FivePeople()), nullptr);
  ASSERT_FALSE(find->isVisible());
  Press(QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_TRUE(QTest::qWaitForWindowActive(find.get()));
}

TEST_F(ShortcutsTest, F3RunsTheLastSearchAgainOnTheActiveBook) {
  // Before any search F3 brings up the find dialog to set one up.
  TCimtekercs_form* first = OpenBook(FivePeople());
  ASSERT_NE(first, nullptr);
  // Before any search, F3 opens the find dialog instead of searching.
  Press(QKeySequence(Qt::Key_F3));
  ASSERT_TRUE(QTest::qWaitForWindowActive(find.get()));
  // "kov" matches records 1, 3 and 5 of FivePeople.
  QuickRun(QStringLiteral("kov"));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3, 5}));

  // Another book, then F3 back in the main window: the same search on the book active now.
  CloseResults();
  // This book holds Nagy then Kovács, so the repeated "kov" search hits only record 2.
  TCimtekercs_form* second = OpenBook({{"Nagy", "Anna", "Szeged", "", {}, {}},
                                       {"Kovács", "Ede", "Eger", "", {}, {}}});
  ASSERT_NE(second, nullptr);
  // The F3 press must reach the main window, whose active book is now the second one.
  main->activateWindow();
  Press(QKeySequence(Qt::Key_F3));
  ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{2}));
  // The repeat goes straight to the results without showing the find dialog.
  EXPECT_FALSE(find->isVisible());
}

TEST_F(ShortcutsTest, CtrlWClosesTheActiveBookAskingAsItsCloseBoxDoes) {
  TCimtekercs_form* kept = OpenBook(FivePeople());
  TCimtekercs_form* changed = OpenBook(FivePeople());
  ASSERT_TRUE(kept && changed);
  // Only this book is marked modified, so only closing it asks the save question.
  changed->Book().SetModified(true);
  // Cancel at the save question keeps it open; No lets it go.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  Press(QKeySequence(Qt::CTRL | Qt::Key_W));
  // No queued answer left means the Cancel was taken by the question.
  EXPECT_EQ(TDialogs::QueuedLeft(), 0) << "the save question was asked";
  EXPECT_EQ(main->PhoneBooks().size(), 2);
  TDialogs::SetNextAnswer(QMessageBox::No);
  Press(QKeySequence(Qt::CTRL | Qt::Key_W));
  // Closing may finish later than the key press, so the count is polled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return main->PhoneBooks().size() == 1; }));
  EXPECT_EQ(main->PhoneBooks().front(), kept);
  // The kept book must be active before the next Ctrl+W, or the press would have no book to close.
  ASSERT_TRUE(QTest::qWaitFor([&] { return main->ActivePhoneBook() == kept; }));
  Press(QKeySequence(Qt::CTRL | Qt::Key_W));
  EXPECT_TRUE(QTest::qWaitFor([&] { return main->PhoneBooks().isEmpty(); }));
  // With no phone book the key has nothing to act on.
  EXPECT_FALSE(Action(main.get(), "RepeatFind")->isEnabled());
}

TEST_F(ShortcutsTest, SaveAsAndHelpKeysTriggerTheirItems) {
  ASSERT_NE(OpenBook(FivePeople()), nullptr);
  for (const auto& [name, key] :
       {std::pair{"SaveAs1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        std::pair{"Help2", QKeySequence(Qt::Key_F1)}}) {
    QAction* item = Action(main.get(), name);
    EXPECT_EQ(item->shortcut(), key) << name;
    QSignalSpy triggered(item, &QAction::triggered);
    // Save As asks for a name: the scripted dialog is cancelled.
    TDialogs::SetNextFileName(std::nullopt);
    Press(key);
    EXPECT_EQ(triggered.count(), 1) << name;
  }
}

TEST_F(ShortcutsTest, PrintPreviewShowsTheActiveBooksPages) {
  Tnyomtatas printing(main.get());
  // The preview is drawn through this print dialog, which the main window uses from here on.
  main->SetPrintDialog(&printing);
  QAction* preview_item = Action(main.get(), "PrintPreview1");
  // The item is disabled with no open book and enabled once one is open.
  EXPECT_FALSE(preview_item->isEnabled());
  TCimtekercs_form* book = OpenBook(FivePeople());
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(preview_item->isEnabled());
  printing.SetSource([book] { return PrintJobSource{&book->Book().Records(), ""}; });
  int pages = -1;
  // The check after trigger() counts on this zero-delay timer having already run: it fires inside
  // the preview's own event loop, finds the visible preview, waits for its pages, notes their
  // count and closes it.
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(window);
      if (!preview || !preview->isVisible()) continue;
      auto* pages_shown = preview->findChild<QPrintPreviewWidget*>();
      if (QTest::qWaitFor([&] { return pages_shown->pageCount() > 0; }))
        pages = pages_shown->pageCount();
      preview->reject();
    }
  });
  preview_item->trigger();
  // Five records fit on a single page.
  EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace cimtekercs::testing
