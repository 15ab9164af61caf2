// The main window: start-up state, command enabling, menu merging, document commands, exit.
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <map>

#include "shell/aboutbox.h"
#include "shell/helpwindow.h"
#include "tests/shell/window_support.h"
#include "widgets/programfont.h"

namespace cimtekercs::testing {
namespace {

// Commands that act on the active book: disabled while no book is open, enabled once one is.
const char* const kDocumentCommands[] = {"Save1",      "SaveAs1",      "Autosave1",  "Print1",
                                         "FindButton", "elejeButton",  "VegeButton", "elozoButton",
                                         "KovButton",  "UjElemButton", "Exportalas1",
                                         "KorabbiValtozatok1", "Szinkronizalas1"};
// Commands that need no book; they must be enabled in every state checked.
const char* const kAlwaysEnabled[] = {"New2",
                                      "Open1",
                                      "Importalas1",
                                      "Exit2",
                                      "About1",
                                      "Toolbar2",
                                      "Emailpreferences1",
                                      "Homepagesettings1",
                                      "Internalmailing1",
                                      "Fastinternalbrowser1",
                                      "Help2"};
// The menu bar while no book is open: only the frame's own menus.
const QStringList kFrameMenus = {"&File", "&View", "&Internet", "&Help"};
// The menu bar while a book is active: the book's Edit and Window menus are merged in, and View is
// the book's own.
const QStringList kMergedMenus = {"&File", "&Edit", "&View", "&Window", "&Internet", "&Help"};

// A few whole records, as a file holds them.
std::string BookFile(const std::vector<std::string>& surnames) {
  std::string bytes;
  for (const std::string& surname : surnames) {
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store(surname);
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

class MainformTest : public WindowTest {
 protected:
  // Checks both lists in one call; `when` is appended to every failure message so that the states
  // can be told apart.
  void ExpectDocumentCommands(bool enabled, const char* when) {
    for (const char* name : kDocumentCommands) {
      EXPECT_EQ(Action(name)->isEnabled(), enabled) << name << " " << when;
    }
    for (const char* name : kAlwaysEnabled)
      EXPECT_TRUE(Action(name)->isEnabled()) << name << " " << when;
  }
  // Commits a record with the given surname in the active book through the tool bar.
  void CommitRecord(const QString& surname) {
    // Assumes autosave is off or the book already has a file; otherwise the commit would ask for a
    // file name.
    Trigger("UjElemButton");
    Type(Edit(main->ActivePhoneBook(), "vnev"), surname);
    Trigger("felvitel");
  }
  // Lets the windows that closed themselves go.
  static void SettleDeletions() {
    // A window that closes itself is deleted later. Delivering the deferred deletions makes the
    // MDI area, menu bar and active book reflect the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Looks for the menu bar entry captioned "&View" and returns its menu's object name. The frame's
  // View menu is "View2" and a book's is "View1"; with no such entry the result is empty.
  QString ViewMenuOwner() const {
    const QList<QAction*> bar = main->menuBar()->actions();
    for (QAction* a : bar) {
      if (a->text() == QStringLiteral("&View")) return a->menu()->objectName();
    }
    return {};
  }
};

TEST_F(MainformTest, StartUpState) {
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Címtekercs v0.5"));
  EXPECT_EQ(MenuBarTitles(), kFrameMenus);
  ExpectDocumentCommands(false, "at start");
  EXPECT_TRUE(Action("Toolbar2")->isChecked());
  EXPECT_FALSE(Action("Autosave1")->isChecked());
  EXPECT_FALSE(Action("felvitel")->isVisible());
  EXPECT_TRUE(main->ToolBar()->isVisible());
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
  EXPECT_EQ(main->ActiveBook(), nullptr);
  EXPECT_EQ(main->ActiveFirst(), nullptr);
  // All three status panels start with no text.
  for (int panel = 0; panel < 3; ++panel) EXPECT_TRUE(Status(panel).isEmpty());
  // The main window's starting size in pixels.
  EXPECT_EQ(main->size(), QSize(773, 472));
}

TEST_F(MainformTest, MenusCarryTheirCaptionsShortcutsAndHint) {
  struct Item {
    const char* menu;
    const char* name;  // nullptr for a separator
    const char* caption;
    QKeySequence shortcut;
  };
  const Item items[] = {
      {"File1", "New2", "&New...", QKeySequence(QStringLiteral("Ctrl+N"))},
      {"File1", "Open1", "&Open...", QKeySequence(QStringLiteral("Ctrl+O"))},
      {"File1", "Save1", "&Save", QKeySequence(QStringLiteral("Ctrl+S"))},
      {"File1", "SaveAs1", "Save &As...", QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
      {"File1", "Autosave1", "Autosave", {}},
      {"File1", "Print1", "Print...", QKeySequence(QStringLiteral("Ctrl+P"))},
      // The program's own items, each group behind a separator, before Exit's: Exit stays last.
      {"File1", nullptr, "", {}},
      {"File1", "PrintPreview1", "Nyomtatási &kép", {}},
      {"File1", nullptr, "", {}},
      {"File1", "Importalas1", "&Importálás...", {}},
      {"File1", "Exportalas1", "E&xportálás...", {}},
      {"File1", nullptr, "", {}},
      {"File1", "KorabbiValtozatok1", "Korábbi &változatok...", {}},
      {"File1", nullptr, "", {}},
      {"File1", "Szinkronizalas1", "S&zinkronizálás...", {}},
      {"File1", nullptr, "", {}},
      {"File1", "LegutobbiCimtekercsek1Action", "&Legutóbbi címtekercsek", {}},
      {"File1", nullptr, "", {}},
      {"File1", "Exit2", "&Exit", QKeySequence(QStringLiteral("Ctrl+Q"))},
      {"View2", "Toolbar2", "Toolbar", {}},
      {"View2", nullptr, "", {}},
      {"Internet1", "Emailpreferences1", "&Email preferences", {}},
      {"Internet1", "Homepagesettings1", "&Homepage settings", {}},
      {"Internet1", nullptr, "", {}},
      {"Internet1", "Internalmailing1", "Internal &mailing", {}},
      {"Internet1", "Fastinternalbrowser1", "Fast internal &browser", {}},
      {"Help1", "Help2", "&Help", QKeySequence(QStringLiteral("F1"))},
      {"Help1", nullptr, "", {}},
      {"Help1", "About1", "&About", {}},
  };
  // For each menu, the index of the next expected item. After the loop it holds the number of
  // items listed for that menu.
  std::map<std::string, int> next;
  for (const Item& item : items) {
    auto* menu = Child<QMenu>(main.get(), item.menu);
    const int at = next[item.menu]++;
    // Stops the test before at() would read past the end of a menu that has fewer items than
    // listed.
    ASSERT_LT(at, menu->actions().size()) << item.menu;
    const QAction* action = menu->actions().at(at);
    if (!item.name) {
      EXPECT_TRUE(action->isSeparator()) << item.menu << " #" << at;
      continue;
    }
    EXPECT_EQ(action->objectName(), QString::fromUtf8(item.name));
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
    EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
  }
  // Each menu must hold exactly the items listed, so an extra item at the end also fails.
  for (const auto& [menu, count] : next) {
    EXPECT_EQ(Child<QMenu>(main.get(), menu.c_str())->actions().size(), count)
        << menu << " has more";
  }
  EXPECT_EQ(Action("Autosave1")->statusTip(),
            QStringLiteral("A felvétel utáni automatikus mentés"));
}

TEST_F(MainformTest, ToolBarButtonsHintsAndGroups) {
  // Records a "|" for each separator (an action with no tool button), "name=tooltip" for each icon
  // button, and only the name for the commit button, which shows text and has no hint.
  QStringList layout;
  for (QAction* action : main->ToolBar()->actions()) {
    auto* button = qobject_cast<QToolButton*>(main->ToolBar()->widgetForAction(action));
    if (!button) {
      layout << QStringLiteral("|");
      continue;
    }
    if (button->objectName() == QStringLiteral("felvitelButton")) {
      layout << button->objectName();
      continue;
    }
    layout << button->objectName() + QLatin1Char('=') + action->toolTip();
    // Every icon button is 25 by 22 pixels.
    EXPECT_EQ(button->size(), QSize(25, 22)) << button->objectName().toStdString();
    EXPECT_FALSE(action->icon().isNull()) << button->objectName().toStdString();
  }
  EXPECT_EQ(
      layout.join(' '),
      QStringLiteral("SpeedButton1=Új címtekercs SpeedButton2=Megynyitás SaveButton=Mentés | "
                     "FindButton=Keresés PrintButton=Nyomtatás | SpeedButton7=About "
                     "SpeedButton6=Kilépés | elejeButton=Legelejére VegeButton=Legvégére | "
                     "elozoButton=Vissza UjElemButton=Új elem KovButton=Előre | felvitelButton"));
  EXPECT_EQ(Action("felvitel")->text(), QStringLiteral("&Felvétel"));
  auto* commit = Child<QToolButton>(main.get(), "felvitelButton");
  // 56 by 22, widened where the program's font needs more for a caption (BookChangeTest shows
  // "Módosítás" whole).
  EXPECT_EQ(commit->height(), 22);
  EXPECT_GE(commit->width(), 56);
  EXPECT_EQ(commit->font(), ProgramFont());
  EXPECT_EQ(commit->toolButtonStyle(), Qt::ToolButtonTextOnly);

  // Hovering shows a button's hint; the commit button has none.
  main->ShowFelvitel(true);
  // Sends a tooltip help event at (5, 5) inside the button. It returns the tooltip text if one
  // shows, or "<no hint>" if none does.
  const auto hover = [](QWidget* button) {
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<no hint>");
  };
  EXPECT_EQ(hover(commit), QStringLiteral("<no hint>"));
  EXPECT_EQ(hover(Child<QToolButton>(main.get(), "SaveButton")), QStringLiteral("Mentés"));
  // Hides the tooltip so it does not show in later steps.
  QToolTip::hideText();
}

TEST_F(MainformTest, StatusBarHasThreeFixedPanelsAndNoSizeGrip) {
  EXPECT_FALSE(main->statusBar()->isSizeGripEnabled());
  // Expected widths by panel. The loop checks only panels 1 and 2 exactly; panel 0 has only a
  // lower bound because it is sized for its font.
  const int widths[] = {50, 400, 50};
  for (int i = 1; i < 3; ++i) {
    auto* panel =
        Child<QLabel>(main.get(), QStringLiteral("StatusPanel%1").arg(i).toUtf8().constData());
    EXPECT_EQ(panel->width(), widths[i]);
  }
  // Panel 0 in the program's font, wide enough for the counters of a million-record book.
  auto* counters = Child<QLabel>(main.get(), "StatusPanel0");
  EXPECT_EQ(counters->font(), ProgramFont());
  EXPECT_GE(counters->width(), widths[0]);
  // "1000000:1000000" is the widest counter text, 15 characters, and it must fit the panel's
  // contents width.
  for (const char* text : {"123:12", "20000:1", "99999:99999", "1000000:1000000"}) {
    EXPECT_LE(counters->fontMetrics().horizontalAdvance(QString::fromLatin1(text)),
              counters->contentsRect().width())
        << text;
  }
  // SetStatus fills all three panels; SetStatusPanel then replaces only panel 1, so panel 2 keeps
  // "y".
  main->SetStatus(QStringLiteral("3:1"), QStringLiteral("x"), QStringLiteral("y"));
  main->SetStatusPanel(1, QStringLiteral("prompt"));
  EXPECT_EQ(QStringList({Status(0), Status(1), Status(2)}), QStringList({"3:1", "prompt", "y"}));
  // Empty strings clear panels 1 and 2.
  main->SetStatus(QStringLiteral("0:0"), QString(), QString());
  EXPECT_EQ(QStringList({Status(0), Status(1), Status(2)}), QStringList({"0:0", "", ""}));
}

TEST_F(MainformTest, MenuBarWithNoneOneAndTwoPhoneBooks) {
  EXPECT_EQ(MenuBarTitles(), kFrameMenus);
  EXPECT_EQ(ViewMenuOwner(), QStringLiteral("View2"));

  TCimtekercs_form* first = NewBook();
  EXPECT_EQ(MenuBarTitles(), kMergedMenus);
  EXPECT_EQ(ViewMenuOwner(), QStringLiteral("View1"));
  // Entry 2 of the merged bar is View, after File and Edit. Its menu's parent is the active book,
  // so the merged menus belong to that window.
  EXPECT_EQ(main->menuBar()->actions().at(2)->menu()->parent(), first);

  TCimtekercs_form* second = NewBook();
  ASSERT_NE(first, second);
  EXPECT_EQ(MenuBarTitles(), kMergedMenus);
  EXPECT_EQ(main->menuBar()->actions().at(2)->menu()->parent(), second);
  ExpectDocumentCommands(true, "with two books");

  // Activating the first window again moves the merged menus back to it.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  EXPECT_EQ(main->menuBar()->actions().at(2)->menu()->parent(), first);

  // The first book has nothing changed, so it closes without a question.
  ASSERT_TRUE(first->CloseWindow());
  SettleDeletions();
  // While one book remains, its menus stay merged.
  EXPECT_EQ(MenuBarTitles(), kMergedMenus);
  EXPECT_EQ(main->menuBar()->actions().at(2)->menu()->parent(), second);
  ASSERT_TRUE(second->CloseWindow());
  SettleDeletions();
  EXPECT_EQ(MenuBarTitles(), kFrameMenus);
  EXPECT_EQ(ViewMenuOwner(), QStringLiteral("View2"));
}

TEST_F(MainformTest, LastCloseDisablesCommandsAndClearsAutosaveTick) {
  TCimtekercs_form* book = NewBook();
  ExpectDocumentCommands(true, "after New");
  // Autosave is turned on and off to see the tick, left off so the commit asks for no file, then
  // turned on again so the last close can be seen to clear it.
  Trigger("Autosave1");
  EXPECT_TRUE(Action("Autosave1")->isChecked());
  Trigger("Autosave1");  // off again, so the commit does not ask about a file
  CommitRecord(QStringLiteral("Kovács"));
  Trigger("Autosave1");
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));

  // The committed record makes the book changed, so the close asks; No closes without saving.
  TDialogs::SetNextAnswer(QMessageBox::No);  // unsaved changes: do not save
  ASSERT_TRUE(book->CloseWindow());
  ExpectDocumentCommands(false, "after the last close");
  EXPECT_FALSE(Action("Autosave1")->isChecked());
  EXPECT_EQ(Status(0), QStringLiteral("1:1")) << "the status bar keeps its last texts";
  EXPECT_EQ(main->ActiveBook(), nullptr);
  EXPECT_EQ(main->ActiveFirst(), nullptr);
  SettleDeletions();
  // Once deferred deletions run, the MDI area has no subwindow left.
  EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainformTest, CancelledCloseChangesNothing) {
  TCimtekercs_form* book = NewBook();
  CommitRecord(QStringLiteral("Kovács"));
  Trigger("Autosave1");
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  // With Cancel, CloseWindow returns false and everything stays as it was: the window, the
  // commands, the autosave tick, the changes and the merged menus.
  EXPECT_FALSE(book->CloseWindow());
  ASSERT_EQ(main->PhoneBooks(), QList<TCimtekercs_form*>{book});
  ExpectDocumentCommands(true, "after a cancelled close");
  EXPECT_TRUE(Action("Autosave1")->isChecked());
  EXPECT_TRUE(book->Book().Modified());
  EXPECT_EQ(book->Book().Count(), 1);
  EXPECT_EQ(MenuBarTitles(), kMergedMenus);
  TDialogs::SetNextAnswer(QMessageBox::No);  // let the fixture close it without a question left
  EXPECT_TRUE(book->CloseWindow());
}

TEST_F(MainformTest, AutosaveTickFollowsTheLastUseWithTwoBooks) {
  TCimtekercs_form* a = NewBook();
  TCimtekercs_form* b = NewBook();
  // Only a's autosave is turned on.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  Trigger("Autosave1");
  EXPECT_TRUE(Action("Autosave1")->isChecked());
  EXPECT_TRUE(a->Book().AutoSave());

  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
  // The tick shows the last toggle, not the active book's own setting.
  EXPECT_TRUE(Action("Autosave1")->isChecked()) << "activating B leaves the tick";
  EXPECT_FALSE(b->Book().AutoSave());

  // The toggle flips b's own setting from off to on rather than copying the tick, so both end up
  // on.
  Trigger("Autosave1");
  EXPECT_TRUE(b->Book().AutoSave());
  EXPECT_TRUE(Action("Autosave1")->isChecked());
  // Turning b's setting off again clears the tick and leaves a's setting on.
  Trigger("Autosave1");
  EXPECT_FALSE(b->Book().AutoSave());
  EXPECT_FALSE(Action("Autosave1")->isChecked());
  EXPECT_TRUE(a->Book().AutoSave());

  NewBook();
  EXPECT_FALSE(Action("Autosave1")->isChecked()) << "New leaves the tick as it was";
}

TEST_F(MainformTest, FelvitelEndsOnTheFirstRecord) {
  TCimtekercs_form* book = NewBook();
  CommitRecord(QStringLiteral("Első"));
  Trigger("UjElemButton");
  EXPECT_TRUE(Action("felvitel")->isVisible());
  // One committed record, plus the begun one at position 2.
  EXPECT_EQ(Status(0), QStringLiteral("1:2"));
  Type(Edit(book, "vnev"), QStringLiteral("Második"));
  Trigger("felvitel");
  EXPECT_FALSE(Action("felvitel")->isVisible());
  // After the commit the view goes back to the first record. The new record is stored second, at
  // index 1, with á as 0xE1.
  EXPECT_EQ(book->Book().Position(), 1);
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Első"));
  EXPECT_EQ(book->Book().Record(1).vnev.Text(), "M\xE1sodik");
}

TEST_F(MainformTest, StatusBarShowsTheBookThatBecomesActive) {
  TCimtekercs_form* first = NewBook();
  CommitRecord(QStringLiteral("Anna"));
  CommitRecord(QStringLiteral("Béla"));
  TCimtekercs_form* second = NewBook();
  CommitRecord(QStringLiteral("Csaba"));
  ASSERT_EQ(Status(0), QStringLiteral("1:1"));
  const auto activate = [this](TCimtekercs_form* book) {
    main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(book->parentWidget()));
  };
  // The status bar follows the active book: the first has two records, the second one.
  activate(first);
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  activate(second);
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));
}

TEST_F(MainformTest, FelvitelActsOnTheActiveBookOnly) {
  TCimtekercs_form* first = NewBook();
  Trigger("UjElemButton");
  Type(Edit(first, "vnev"), QStringLiteral("Kovács"));
  TCimtekercs_form* second = NewBook();
  EXPECT_TRUE(Action("felvitel")->isVisible()) << "the button belongs to the frame";
  // The second book is active but has no begun record, so nothing is committed. The first book's
  // begun record is counted in ListSize (1) but not in Count (0).
  Trigger("felvitel");
  EXPECT_EQ(second->Book().Count(), 0);
  EXPECT_EQ(second->Book().ListSize(), 0u);
  EXPECT_EQ(first->Book().Count(), 0);
  EXPECT_EQ(first->Book().ListSize(), 1u);
  EXPECT_TRUE(Action("felvitel")->isVisible()) << "nothing was committed";

  // Once the first book is active, the same command commits its begun record.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  Trigger("felvitel");
  EXPECT_EQ(first->Book().Count(), 1);
  EXPECT_EQ(first->Book().Record(0).vnev.Text(),
            "Kov\xE1"
            "cs");
  EXPECT_FALSE(Action("felvitel")->isVisible());
}

TEST_F(MainformTest, AltFCommitsWhileTheCommitButtonShows) {
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  QLineEdit* vnev = Edit(book, "vnev");
  // Waits for the focus, because the Alt+F below is sent to the edit itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return vnev->hasFocus(); }));
  Type(vnev, QStringLiteral("Kovács"));
  // Alt+F reaches the commit button through its access key and is not typed into the field, so the
  // surname stays "Kovács".
  QTest::keyClick(vnev, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(book->Book().Count(), 1);
  EXPECT_EQ(book->Book().Record(0).vnev.Text(),
            "Kov\xE1"
            "cs")
      << "no letter f typed";
  EXPECT_FALSE(Action("felvitel")->isVisible());
  QTest::keyClick(vnev, Qt::Key_F, Qt::AltModifier);  // the button is gone: nothing to commit
  EXPECT_EQ(book->Book().Count(), 1);
  EXPECT_EQ(book->Book().ListSize(), 1u);
}

TEST_F(MainformTest, ForwardedRecordButtons) {
  TCimtekercs_form* book = NewBook();
  for (const char* name : {"Anna", "Béla", "Csaba"}) CommitRecord(QString::fromUtf8(name));
  struct Step {
    const char* button;
    const char* status;
    const char* shown;
  };
  // Steps through three records. Previous at the first record stays there ("3:1" twice), and a new
  // record takes position 4 with empty fields.
  const Step steps[] = {{"VegeButton", "3:3", "Csaba"}, {"elozoButton", "3:2", "Béla"},
                        {"elozoButton", "3:1", "Anna"}, {"elozoButton", "3:1", "Anna"},
                        {"KovButton", "3:2", "Béla"},   {"elejeButton", "3:1", "Anna"},
                        {"UjElemButton", "3:4", ""}};
  for (const Step& step : steps) {
    Trigger(step.button);
    EXPECT_EQ(Status(0), QString::fromUtf8(step.status)) << step.button;
    EXPECT_EQ(Edit(book, "vnev")->text(), QString::fromUtf8(step.shown)) << step.button;
  }
}

TEST_F(MainformTest, ActiveBookAndActiveFirstNeverOutliveTheirWindow) {
  TCimtekercs_form* a = NewBook();
  EXPECT_EQ(main->ActiveBook(), a);
  EXPECT_EQ(main->ActiveFirst(), nullptr);
  CommitRecord(QStringLiteral("Anna"));
  // ActiveFirst is taken when a window is activated. The book was empty at that point, so it stays
  // null after the commit.
  EXPECT_EQ(main->ActiveFirst(), nullptr) << "a snapshot taken at the last activation";

  TCimtekercs_form* b = NewBook();
  EXPECT_EQ(main->ActiveBook(), b);
  EXPECT_EQ(main->ActiveFirst(), nullptr);
  // Activating a again takes a fresh snapshot: its first record and its book.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  EXPECT_EQ(main->ActiveBook(), a);
  EXPECT_EQ(main->ActiveFirst(), a->Book().First());
  EXPECT_EQ(main->ActiveFirstBook(), &a->Book());

  TDialogs::SetNextAnswer(QMessageBox::No);
  ASSERT_TRUE(a->CloseWindow());
  // During the close, ActiveBook stops naming a and ActiveFirst is cleared at once. b becomes
  // active only after the deferred deletions.
  EXPECT_NE(main->ActiveBook(), a);
  EXPECT_EQ(main->ActiveFirst(), nullptr) << "its records are freed";
  SettleDeletions();
  EXPECT_EQ(main->ActiveBook(), b);
  // b has no changes, so it closes without a question.
  ASSERT_TRUE(b->CloseWindow());
  SettleDeletions();
  EXPECT_EQ(main->ActiveBook(), nullptr);
  EXPECT_EQ(main->ActiveFirst(), nullptr);
  EXPECT_EQ(main->ActiveFirstBook(), nullptr);
}

TEST_F(MainformTest, OpenReadsTheFileRestoresAndCascades) {
  const std::string path = Path("harom.cir");
  WriteFile(path, BookFile({"Anna", "Béla", "Csaba"}));
  NewBook();
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  ASSERT_EQ(main->PhoneBooks().size(), 2);
  // The opened book is the last window, after the one NewBook made.
  TCimtekercs_form* book = main->PhoneBooks().last();
  EXPECT_FALSE(book->parentWidget()->isMinimized());
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(path));
  EXPECT_EQ(book->Book().Count(), 3);
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Anna"));
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
  // Cascaded: each window a step below and right of the one before.
  const QList<QMdiSubWindow*> windows = main->MdiArea()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(windows.size(), 2);
  // StackingOrder lists windows from bottom to top, so windows[1] is the newly opened window,
  // placed lower and further right.
  EXPECT_GT(windows[1]->y(), windows[0]->y());
  EXPECT_GT(windows[1]->x(), windows[0]->x());
}

TEST_F(MainformTest, OpenCancelledClosesTheNewWindow) {
  // nullopt makes the file dialog report a cancel; the window made for the open closes again.
  TDialogs::SetNextFileName(std::nullopt);
  Trigger("Open1");
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
  ExpectDocumentCommands(false, "after a cancelled open alone");
  SettleDeletions();
  EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(MenuBarTitles(), kFrameMenus);

  TCimtekercs_form* other = NewBook();
  TDialogs::SetNextFileName(std::nullopt);
  Trigger("Open1");
  EXPECT_EQ(main->PhoneBooks(), QList<TCimtekercs_form*>{other});
  ExpectDocumentCommands(true, "after a cancelled open beside another book");
  EXPECT_TRUE(MessageTitles().isEmpty()) << "no question, no message";
}

TEST_F(MainformTest, OpenFailureIsReportedAndLeavesTheWindowMinimised) {
  struct Case {
    const char* what;
    // "x" is a single byte, less than one record, so reading it gives "Read beyond end of file.".
    std::string bytes;  // written to the file; "missing" for no file
    const char* report;
  };
  const Case cases[] = {
      {"no such file", "missing", "File not found."},
      {"part of a record", "x", "Read beyond end of file."},
  };
  for (const Case& c : cases) {
    const std::string path = Path(c.what);
    if (c.bytes != "missing") WriteFile(path, c.bytes);
    TDialogs::StartScript();
    TDialogs::SetNextFileName(QString::fromStdString(path));
    Trigger("Open1");
    // The report is the second of the two dialogs logged since StartScript.
    ASSERT_EQ(TDialogs::Log().size(), 2u) << c.what;
    const auto& report = TDialogs::Log()[1];
    EXPECT_EQ(report.title, QStringLiteral("Címtekercs")) << c.what;
    EXPECT_EQ(report.text, QString::fromUtf8(c.report)) << c.what;
    EXPECT_EQ(report.icon, QMessageBox::Critical) << c.what;
    EXPECT_EQ(report.buttons, QMessageBox::Ok) << c.what;
    // A failed open keeps its window, minimised and unnamed. Each case adds one, which is why two
    // windows remain after the loop.
    TCimtekercs_form* book = main->PhoneBooks().last();
    EXPECT_TRUE(book->parentWidget()->isMinimized()) << c.what;
    EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - nevenincs")) << c.what;
    EXPECT_FALSE(book->PanelsVisible()) << c.what;
    EXPECT_FALSE(book->Book().FileOpen()) << c.what;
  }
  ASSERT_EQ(main->PhoneBooks().size(), 2);
  // The command stopped before enabling anything.
  ExpectDocumentCommands(false, "after failed opens");
}

TEST_F(MainformTest, ClosingTheMainWindowAsksEveryPhoneBookFirst) {
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Exit", [this] { Trigger("Exit2"); }},
      {"Kilépés button",
       [this] {
         QTest::mouseClick(Child<QToolButton>(main.get(), "SpeedButton6"), Qt::LeftButton);
       }},
      {"close box", [this] { main->close(); }},
  };
  for (const Case& c : cases) {
    // Shows the main window again, because the previous case hid it.
    main->show();
    TCimtekercs_form* saved = NewBook();
    TCimtekercs_form* changed = NewBook();
    // The commit goes to the active book, `changed`, so only that book has unsaved work.
    CommitRecord(QStringLiteral("Kovács"));
    (void)saved;

    TDialogs::StartScript();
    TDialogs::SetNextAnswer(QMessageBox::Cancel);
    // Cancel on the changed book stops the whole close. Only one question is logged, so the
    // unchanged book asked nothing.
    c.close();
    EXPECT_TRUE(main->isVisible()) << c.how << ": Cancel keeps the program running";
    EXPECT_TRUE(main->PhoneBooks().contains(changed)) << c.how;
    EXPECT_TRUE(changed->Book().Modified()) << c.how;
    EXPECT_EQ(MessageTitles(), QStringList{QStringLiteral("Figyelmeztetés")}) << c.how;

    TDialogs::SetNextAnswer(QMessageBox::No);
    // With No, every book closes and the main window hides.
    c.close();
    EXPECT_FALSE(main->isVisible()) << c.how;
    EXPECT_TRUE(main->PhoneBooks().isEmpty()) << c.how;
    EXPECT_EQ(MessageTitles().size(), 2) << c.how << ": the unchanged book asked nothing";
    // Deletes the closed windows before the next case starts.
    SettleDeletions();
  }
}

TEST_F(MainformTest, ToolBarTogglesKeepTheirOwnTicks) {
  // The frame's Toolbar2 tick and the bar go off together and on again.
  Trigger("Toolbar2");
  EXPECT_FALSE(Action("Toolbar2")->isChecked());
  EXPECT_FALSE(main->ToolBar()->isVisible());
  Trigger("Toolbar2");
  EXPECT_TRUE(Action("Toolbar2")->isChecked());
  EXPECT_TRUE(main->ToolBar()->isVisible());

  TCimtekercs_form* a = NewBook();
  TCimtekercs_form* b = NewBook();
  // Each book has its own Toolbar1 tick. Toggling b's hides the bar and clears only b's tick; a's
  // tick and the frame's tick stay set.
  Trigger(b, "Toolbar1");
  EXPECT_FALSE(main->ToolBar()->isVisible());
  EXPECT_FALSE(b->findChild<QAction*>(QStringLiteral("Toolbar1"))->isChecked());
  EXPECT_TRUE(a->findChild<QAction*>(QStringLiteral("Toolbar1"))->isChecked());
  EXPECT_TRUE(Action("Toolbar2")->isChecked());
  Trigger(a, "Toolbar1");  // a's tick was set: now cleared, the bar stays hidden
  EXPECT_FALSE(main->ToolBar()->isVisible());
  Trigger(a, "Toolbar1");
  EXPECT_TRUE(main->ToolBar()->isVisible()) << "the window toggled last decides";

  // The handler flips the tick itself, not only a click on the item.
  a->Toolbar1Click();
  EXPECT_FALSE(a->findChild<QAction*>(QStringLiteral("Toolbar1"))->isChecked());
  EXPECT_FALSE(main->ToolBar()->isVisible());
  // The frame's tick was still set, so it is now cleared, and the bar stays hidden.
  main->Toolbar2Click();
  EXPECT_FALSE(Action("Toolbar2")->isChecked());
  EXPECT_FALSE(main->ToolBar()->isVisible());
}

TEST_F(MainformTest, AboutBoxIsOneWindowShownAgainAsItWas) {
  TAboutBox1 about;
  // Plugs this box in, so that About shows this object instead of making a new one.
  main->SetAboutBox(&about);
  Trigger("About1");
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(about.size(), QSize(298, 213));
  EXPECT_EQ(Child<QLabel>(&about, "ProductName")->text(), QStringLiteral("Címtekercs"));
  EXPECT_EQ(Child<QLabel>(&about, "Version")->text(), QStringLiteral("Version 0.5"));
  EXPECT_FALSE(Child<QLabel>(&about, "ProgramIcon")->pixmap().isNull());
  // There is no close button; only OK hides the box.
  EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
  const QRect screen = about.screen()->availableGeometry();
  // The Manhattan distance in pixels between the box's frame centre and the centre of the screen's
  // available area.
  const auto off_centre = [&] {
    return (about.frameGeometry().center() - screen.center()).manhattanLength();
  };
  EXPECT_LE(off_centre(), 16);
  const QPoint aside = screen.topLeft() + QPoint(10, 10);
  about.move(aside);
  Trigger("About1");  // twice without OK: still the one window, where the user put it
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.pos(), aside);

  auto* ok = Child<QPushButton>(&about, "BitBtn1");
  EXPECT_TRUE(ok->isDefault());
  // OK hides the box without destroying it, so the tool bar's About button shows the same object
  // again, centred.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  QTest::mouseClick(Child<QToolButton>(main.get(), "SpeedButton7"), Qt::LeftButton);
  EXPECT_TRUE(about.isVisible());
  EXPECT_LE(off_centre(), 16) << "centred again when shown from hidden";
  EXPECT_EQ(Child<QLabel>(&about, "Version")->text(), QStringLiteral("Version 0.5"));
  about.hide();
}

// The rights notice and terms are the licence's (GPL 3 or later): no "all rights reserved", no
// "unchanged, free of charge"; they name the version, the missing warranty and where the licence
// text is, and fit the panel's two lines.
TEST_F(MainformTest, AboutBoxStatesTheLicencesTerms) {
  TAboutBox1 about;
  const QLabel* rights = Child<QLabel>(&about, "Copyright");
  const QLabel* terms = Child<QLabel>(&about, "Comments");
  // The two labels are joined with a space, so each phrase is searched across both of them.
  const QString text = rights->text() + QLatin1Char(' ') + terms->text();
  for (const char* gone : {"Minden jog fenntartva", "változatlan", "díjmentes"}) {
    EXPECT_FALSE(text.contains(QString::fromUtf8(gone))) << gone;
  }
  for (const char* said : {"GPL 3", "garancia nélkül", "gnu.org/licenses/gpl-3.0"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said << ": " << text.toStdString();
  }
  const QWidget* panel = rights->parentWidget();
  // The rights text, on its one line, must end at least 4 pixels inside the panel's right edge.
  EXPECT_LE(rights->x() + rights->fontMetrics().horizontalAdvance(rights->text()),
            panel->width() - 4);
  // The terms need no more height at their width than the label has, and the label ends within the
  // panel.
  EXPECT_LE(terms->heightForWidth(terms->width()), terms->height());
  EXPECT_LE(terms->geometry().bottom(), panel->height());
}

// Help ▸ Help (F1) shows the guide shipped with the program, in one window of its own over the
// main window, that tells a newcomer each thing the program does.
TEST_F(MainformTest, HelpShowsTheHungarianGuideInAWindowOfItsOwn) {
  Trigger("Help2");
  // The help window is found as a child of the main window named "sugo", even though it is a
  // window of its own.
  auto* help = main->findChild<THelpWindow*>(QStringLiteral("sugo"));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->isWindow());
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Címtekercs – súgó"));
  // The help window's centre lies inside the main window's frame, so it is shown over the main
  // window.
  EXPECT_TRUE(main->frameGeometry().contains(help->frameGeometry().center()));
  const QString text = help->Text();
  for (const char* topic :
       {"A címtekercs ablak", "File ▸ New", "Felvétel", "Mentés", "Automatikus mentés", "Autosave",
        "Keresés", "Kigyűjtés", "Nyomtatás", "File ▸ Print", "Parancssor", "cimtekercs-cli"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
  }

  help->close();
  EXPECT_FALSE(help->isVisible());
  Trigger("Help2");  // the same window again
  EXPECT_TRUE(help->isVisible());
  // Showing help a second time makes no second window.
  EXPECT_EQ(main->findChildren<THelpWindow*>().size(), 1);
}

TEST_F(MainformTest, FindAndPrintShowTheirPluggedWindows) {
  // Nothing plugged in: the commands do nothing.
  TCimtekercs_form* book = NewBook();
  // Nothing is plugged in yet; these triggers must simply do nothing.
  Trigger("FindButton");
  Trigger("Print1");
  QWidget find;
  QWidget print;
  // Any widget can be plugged in. Find shows its window from the tool bar and from the book's own
  // Keress1 item.
  main->SetFindDialog(&find);
  main->SetPrintDialog(&print);
  Trigger("FindButton");
  EXPECT_TRUE(find.isVisible());
  find.hide();
  Trigger(book, "Keress1");
  EXPECT_TRUE(find.isVisible());
  Trigger("Print1");
  EXPECT_TRUE(print.isVisible());
  find.hide();
  print.hide();
}

// Stands in for the user's telephone, mail and web programs.
class DesktopPrograms : public QObject {
  Q_OBJECT
 public:
  // Makes this object the QDesktopServices handler for tel, mailto, http and https, so URLs go to
  // Open instead of the desktop. The destructor removes the handlers so that no later URL reaches
  // a destroyed object.
  DesktopPrograms() {
    for (const char* scheme : {"tel", "mailto", "http", "https"}) {
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
  }
  ~DesktopPrograms() override {
    for (const char* scheme : {"tel", "mailto", "http", "https"}) {
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
  }
  // Each URL handed over, in the order received.
  QStringList opened;
 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }
};

TEST_F(MainformTest, ContactButtonsAndInternetMenuOpenTheUsersPrograms) {
  DesktopPrograms programs;
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  auto* call = Child<QPushButton>(book, "BitBtn1");
  auto* mail = Child<QPushButton>(book, "BitBtn2");
  auto* browse = Child<QPushButton>(book, "BitBtn3");
  // With the fields empty, the three contact buttons are disabled.
  EXPECT_FALSE(call->isEnabled());
  EXPECT_FALSE(mail->isEnabled());
  EXPECT_FALSE(browse->isEnabled());

  Type(Combo(book, "tel"), QStringLiteral("+36 1 234 5678"));
  EXPECT_TRUE(call->isEnabled()) << "enabled while the box shows a text";
  // The number becomes a tel: URL without spaces: "+36 1 234 5678" gives "tel:+3612345678".
  QTest::mouseClick(call, Qt::LeftButton);
  AddEntry(book, "email", QStringLiteral("anna@example.hu"));
  AddEntry(book, "email", QStringLiteral("anna@munka.hu"));
  // The mail button uses the box's current entry, the last one added. Internal mailing addresses
  // every entry, joined with commas.
  QTest::mouseClick(mail, Qt::LeftButton);
  Type(Combo(book, "web"), QStringLiteral("www.example.hu"));
  QTest::mouseClick(browse, Qt::LeftButton);
  Trigger("Internalmailing1");
  Trigger("Fastinternalbrowser1");
  EXPECT_EQ(programs.opened,
            QStringList({"tel:+3612345678", "mailto:anna@munka.hu", "http://www.example.hu",
                         "mailto:anna@example.hu,anna@munka.hu", "http://www.example.hu"}));
  EXPECT_TRUE(MessageTitles().isEmpty());

  // The ftp address is not handed over. Each of the four triggers below (the ftp click, the
  // browser item with no address, and the two settings items) shows one "Információ" message,
  // which makes four.
  Combo(book, "web")->setEditText(QStringLiteral("ftp://example.hu"));
  QTest::mouseClick(browse, Qt::LeftButton);
  Combo(book, "web")->setEditText(QString());
  EXPECT_FALSE(browse->isEnabled());
  Trigger("Fastinternalbrowser1");
  Trigger("Emailpreferences1");
  Trigger("Homepagesettings1");
  EXPECT_EQ(programs.opened.size(), 5) << "nothing else was handed over";
  EXPECT_EQ(MessageTitles(), QStringList(4, QStringLiteral("Információ")));
}

}  // namespace
}  // namespace cimtekercs::testing

#include "mainform_test.moc"
