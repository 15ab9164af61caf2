// The find dialog: its controls and their states, the options and entries it hands to a run,
// focus on page changes, hiding and showing, and runs on the active phone book.
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <functional>

#include "phonebook/ansitext.h"
#include "tests/search/search_windows_fixture.h"

namespace cimtekercs::testing {
namespace {

using FindDialogTest = SearchWindowsTest;

// Object names of the ten line edits on the detailed page; each is also the name of the
// TReszletesMinta field it fills (see the test at 190), so loops over this array reach every
// entry.
const char* const kEntries[] = {"vnev", "knev",  "enev", "varos", "irsz",
                                "utca", "hazsz", "tel",  "email", "web"};

// Checks what a fresh dialog offers: title, fixed size, title-bar buttons, three pages with the
// replace page disabled, controls that yield the default run options, and both run buttons
// disabled while every text is empty.
TEST_F(FindDialogTest, OpensAsAFixedDialogWithTheDefaultOptions) {
  EXPECT_EQ(find->windowTitle(), QStringLiteral("Keresés"));
  // Minimum and maximum are equal, so the user cannot resize the dialog.
  EXPECT_EQ(find->minimumSize(), QSize(431, 295));
  EXPECT_EQ(find->maximumSize(), QSize(431, 295));
  const Qt::WindowFlags flags = find->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  auto* pages = F<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), QStringLiteral("Gyors keresés"));
  EXPECT_EQ(pages->tabText(1), QStringLiteral("Részletes keresés"));
  EXPECT_EQ(pages->tabText(2), QStringLiteral("Csere"));
  EXPECT_TRUE(pages->isTabEnabled(0));
  EXPECT_TRUE(pages->isTabEnabled(1));
  EXPECT_FALSE(pages->isTabEnabled(2));
  // The quick page is the one in view when the dialog first opens.
  EXPECT_EQ(pages->currentIndex(), Tfinddialog::kQuickPage);

  // The initial control states are the default options of a run.
  const TKeresesiFeltetelek options = find->Options();
  // A default-built TKeresesiFeltetelek is the reference, so this test follows the real defaults
  // rather than repeating their values.
  const TKeresesiFeltetelek defaults;
  EXPECT_EQ(options.CaseSensitive, defaults.CaseSensitive);
  EXPECT_EQ(options.ReplaceAccents, defaults.ReplaceAccents);
  EXPECT_EQ(options.WholeField, defaults.WholeField);
  EXPECT_EQ(options.Distinct, defaults.Distinct);
  EXPECT_EQ(options.Start, defaults.Start);
  // Of the fields checked here, only the two name fields start ticked; enev, irsz and hazsz are
  // not checked.
  EXPECT_TRUE(options.Fields.vnev && options.Fields.knev);
  EXPECT_FALSE(options.Fields.varos || options.Fields.utca || options.Fields.tel ||
               options.Fields.email || options.Fields.web);
  EXPECT_TRUE(find->Minta().Empty());
  EXPECT_FALSE(F<QCheckBox>("behelycbox")->isEnabled());
  EXPECT_FALSE(F<QCheckBox>("behelycbox")->isChecked());
  // Both run buttons start disabled because every text is empty; the rules for enabling them are
  // tested at 115 and 131.
  EXPECT_FALSE(F<QPushButton>("kigyujt1btn")->isEnabled());
  EXPECT_FALSE(F<QPushButton>("kigyujt2btn")->isEnabled());
  auto* orszag = F<QComboBox>("orszag");
  EXPECT_EQ(orszag->currentText(), QStringLiteral("Magyar"));
  EXPECT_EQ(orszag->count(), 2);
  // The country box is left out of the Tab order.
  EXPECT_FALSE(orszag->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(F<QLabel>("Label7")->text(),
            QStringLiteral("(Az üresen hagyott mezők nem kerülnek összehasonlításra.)"));
  // The labels move the focus to their edits on their access keys.
  EXPECT_EQ(F<QLabel>("Label1")->buddy(), F<QLineEdit>("szoveg"));
  EXPECT_EQ(F<QLabel>("l_vnev")->buddy(), F<QLineEdit>("vnev"));
  // The label's object name is spelled "l_kenv"; it still points at the "knev" edit.
  EXPECT_EQ(F<QLabel>("l_kenv")->buddy(), F<QLineEdit>("knev"));

  // Shown in the middle of the screen (give or take its frame), with the focus in the search text.
  ShowFind();
  const QRect screen = find->screen()->availableGeometry();
  // The distance is the horizontal plus the vertical offset between the centres. For example, 10
  // pixels right and 6 down gives 16 and passes, while 10 and 7 gives 17 and fails.
  EXPECT_LE((find->frameGeometry().center() - screen.center()).manhattanLength(), 16);
  EXPECT_EQ(QApplication::focusWidget(), F<QLineEdit>("szoveg"));
}

// Recentring happens only when the dialog is shown again after being hidden, so each of the three
// ways of hiding it is tried in turn.
TEST_F(FindDialogTest, ComesUpInTheMiddleOfTheScreenEveryTime) {
  ShowFind();
  const QRect screen = find->screen()->availableGeometry();
  const auto off_centre = [&] {
    return (find->frameGeometry().center() - screen.center()).manhattanLength();
  };
  // Ten pixels in from the top-left of the available area. The ASSERT_GT at 90 makes sure this
  // really moved the dialog off centre.
  const QPoint aside = screen.topLeft() + QPoint(10, 10);
  // Three ways to hide it: the quick page's cancel button, Esc on the focused control, and
  // close().
  const std::function<void()> hides[] = {
      [&] { F<QPushButton>("BitBtn4")->click(); },
      [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
      [&] { find->close(); },
  };
  for (const auto& hide : hides) {
    find->move(aside);
    ASSERT_GT(off_centre(), 16);
    // Brought up while visible, it stays where the user put it.
    ShowFind();
    // Showing an already visible dialog does not move it.
    EXPECT_EQ(find->pos(), aside);
    hide();
    ASSERT_FALSE(find->isVisible());
    ShowFind();
    EXPECT_LE(off_centre(), 16);
  }
}

// Covers the quick and detailed pages only. findChildren is recursive, so nested controls are
// checked too.
TEST_F(FindDialogTest, EveryControlFitsInsideTheWindow) {
  ShowFind();
  auto* pages = F<QTabWidget>("PageControl1");
  for (int page : {Tfinddialog::kQuickPage, Tfinddialog::kDetailedPage}) {
    pages->setCurrentIndex(page);
    QWidget* sheet = pages->widget(page);
    for (QWidget* control : sheet->findChildren<QWidget*>()) {
      // Top-level children such as a combo box's popup, and hidden controls, have no place on the
      // sheet and are skipped.
      if (control->isWindow() || !control->isVisibleTo(sheet)) continue;  // a combo box's list
      // mapTo gives the control's origin in the sheet's coordinates even when it is nested, so its
      // box is compared against the sheet's own rect.
      const QRect box(control->mapTo(sheet, QPoint(0, 0)), control->size());
      EXPECT_TRUE(sheet->rect().contains(box)) << control->objectName().toStdString();
    }
  }
}

// The button follows whether the text is empty, not whether it holds letters. A lone blank enables
// it, and "ab" after one Backspace leaves "a", which keeps it enabled.
TEST_F(FindDialogTest, QuickButtonIsEnabledExactlyWhileThereIsText) {
  ShowFind();
  auto* szoveg = F<QLineEdit>("szoveg");
  auto* button = F<QPushButton>("kigyujt1btn");
  QTest::keyClick(szoveg, Qt::Key_Space);  // a blank is a text too
  EXPECT_TRUE(button->isEnabled());
  QTest::keyClick(szoveg, Qt::Key_Backspace);
  EXPECT_FALSE(button->isEnabled());
  QTest::keyClicks(szoveg, QStringLiteral("ab"));
  EXPECT_TRUE(button->isEnabled());
  QTest::keyClick(szoveg, Qt::Key_Backspace);
  EXPECT_TRUE(button->isEnabled());
  QTest::keyClick(szoveg, Qt::Key_Backspace);
  EXPECT_FALSE(button->isEnabled());
}

// Each of the ten entries enables the button on its own, and emptying it disables the button
// again.
TEST_F(FindDialogTest, DetailedButtonIsEnabledWhileAnyEntryHasText) {
  ShowFind();
  auto* button = F<QPushButton>("kigyujt2btn");
  for (const char* name : kEntries) {
    auto* edit = F<QLineEdit>(name);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_TRUE(button->isEnabled()) << name;
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(button->isEnabled()) << name;
  }
  // Two entries: emptying one of them leaves the button enabled.
  QTest::keyClicks(F<QLineEdit>("vnev"), QStringLiteral("a"));
  QTest::keyClicks(F<QLineEdit>("web"), QStringLiteral("b"));
  QTest::keyClick(F<QLineEdit>("vnev"), Qt::Key_Backspace);
  EXPECT_TRUE(button->isEnabled());
  QTest::keyClick(F<QLineEdit>("web"), Qt::Key_Backspace);
  EXPECT_FALSE(button->isEnabled());
  // The country is not an entry.
  auto* orszag = F<QComboBox>("orszag");
  // Choosing the second country and editing its text must not enable the button.
  orszag->setCurrentIndex(1);
  orszag->setEditText(QStringLiteral("Ausztria"));
  EXPECT_FALSE(button->isEnabled());
}

// For each case, changed(options) is false with the defaults and true after one click on the
// control. Every case starts from the defaults, so each one restores them before the next.
TEST_F(FindDialogTest, ControlsSetTheOptionsOfARun) {
  struct Case {
    const char* control;
    std::function<bool(const TKeresesiFeltetelek&)> changed;
  };
  const Case cases[] = {
      {"kisbnagybcbox", [](const auto& o) { return o.CaseSensitive; }},
      {"ekezetekcbox", [](const auto& o) { return !o.ReplaceAccents; }},
      {"wholecbox", [](const auto& o) { return o.WholeField; }},
      {"distinctcbox", [](const auto& o) { return !o.Distinct; }},
      {"innen1rb", [](const auto& o) { return o.Start == TStart::FromCurrent; }},
      {"hatulrol1rb", [](const auto& o) { return o.Start == TStart::FromLast; }},
      {"vnevcbox", [](const auto& o) { return !o.Fields.vnev; }},
      {"knevcbox", [](const auto& o) { return !o.Fields.knev; }},
      {"varoscbox", [](const auto& o) { return o.Fields.varos; }},
      {"utcacbox", [](const auto& o) { return o.Fields.utca; }},
      {"telcbox", [](const auto& o) { return o.Fields.tel; }},
      {"emailcbox", [](const auto& o) { return o.Fields.email; }},
      {"webcbox", [](const auto& o) { return o.Fields.web; }},
  };
  for (const Case& c : cases) {
    auto* control = F<QAbstractButton>(c.control);
    EXPECT_FALSE(c.changed(find->Options())) << c.control;
    control->click();
    EXPECT_TRUE(c.changed(find->Options())) << c.control;
    // Back to the default for the next case.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->click();
    } else {
      F<QRadioButton>("elorol1rb")->click();
      EXPECT_EQ(find->Options().Start, TStart::FromFirst);
    }
  }
}

TEST_F(FindDialogTest, EntriesFillTheirOwnFieldAsRecordBytes) {
  using Entry = ShortString<64> TReszletesMinta::*;
  const std::pair<const char*, Entry> entries[] = {
      {"vnev", &TReszletesMinta::vnev},   {"knev", &TReszletesMinta::knev},
      {"enev", &TReszletesMinta::enev},   {"varos", &TReszletesMinta::varos},
      {"irsz", &TReszletesMinta::irsz},   {"utca", &TReszletesMinta::utca},
      {"hazsz", &TReszletesMinta::hazsz}, {"tel", &TReszletesMinta::tel},
      {"email", &TReszletesMinta::email}, {"web", &TReszletesMinta::web},
  };
  // Each edit gets its own name as text. A text landing in the wrong field would then fail the
  // comparison at 201.
  for (const auto& [name, entry] : entries) SetText(F<QLineEdit>(name), QString::fromLatin1(name));
  const TReszletesMinta minta = find->Minta();
  for (const auto& [name, entry] : entries) EXPECT_EQ((minta.*entry).Text(), name);

  // Hungarian letters are written as the records hold them; a long text is cut to 64 bytes.
  SetText(F<QLineEdit>("vnev"), QStringLiteral("Kőszegi"));
  // 70 letters are typed; only 64 bytes fit, which is the capacity of ShortString<64>.
  SetText(F<QLineEdit>("web"), QString(70, QLatin1Char('w')));
  // The text is checked as the single-byte form held in records, not as UTF-8.
  EXPECT_EQ(find->Minta().vnev.Text(), "K\xF4szegi");
  EXPECT_EQ(find->Minta().web.Text(), std::string(64, 'w'));
}

// Switching pages moves the focus to the first edit of the new page: vnev on the detailed page,
// szoveg on the quick page.
TEST_F(FindDialogTest, FocusFollowsThePageInView) {
  ShowFind();
  auto* pages = F<QTabWidget>("PageControl1");
  pages->setCurrentIndex(Tfinddialog::kDetailedPage);
  EXPECT_EQ(QApplication::focusWidget(), F<QLineEdit>("vnev"));
  pages->setCurrentIndex(Tfinddialog::kQuickPage);
  EXPECT_EQ(QApplication::focusWidget(), F<QLineEdit>("szoveg"));

  // A click on a tab focuses the page control, which hands the focus to the page and gives the
  // note on the detailed page its full text.
  QTabBar* tabs = pages->tabBar();
  // The click goes to the centre of the detailed tab's rectangle, as a user would click it.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Tfinddialog::kDetailedPage).center());
  EXPECT_EQ(pages->currentIndex(), Tfinddialog::kDetailedPage);
  EXPECT_EQ(QApplication::focusWidget(), F<QLineEdit>("vnev"));
  EXPECT_EQ(F<QLabel>("Label7")->text(),
            QStringLiteral("(Az üresen hagyott mezők nem kerülnek összehasonlításra, és az előző "
                           "oldalon\nmegadott keresési feltételek itt is érvényesek.)"));

  // The page control never keeps the focus for itself: backwards from the first field it goes
  // straight back into the page.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  // Backtab from the first field does not leave the focus on the tab bar; it ends up on vnev
  // again.
  EXPECT_EQ(QApplication::focusWidget(), F<QLineEdit>("vnev"));
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Tfinddialog::kQuickPage).center());
  EXPECT_EQ(pages->currentIndex(), Tfinddialog::kQuickPage);
  EXPECT_EQ(QApplication::focusWidget(), F<QLineEdit>("szoveg"));

  // "Csere" moves nothing into the other pages.
  pages->setCurrentIndex(Tfinddialog::kReplacePage);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus != F<QLineEdit>("szoveg") && focus != F<QLineEdit>("vnev"));
}

// Each page with a cancel button is hidden by it: BitBtn4 on the quick page, BitBtn8 on the
// detailed page. Esc hides the dialog from either of those pages.
TEST_F(FindDialogTest, CancelButtonsAndEscHideIt) {
  auto* pages = F<QTabWidget>("PageControl1");
  ShowFind();
  F<QPushButton>("BitBtn4")->click();
  EXPECT_FALSE(find->isVisible());

  ShowFind();
  pages->setCurrentIndex(Tfinddialog::kDetailedPage);
  F<QPushButton>("BitBtn8")->click();
  EXPECT_FALSE(find->isVisible());

  for (int page : {Tfinddialog::kQuickPage, Tfinddialog::kDetailedPage}) {
    ShowFind();
    pages->setCurrentIndex(page);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible()) << page;
  }
  // The third page has no cancel button.
  ShowFind();
  pages->setCurrentIndex(Tfinddialog::kReplacePage);
  // Esc is sent to the dialog itself here, since the replace page need not hold a focused control.
  QTest::keyClick(find.get(), Qt::Key_Escape);
  EXPECT_TRUE(find->isVisible());
}

// Hiding with Esc and showing again keeps the search text, every ticked box, the start radio
// button, the detailed entries and the page in view. The run buttons stay enabled because their
// texts are still there.
TEST_F(FindDialogTest, EverythingTheUserSetIsKeptBetweenOpenings) {
  ShowFind();
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("Kovács Béla"));
  for (const char* box : {"kisbnagybcbox", "ekezetekcbox", "wholecbox", "distinctcbox", "knevcbox",
                          "telcbox", "webcbox"}) {
    F<QCheckBox>(box)->click();
  }
  F<QRadioButton>("hatulrol1rb")->click();
  auto* pages = F<QTabWidget>("PageControl1");
  pages->setCurrentIndex(Tfinddialog::kDetailedPage);
  for (const char* name : kEntries) SetText(F<QLineEdit>(name), QString::fromLatin1(name) + "1");
  // Captured while the dialog is still open, so the start position read after reopening can be
  // compared with it at 287.
  const TKeresesiFeltetelek before = find->Options();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_FALSE(find->isVisible());

  ShowFind();
  // The dialog reopens on the page last in view, not on the quick page.
  EXPECT_EQ(pages->currentIndex(), Tfinddialog::kDetailedPage);
  EXPECT_EQ(F<QLineEdit>("szoveg")->text(), QStringLiteral("Kovács Béla"));
  const TKeresesiFeltetelek after = find->Options();
  EXPECT_TRUE(after.CaseSensitive && !after.ReplaceAccents && after.WholeField && !after.Distinct);
  EXPECT_EQ(after.Start, TStart::FromLast);
  EXPECT_EQ(before.Start, after.Start);
  EXPECT_TRUE(after.Fields.vnev && !after.Fields.knev && after.Fields.tel && after.Fields.web);
  for (const char* name : kEntries) {
    EXPECT_EQ(F<QLineEdit>(name)->text(), QString::fromLatin1(name) + "1") << name;
  }
  EXPECT_TRUE(F<QPushButton>("kigyujt1btn")->isEnabled());
  EXPECT_TRUE(F<QPushButton>("kigyujt2btn")->isEnabled());
}

// ekezetekcbox is on the quick page, yet it also governs a run from the detailed page. With
// accents kept, "kovacs" no longer matches the accented surnames.
TEST_F(FindDialogTest, AccentOptionOfTheQuickPageSteersTheDetailedSearch) {
  OpenBook(FivePeople());
  ShowFind();
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
  SetText(F<QLineEdit>("vnev"), QStringLiteral("kovacs"));
  Run("kigyujt2btn");
  // Record numbers of the hits. Records 1 and 3 of the five begin with the folded "kovacs".
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3}));

  ShowFind();
  F<QCheckBox>("ekezetekcbox")->click();
  Run("kigyujt2btn");
  EXPECT_EQ(
      Messages().value(0),
      QStringLiteral("Információ|Nem találtam a keresési feltételeknek megfelelő adatlapot !"));
  // Exactly one dialog is shown, with the information icon, and the hits of the earlier run are
  // cleared rather than kept.
  ASSERT_EQ(TDialogs::Log().size(), 1u);
  EXPECT_EQ(TDialogs::Log()[0].icon, QMessageBox::Information);
  EXPECT_TRUE(results->Hits().empty());
}

// Each page has its own digits option with the same label. Both start off, and each option steers
// only the run of its own page.
TEST_F(FindDialogTest, PhoneDigitOptionsOfBothPagesFindNumbersWrittenAnotherWay) {
  OpenBook(FivePeople());
  ShowFind();
  for (const char* option : {"telszamcbox", "telszam2cbox"}) {
    EXPECT_EQ(F<QCheckBox>(option)->text(), QStringLiteral("Telefonszám szá&mjegyei szerint"));
    EXPECT_FALSE(F<QCheckBox>(option)->isChecked()) << option;
  }
  // Only the telephone field is searched: the two name fields are unticked and tel is ticked.
  F<QCheckBox>("vnevcbox")->click();
  F<QCheckBox>("knevcbox")->click();
  F<QCheckBox>("telcbox")->click();
  // Off, the words are compared with the stored text: no number begins with "62" or "111".
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("62 111"));
  Run("kigyujt1btn");
  EXPECT_TRUE(results->Hits().empty());
  ShowFind();
  F<QCheckBox>("telszamcbox")->click();
  Run("kigyujt1btn");
  // With the quick page's option on, the digit runs of the text match record 2's telephone slot.
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{2}));

  ShowFind();
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
  SetText(F<QLineEdit>("tel"), QStringLiteral("+36-1-234-5678"));
  Run("kigyujt2btn");
  EXPECT_TRUE(results->Hits().empty()) << "the quick page's option steers only its own run";
  ShowFind();
  F<QCheckBox>("telszam2cbox")->click();
  Run("kigyujt2btn");
  // With the detailed page's option on, the "+36-1-234-5678" entry matches only record 1.
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(results->Hits().front().Name, ansitext::FromUtf8("Kovács Béla"));
}

// The digits are those of the telephone field: the option brings the field with it by its access
// key or a click, and leaves with it.
TEST_F(FindDialogTest, PhoneDigitsTickTheTelephoneFieldAndGoWithIt) {
  // Ticking the digits option also ticks the telephone field, and unticking the field also unticks
  // the option. Unticking the option alone leaves the field ticked.
  OpenBook(FivePeople());
  ShowFind();
  QCheckBox* digits = F<QCheckBox>("telszamcbox");
  QCheckBox* telephone = F<QCheckBox>("telcbox");
  ASSERT_FALSE(telephone->isChecked());
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("06 1 234 5678"));
  // Alt+M is the access key marked by "&m" in the option's label.
  QTest::keyClick(find.get(), Qt::Key_M, Qt::AltModifier);
  // Waits until the access key has ticked the option before checking the field.
  ASSERT_TRUE(QTest::qWaitFor([&] { return digits->isChecked(); }));
  EXPECT_TRUE(telephone->isChecked());
  Run("kigyujt1btn");
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1}));
  // The run found a hit, so no not-found message was shown.
  EXPECT_TRUE(Messages().isEmpty());

  ShowFind();
  // The click lands near the box's left edge, halfway down.
  QTest::mouseClick(telephone, Qt::LeftButton, {}, QPoint(4, telephone->height() / 2));
  EXPECT_FALSE(telephone->isChecked());
  EXPECT_FALSE(digits->isChecked());
  // Unticking the option alone leaves the field searched.
  QTest::mouseClick(digits, Qt::LeftButton, {}, QPoint(4, digits->height() / 2));
  QTest::mouseClick(digits, Qt::LeftButton, {}, QPoint(4, digits->height() / 2));
  EXPECT_FALSE(digits->isChecked());
  EXPECT_TRUE(telephone->isChecked());
}

// A run searches the active book as it stands when the run starts, not a copy made when the dialog
// opened.
TEST_F(FindDialogTest, ARunReadsTheActiveBookAsItIsAtTheClick) {
  TCimtekercs_form* book = OpenBook(FivePeople());
  QuickRun(QStringLiteral("kov"));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3, 5}));

  // A record committed after the first run is found by the next one.
  TAdatlap added = TAdatlap::Zeroed();
  added.vnev.Store(ansitext::FromUtf8("Kovalik"));
  // BeginRecord and then CommitRecord append the record as number 6.
  book->Book().BeginRecord();
  book->Book().CommitRecord(added, book->Prompts());
  book->Book().SetModified(false);
  QuickRun(QStringLiteral("kov"));
  // The record committed after the first run is found by this run.
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3, 5, 6}));

  // Another phone book window, activated last, is the one searched.
  OpenBook({{"Kovács", "Zsófia", "", "", {}, {}}});
  QuickRun(QStringLiteral("kov"));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(results->Hits().front().FieldValue, ansitext::FromUtf8("Kovács"));
}

TEST_F(FindDialogTest, EnterRunsTheSearchOfThePageInView) {
  OpenBook(FivePeople());
  ShowFind();
  // Nothing to search for yet: Enter does nothing.
  QTest::keyClick(F<QLineEdit>("szoveg"), Qt::Key_Return);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(results->isVisible());

  QTest::keyClicks(F<QLineEdit>("szoveg"), QStringLiteral("kov"));
  QTest::keyClick(F<QLineEdit>("szoveg"), Qt::Key_Return);
  // Enter on the quick page runs the search and brings the results window to the front.
  ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3, 5}));

  ShowFind();
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
  QTest::keyClicks(F<QLineEdit>("varos"), QStringLiteral("szeged"));
  QTest::keyClick(F<QLineEdit>("varos"), Qt::Key_Return);
  // Enter in a detailed entry runs the detailed search. The wait polls until the hits become
  // record 2.
  ASSERT_TRUE(QTest::qWaitFor([&] { return HitNumbers() == std::vector<std::int32_t>{2}; }));
  EXPECT_TRUE(Messages().isEmpty());
}

// With no phone book window open, a run from either page only shows the not-found message.
TEST_F(FindDialogTest, WithoutAPhoneBookARunFindsNothingAndSaysSo) {
  const QString not_found =
      QStringLiteral("Információ|Nem találtam a keresési feltételeknek megfelelő adatlapot !");
  ShowFind();
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("kov"));
  Run("kigyujt1btn");
  EXPECT_EQ(Messages(), QStringList{not_found});
  EXPECT_FALSE(results->isVisible());

  // The last phone book window closes while the dialog stays open.
  TCimtekercs_form* book = OpenBook(FivePeople());
  QuickRun(QStringLiteral("kov"));
  ASSERT_EQ(results->Hits().size(), 3u);
  // The QPointer becomes null once the form is deleted, which the wait at 430 relies on.
  QPointer<TCimtekercs_form> gone = book;
  ASSERT_TRUE(book->CloseWindow());
  ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
  ShowFind();
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
  SetText(F<QLineEdit>("vnev"), QStringLiteral("kov"));
  Run("kigyujt2btn");
  // Messages are gathered across runs, so the second not-found message follows the first.
  EXPECT_EQ(Messages(), (QStringList{not_found, not_found}));
  EXPECT_TRUE(results->Hits().empty());
  // After an empty run the selected row is 0.
  EXPECT_EQ(results->SelectedRow(), 0);
}

}  // namespace
}  // namespace cimtekercs::testing
