// The phone book window's corrections: edit and store, the question on leaving, delete, removing a
// list item, undo and redo, autosave, and what cimtekercs-cli reads back after each step.
#include <QMenu>
#include <QProcess>
#include <QToolButton>
#include <QUndoStack>

#include "phonebook/ansitext.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// Each test starts on a fresh, empty book window that `NewBook` opened.
class BookChangeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    book = NewBook();
    ASSERT_NE(book, nullptr);
  }
  QLineEdit* E(const char* name) const { return Edit(book, name); }
  QComboBox* C(const char* name) const { return Combo(book, name); }
  // Begins and commits one record per "surname given-name" pair; the window then shows the first.
  void Add(std::initializer_list<std::pair<const char*, const char*>> people) {
    for (const auto& [vnev, knev] : people) {
      // `UjElemButton` begins a record, the two name fields are typed, and `felvitel` commits it.
      Trigger("UjElemButton");
      Type(E("vnev"), QString::fromUtf8(vnev));
      Type(E("knev"), QString::fromUtf8(knev));
      Trigger("felvitel");
    }
  }
  void Show(int n) {
    // `Show(n)` goes to the first record and then steps forward n − 1 times, so n counts from 1,
    // as the status does.
    Trigger("elejeButton");
    for (int i = 1; i < n; ++i) Trigger("KovButton");
  }
  QString Surname(std::size_t index) const {
    // The book keeps surnames as single-byte text, so they are converted to UTF-8 before
    // comparison. `index` counts from 0, unlike `Show` and the status.
    return QString::fromStdString(ansitext::ToUtf8(book->Book().Record(index).vnev.View()));
  }
  QStringList Surnames() const {
    QStringList names;
    for (std::size_t i = 0; i < book->Book().ListSize(); ++i) names << Surname(i);
    return names;
  }
  QAction* Item(const char* name) const {
    return book->findChild<QAction*>(QString::fromUtf8(name));
  }
  // A key as the user presses it in `widget`, which has the focus.
  void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Focus(widget);
    QTest::keyClick(widget, key, modifiers);
  }
  static void Focus(QWidget* widget) {
    widget->setFocus();
    // `setFocus` may take effect only once events have run, so the helper waits for it. An ASSERT
    // here returns only from this helper; the failure is still recorded for the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
  }
  void Retype(QLineEdit* edit, const QString& text) {
    edit->clear();
    Type(edit, text);
  }
  TCimtekercs_form* book = nullptr;
};

TEST_F(BookChangeTest, NewItemsFollowTheDescribedOnesBehindASeparator) {
  QStringList names;
  for (const QAction* item : book->findChild<QMenu*>(QStringLiteral("Edit1"))->actions())
    names << item->objectName();
  // The eight items described before come first in the Edit menu; separator N7 and the six
  // correction items follow; separator N8 and the sort and duplicate items close the menu.
  const QStringList described = {"Elz1",       "Kvetkez1", "ujelem1", "N4",
                                 "Legelejre1", "Legvgre1", "N3",      "Keress1"};
  EXPECT_EQ(names.mid(0, described.size()), described);
  EXPECT_EQ(
      names.mid(described.size(), 6),
      (QStringList{"N7", "Modositas1", "Torles1", "Listaelemtorles1", "Visszavonas1", "Ujra1"}));
  EXPECT_EQ(names.mid(described.size() + 6),
            (QStringList{"N8", "Rendezes1", "DuplikatumokSeparator", "Duplikatumok1"}));
  EXPECT_EQ(Item("Rendezes1")->text(), QStringLiteral("&Rendezés név szerint"));
  EXPECT_EQ(Item("Torles1")->text(), QStringLiteral("Adatlap &törlése"));
  EXPECT_EQ(Item("Torles1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EXPECT_EQ(Item("Visszavonas1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Item("Ujra1")->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
}

TEST_F(BookChangeTest, AChangedRecordShowsItselfAndIsStoredInItsPlace) {
  Add({{"Kovács", "Béla"}, {"Nagy", "Éva"}, {"Szabó", "Ida"}});
  Show(2);
  // A stored record shown without changes hides the commit button and disables the store item.
  EXPECT_FALSE(Action("felvitel")->isVisible());
  EXPECT_FALSE(Item("Modositas1")->isEnabled());

  // The commit button, idle without a begun record, offers to store the change.
  Retype(E("vnev"), QStringLiteral("Nagyné"));
  // A change to a stored record shows the commit button captioned "Módosítás", and status field 1
  // shows `kChangedHint`.
  EXPECT_TRUE(book->HasUnstoredChange());
  EXPECT_TRUE(Action("felvitel")->isVisible());
  EXPECT_EQ(Action("felvitel")->text(), QStringLiteral("Módosítás"));
  // The button, sized to either caption, shows this one whole.
  const auto shows_whole = [this] {
    auto* button = main->findChild<QToolButton*>(QStringLiteral("felvitelButton"));
    return button->width() >= button->sizeHint().width();
  };
  EXPECT_TRUE(shows_whole());
  EXPECT_EQ(Status(1), TCimtekercs_form::kChangedHint);
  // Typing the old text back is no change.
  Retype(E("vnev"), QStringLiteral("Nagy"));
  EXPECT_FALSE(Action("felvitel")->isVisible());
  Retype(E("vnev"), QStringLiteral("Nagyné"));
  Trigger("felvitel");
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagyné", "Szabó"}));
  // Status field 0 reads "count:position", here three records with the second shown.
  EXPECT_EQ(Status(0), QStringLiteral("3:2")) << "storing stays on the record";
  Trigger("UjElemButton");
  // A begun record gives the button back its "&Felvétel" caption, and `shows_whole` checks that
  // the button's width is still enough for this caption too.
  EXPECT_EQ(Action("felvitel")->text(), QStringLiteral("&Felvétel"));
  EXPECT_TRUE(shows_whole());
  Trigger(book, "Torles1");  // the begun record goes again
  Show(2);

  Retype(E("vnev"), QStringLiteral("Nagyné2"));
  AddEntry(book, "tel", QStringLiteral("06 1 111"));
  // The modified flag is cleared so that the check below shows that the Ctrl+Return store itself
  // sets it.
  book->Book().SetModified(false);
  // Ctrl+Return in another field stores the whole shown record: the new surname, the added phone
  // number and the untouched given name.
  Press(E("knev"), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagyné2", "Szabó"}));
  EXPECT_EQ(book->Book().Record(1).Tel(1), "06 1 111");
  // The given name is kept in the book's single-byte encoding, not as UTF-8.
  EXPECT_EQ(book->Book().Record(1).knev.Text(), "\xC9va");
  EXPECT_EQ(Status(0), QStringLiteral("3:2"));
  EXPECT_TRUE(book->Book().Modified());
  EXPECT_FALSE(Action("felvitel")->isVisible());
  // The undo item names its step after the action that was stored.
  EXPECT_EQ(Item("Visszavonas1")->text(), QStringLiteral("Visszav&onás: Módosítás"));
}

TEST_F(BookChangeTest, LeavingAChangedRecordAsks) {
  Add({{"Kovács", "Béla"}, {"Nagy", "Éva"}, {"Szabó", "Ida"}});
  Show(2);
  Retype(E("vnev"), QStringLiteral("Nagyné"));

  // Cancel to the leave question (Yes/No/Cancel) keeps the window on record 2 with the typing in
  // place.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  Trigger("KovButton");
  EXPECT_EQ(TDialogs::Log().back().text, TCimtekercs_form::kLeaveQuestion);
  EXPECT_EQ(TDialogs::Log().back().buttons,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(Status(0), QStringLiteral("3:2"));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Nagyné"));

  // A jump from the results window, cancelled, keeps the typing too.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  // `ShowActiveRecord` from the main window asks the same question, and Cancel keeps the typing
  // there too.
  main->ShowActiveRecord(1);
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Nagyné"));

  // No drops the typed change and moves on, and the book keeps "Nagy".
  TDialogs::SetNextAnswer(QMessageBox::No);
  Trigger("KovButton");
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Szabó"));
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagy", "Szabó"}));

  Retype(E("vnev"), QStringLiteral("Szabóné"));
  // Yes stores the change first and then moves to the first record.
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger("elejeButton");
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagy", "Szabóné"}));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Kovács"));

  // Closing the window: Cancel keeps it and the typing.
  Retype(E("vnev"), QStringLiteral("Kovácsné"));
  // `CloseWindow` returns false when the user cancels. The two No answers below are used in order:
  // first for the typed change, then for the unsaved book.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  EXPECT_FALSE(book->CloseWindow());
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Kovácsné"));
  TDialogs::SetNextAnswer(QMessageBox::No);  // the change: dropped
  TDialogs::SetNextAnswer(QMessageBox::No);  // the unsaved book: not saved
  EXPECT_TRUE(book->CloseWindow());
}

TEST_F(BookChangeTest, DeleteAsksWithTheNameAndABegunRecordGoesWithoutAQuestion) {
  Add({{"Kovács", "Béla"}, {"Nagy", "Éva"}, {"Szabó", "Ida"}});
  Show(1);
  // The delete question names the shown person and offers only Yes and No; No deletes nothing.
  TDialogs::SetNextAnswer(QMessageBox::No);
  Trigger(book, "Torles1");
  EXPECT_EQ(TDialogs::Log().back().text, QStringLiteral("Biztosan törli: Kovács Béla?"));
  EXPECT_EQ(TDialogs::Log().back().buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(Surnames().size(), 3);

  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger(book, "Torles1");
  EXPECT_EQ(Surnames(), (QStringList{"Nagy", "Szabó"}));
  // Deleting the first record shows the next one, which is now record 1 of 2.
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Nagy"));

  const auto asked = TDialogs::Log().size();
  // A begun record is dropped without any question, so the dialog log keeps its size. The window
  // then shows the last stored record, 2 of 2, and the commit button is hidden.
  Trigger("UjElemButton");
  Type(E("vnev"), QStringLiteral("Félbehagyott"));
  Trigger(book, "Torles1");
  EXPECT_EQ(TDialogs::Log().size(), asked);
  EXPECT_EQ(Surnames(), (QStringList{"Nagy", "Szabó"}));
  EXPECT_EQ(Status(0), QStringLiteral("2:2"));
  EXPECT_FALSE(Action("felvitel")->isVisible());
  EXPECT_EQ(book->UndoStack()->undoText(), QStringLiteral("Adatlap törlése"));

  // The last record deleted: the empty book's state.
  for (int i = 0; i < 2; ++i) {
    TDialogs::SetNextAnswer(QMessageBox::Yes);
    Trigger(book, "Torles1");
  }
  EXPECT_EQ(Status(0), QStringLiteral("0:0"));
  EXPECT_EQ(E("vnev")->text(), QString());
}

TEST_F(BookChangeTest, ShiftDelRemovesTheShownListItemStoredWithTheChange) {
  Trigger("UjElemButton");
  Type(E("vnev"), QStringLiteral("Kovács"));
  AddEntry(book, "tel", QStringLiteral("111"));
  AddEntry(book, "tel", QStringLiteral("222"));
  AddEntry(book, "email", QStringLiteral("a@b.hu"));
  Trigger("felvitel");
  EXPECT_EQ(C("tel")->currentText(), QStringLiteral("111"));

  // Shift+Del in the phone box removes the shown "111" and shows "222". This counts as an unstored
  // change, so record 0 still holds "111" in phone slot 1.
  Press(C("tel")->lineEdit(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(C("tel")->count(), 1);
  EXPECT_EQ(C("tel")->currentText(), QStringLiteral("222"));
  EXPECT_TRUE(book->HasUnstoredChange());
  EXPECT_EQ(book->Book().Record(0).Tel(1), "111");  // not stored yet

  // The menu item takes the box that had the focus last.
  Focus(C("email")->lineEdit());
  Trigger(book, "Listaelemtorles1");
  EXPECT_EQ(C("email")->count(), 0);

  // The store writes the lists as they are now: "222" moves into phone slot 1, slot 2 is left
  // empty, and the email is gone.
  Trigger(book, "Modositas1");
  EXPECT_EQ(book->Book().Record(0).Tel(1), "222");
  EXPECT_EQ(book->Book().Record(0).Tel(2), "");
  EXPECT_EQ(book->Book().Record(0).Email(1), "");
}

TEST_F(BookChangeTest, UndoAndRedoNameTheirStepAndReturnToTheSavedState) {
  Add({{"Kovács", "Béla"}, {"Nagy", "Éva"}});
  // Saving to a file marks the current state as the saved one, which the undo below returns to.
  TDialogs::SetNextFileName(QString::fromStdString(Path("b.cir")));
  Trigger("Save1");
  ASSERT_FALSE(book->Book().Modified());

  Show(2);
  Retype(E("vnev"), QStringLiteral("Nagyné"));
  // Typing not yet stored goes first.
  EXPECT_EQ(Item("Visszavonas1")->text(), QStringLiteral("Visszav&onás: Gépelés"));
  // Redo stays disabled while nothing has been undone.
  EXPECT_FALSE(Item("Ujra1")->isEnabled());
  // Undoing the typing puts back the stored surname.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Nagy"));

  Retype(E("vnev"), QStringLiteral("Nagyné"));
  Trigger(book, "Modositas1");
  // The store comes first, so moving to record 1 asks nothing, and the queued Yes goes to the
  // delete question.
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Show(1);
  Trigger(book, "Torles1");
  EXPECT_EQ(Surnames(), (QStringList{"Nagyné"}));
  EXPECT_TRUE(book->Book().Modified());

  EXPECT_EQ(Item("Visszavonas1")->text(), QStringLiteral("Visszav&onás: Adatlap törlése"));
  // Undoing the delete puts Kovács back at record 1 and shows him, and the redo item now names the
  // delete.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagyné"}));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Kovács"));
  EXPECT_EQ(Item("Ujra1")->text(), QStringLiteral("Újr&a: Adatlap törlése"));
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagy"}));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Nagy"));
  EXPECT_FALSE(book->Book().Modified());  // what the file holds
  EXPECT_EQ(Status(0), QStringLiteral("2:2"));

  // Redo applies the surname change again, so the book no longer matches the file.
  Trigger(book, "Ujra1");
  EXPECT_TRUE(book->Book().Modified());
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagyné"}));

  // Undoing a commit takes the record out; redo brings it back.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(Item("Visszavonas1")->text(), QStringLiteral("Visszav&onás: Felvétel"));
  // With the change undone again, the next step back is Nagy's commit, and undoing it leaves one
  // record.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(Surnames(), (QStringList{"Kovács"}));
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));
  // Redo brings back Nagy, not "Nagyné", because the change is the next step after it.
  Trigger(book, "Ujra1");
  EXPECT_EQ(Surnames(), (QStringList{"Kovács", "Nagy"}));
  EXPECT_EQ(Status(0), QStringLiteral("2:2"));
}

// "Adatlap törlése", "Listaelem törlése" and "Rendezés név szerint" are enabled only while they
// have something to act on: a record shown, an entry of a contact list shown, two records to order.
TEST_F(BookChangeTest, ListCommandsAreEnabledOnlyWhenTheyCanAct) {
  // `when` labels each failing check with the state being tested.
  const auto expect = [&](bool torles, bool listaelem, bool rendezes, const char* when) {
    EXPECT_EQ(Item("Torles1")->isEnabled(), torles) << when;
    EXPECT_EQ(Item("Listaelemtorles1")->isEnabled(), listaelem) << when;
    EXPECT_EQ(Item("Rendezes1")->isEnabled(), rendezes) << when;
  };
  expect(false, false, false, "an empty book");
  Trigger("UjElemButton");
  expect(true, false, false, "a begun record");
  AddEntry(book, "tel", QStringLiteral("06 1 234 5678"));
  expect(true, true, false, "a telephone entry shown");
  // Shift+Del also removes the entry when it is pressed in the combo box itself rather than in its
  // line edit.
  Press(C("tel"), Qt::Key_Delete, Qt::ShiftModifier);
  expect(true, false, false, "the entry removed");
  Type(E("vnev"), QStringLiteral("Nagy"));
  Trigger("felvitel");
  expect(true, false, false, "one record");
  Add({{"Kiss", "Anna"}});
  expect(true, false, true, "two records");
  // The sort needs two records, and it puts Kiss before Nagy.
  Trigger(book, "Rendezes1");
  EXPECT_EQ(Surnames(), (QStringList{"Kiss", "Nagy"}));
  for (int left = 2; left > 0; --left) {
    TDialogs::SetNextAnswer(QMessageBox::Yes);
    Trigger(book, "Torles1");
  }
  EXPECT_TRUE(Surnames().isEmpty());
  expect(false, false, false, "every record deleted");
}

std::string Dump(const std::string& path) {
  QProcess cli;
  // `CIMTEKERCS_CLI` gives the path of the command-line program. Only stdout is returned;
  // `waitForFinished` uses its default timeout. Each record comes out on its own line with a
  // `"vnev":"…"` field.
  cli.start(QStringLiteral(CIMTEKERCS_CLI), {QStringLiteral("dump"), QString::fromStdString(path)});
  cli.waitForFinished();
  return cli.readAllStandardOutput().toStdString();
}

TEST_F(BookChangeTest, UnderAutosaveEveryStepReachesTheFileWhole) {
  const std::string path = Path("auto.cir");
  Add({{"Kovács", "Béla"}});
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Save1");
  // `Autosave1` is triggered only after the book has a file, which `Save1` gave it.
  Trigger("Autosave1");

  Trigger("UjElemButton");
  Type(E("vnev"), QStringLiteral("Nagy"));
  Trigger("felvitel");
  EXPECT_NE(Dump(path).find("\"vnev\":\"Nagy\""), std::string::npos);

  Show(2);
  Retype(E("vnev"), QStringLiteral("Kis"));
  Trigger(book, "Modositas1");
  // The flag is clear right after the store because autosave has already written the file.
  EXPECT_FALSE(book->Book().Modified());
  std::string dump = Dump(path);
  EXPECT_NE(dump.find("\"vnev\":\"Kis\""), std::string::npos);
  EXPECT_EQ(dump.find("Nagy"), std::string::npos);
  // Even the raw file bytes hold no "Nagy", so the file was rewritten with no stale copy of the
  // old record.
  EXPECT_EQ(ReadFile(path).find("Nagy"), std::string::npos);  // no old bytes left behind

  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger(book, "Torles1");
  dump = Dump(path);
  EXPECT_EQ(dump.find("Kis"), std::string::npos);
  // One dumped line and a file exactly one `TAdatlap` long show that the deleted record's bytes
  // are gone from the file.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 1);
  EXPECT_EQ(ReadFile(path).size(), sizeof(TAdatlap));

  // Undoing the delete is written to the file as well and leaves the book unmodified.
  Trigger(book, "Visszavonas1");
  EXPECT_NE(Dump(path).find("\"vnev\":\"Kis\""), std::string::npos);
  EXPECT_FALSE(book->Book().Modified());
}

// The surnames in the order cimtekercs-cli dump prints the records.
QStringList DumpedSurnames(const std::string& path) {
  QStringList names;
  for (const QString& line : QString::fromStdString(Dump(path)).split(u'\n', Qt::SkipEmptyParts)) {
    // 8 is the length of `"vnev":"`, so `from` lands on the surname's first character, and the
    // name runs up to the next quote.
    const qsizetype from = line.indexOf(QStringLiteral("\"vnev\":\"")) + 8;
    names << line.mid(from, line.indexOf(u'"', from) - from);
  }
  return names;
}

TEST_F(BookChangeTest, SortIsOneStepSavedWholeUnderAutosaveAndUndoneToTheOldOrder) {
  const std::string path = Path("sort.cir");
  // The names are stored out of order so that the sort has work to do.
  Add({{"Nagy", "Éva"}, {"Őri", "Pál"}, {"Csiga", "Ede"}, {"Ötvös", "Ida"}, {"Cukor", "Ádám"}});
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Save1");
  Trigger("Autosave1");
  const QStringList typed = {"Nagy", "Őri", "Csiga", "Ötvös", "Cukor"};
  Show(1);

  Trigger(book, "Rendezes1");
  // The expected order puts Cukor before Csiga and Őri before Ötvös; plain code-point order would
  // give the reverse of both.
  const QStringList sorted = {"Cukor", "Csiga", "Nagy", "Őri", "Ötvös"};
  EXPECT_EQ(Surnames(), sorted);
  EXPECT_EQ(DumpedSurnames(path), sorted);
  EXPECT_FALSE(book->Book().Modified());
  // The shown record stays shown, at its new number.
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Nagy"));
  // Nagy, shown as record 1 before the sort, is still shown, now as record 3 of 5.
  EXPECT_EQ(Status(0), QStringLiteral("5:3"));
  EXPECT_EQ(book->UndoStack()->count(), 6) << "five commits and one sort";
  EXPECT_EQ(Item("Visszavonas1")->text(), QStringLiteral("Visszav&onás: Rendezés"));

  // Sorting a sorted book is no step at all.
  Trigger(book, "Rendezes1");
  EXPECT_EQ(book->UndoStack()->count(), 6);

  Trigger(book, "Visszavonas1");
  // Undo restores the typed order both in memory and in the file, and Nagy is record 1 again.
  EXPECT_EQ(Surnames(), typed);
  EXPECT_EQ(DumpedSurnames(path), typed);
  EXPECT_EQ(Status(0), QStringLiteral("5:1"));
  Trigger(book, "Ujra1");
  EXPECT_EQ(DumpedSurnames(path), sorted);
}

TEST_F(BookChangeTest, ABegunRecordStaysLastWithItsTypingThroughASort) {
  Add({{"Szabó", "Ida"}, {"Kis", "Béla"}});
  Trigger("UjElemButton");
  Type(E("vnev"), QStringLiteral("Ábel"));
  Trigger(book, "Rendezes1");
  // The begun record stays at the end with an empty surname in the book, while its typed "Ábel"
  // stays in the field and the commit button stays offered.
  EXPECT_EQ(Surnames(), (QStringList{"Kis", "Szabó", ""}));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Ábel"));
  EXPECT_TRUE(Action("felvitel")->isVisible());
  Trigger("felvitel");
  EXPECT_EQ(Surnames(), (QStringList{"Kis", "Szabó", "Ábel"}));
  // The commit adds Ábel at the end, unsorted, and the window then shows record 1, as after the
  // commits in `Add`.
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
}

}  // namespace
}  // namespace cimtekercs::testing
