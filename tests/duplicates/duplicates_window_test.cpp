// Edit ▸ "Duplikátumok keresése...": the groups, paging, merging, "Nem ugyanaz", the question
// before a commit and the import's choice.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTreeWidget>
#include <QUndoStack>

#include "duplicates/commitwarning.h"
#include "duplicates/duplicateswindow.h"
#include "duplicates/mergedialog.h"
#include "interchange/vcardbook.h"
#include "phonebook/personvalues.h"
#include "tests/interchange/interchange_support.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

using duplicates::TDuplikatumok;
using duplicates::TOsszevonas;

// Tests the duplicates window through the GUI. It is opened from a book's Edit menu; the tests
// read its group tree, page the book by click and by key, merge through a scripted merge dialog
// and tell pairs apart, checking undo, redo, autosave, import and a cancelled search on the way.
// The fixture builds books from record lists, finds the window among the main window's children
// after triggering its action, and offers helpers. These read each group row's four columns,
// select a group or one of its member rows, and click a button only after asserting it is enabled.
// TDuplikatumok::SetMergeDialogScript replaces the modal merge dialog with a callback that
// inspects and clicks its controls and returns whether the merge goes ahead; TearDown clears that
// callback and turns the commit question off, so neither leaks into later tests. A derived fixture
// opens vCard books, whose records keep extra properties, to test how merges, "Nem ugyanaz" and
// imports handle them.
class DuplicatesWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    TDuplikatumok::SetMergeDialogScript({});
    duplicates::SetCommitWarningEnabled(false);
    WindowTest::TearDown();
  }
  // A new phone book holding `records`, the first one shown.
  TCimtekercs_form* BookWith(const std::vector<TAdatlap>& records) {
    TCimtekercs_form* book = NewBook();
    book->AddImportedRecords(records);
    return book;
  }
  TDuplikatumok* OpenWindow(TCimtekercs_form* book) {
    Trigger(book, "Duplikatumok1");
    // EXPECT_NE only records a failure and still returns the null pointer, so callers ASSERT on
    // the result before using it.
    auto* window = main->findChild<TDuplikatumok*>();
    EXPECT_NE(window, nullptr);
    return window;
  }
  static QTreeWidget* Tree(TDuplikatumok* window) {
    return Child<QTreeWidget>(window, "csoportok");
  }
  static QStringList TopRows(TDuplikatumok* window) {
    QStringList rows;
    QTreeWidget* tree = Tree(window);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = tree->topLevelItem(i);
      // The columns are joined with " | " so a whole row can be compared as one string.
      rows << item->text(0) + " | " + item->text(1) + " | " + item->text(2) + " | " + item->text(3);
    }
    return rows;
  }
  static void Select(TDuplikatumok* window, int group, int child = -1) {
    QTreeWidgetItem* item = Tree(window)->topLevelItem(group);
    // A group's child rows are its member records; a non-negative child index selects one of them
    // instead of the group row.
    if (child >= 0) item = item->child(child);
    Tree(window)->setCurrentItem(item);
  }
  static void Click(TDuplikatumok* window, const char* button) {
    auto* b = Child<QPushButton>(window, button);
    // An ASSERT in a void helper returns only from the helper, so a disabled button is reported
    // and the click skipped.
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  // Begins a new record, types its names and commits it: the path on which the commit question can
  // be asked.
  void CommitTyped(const QString& vnev, const QString& knev) {
    Trigger("UjElemButton");
    Type(Edit(main->ActivePhoneBook(), "vnev"), vnev);
    Type(Edit(main->ActivePhoneBook(), "knev"), knev);
    Trigger("felvitel");
  }
};

std::vector<TAdatlap> People() {
  // Records 1 and 3 match by name and by number, in 06 and +36 forms. Records 2 and 4 match by
  // name with the words swapped and in other case. Tóth stands alone.
  return {RecordOf({.vnev = "Kovács", .knev = "Anna", .varos = "Győr", .tel = {"06 1 234 5678"}}),
          RecordOf({.vnev = "Nagy", .knev = "Péter"}),
          RecordOf({.vnev = "Anna",
                    .knev = "Kovács",
                    .utca = "Fő utca",
                    .tel = {"+36 1 234 5678", "555 666"}}),
          RecordOf({.vnev = "péter", .knev = "NAGY", .email = {"p@n.hu"}}),
          RecordOf({.vnev = "Tóth"})};
}

TEST_F(DuplicatesWindowTest, TheEditMenuItemComesLastWithAnAccessKeyOfItsOwn) {
  TCimtekercs_form* book = NewBook();
  auto* edit = Child<QMenu>(book, "Edit1");
  const QList<QAction*> items = edit->actions();
  // The last item must be the duplicates action, after a separator, and no other item may claim D
  // as its access key; lower-casing the text catches &D as well.
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items.back()->objectName(), QStringLiteral("Duplikatumok1"));
  EXPECT_EQ(items.back()->text(), QStringLiteral("&Duplikátumok keresése..."));
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  for (QAction* item : items.mid(0, items.size() - 1)) {
    const QString text = item->text().toLower();
    EXPECT_FALSE(text.contains(QStringLiteral("&d"))) << item->objectName().toStdString();
  }
}

TEST_F(DuplicatesWindowTest, GroupsAreListedAndAClickPagesTheBook) {
  TCimtekercs_form* book = BookWith(People());
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // Columns: the record numbers, each member's name as typed, the rules that fired, and the value
  // for each rule joined with "; ".
  EXPECT_EQ(TopRows(window),
            (QStringList{
                "1, 3 | Kovács Anna / Anna Kovács | név, telefonszám | Kovács Anna; 06 1 234 5678",
                "2, 4 | Nagy Péter / péter NAGY | név | Nagy Péter"}));
  EXPECT_EQ(Child<QLabel>(window, "summary")->text(), QStringLiteral("2 csoport, 4 adatlap"));
  QTreeWidgetItem* fourth = Tree(window)->topLevelItem(1)->child(1);
  EXPECT_EQ(fourth->text(0), QStringLiteral("4"));
  // Calling the slot directly pages the book to a member record, here the 1-based position 4; a
  // group row pages to its first member.
  window->csoportokClick(fourth);
  EXPECT_EQ(book->Book().Position(), 4);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("péter"));
  window->csoportokClick(Tree(window)->topLevelItem(0));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kovács"));

  // The book's window closes (its changes thrown away): the list names records of no book any more.
  TDialogs::SetNextAnswer(QMessageBox::No);
  ASSERT_TRUE(book->CloseWindow());
  // The list empties only after the close has been handled, so the test waits for it instead of
  // checking at once.
  QTest::qWaitFor([&] { return Tree(window)->topLevelItemCount() == 0; });
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 0);
  EXPECT_EQ(Child<QLabel>(window, "summary")->text(),
            QStringLiteral("Nincs megnyitott címtekercs."));
}

TEST_F(DuplicatesWindowTest, OpensBesideTheMainWindowAndEnterOnARowPagesTheBook) {
  TCimtekercs_form* book = BookWith(People());
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  const QRect screen = window->screen()->availableGeometry();
  // The window opens level with the main window's top edge, wholly on the available screen, and
  // not left in its top-left corner.
  EXPECT_EQ(window->frameGeometry().top(), main->frameGeometry().top());
  EXPECT_TRUE(screen.contains(window->frameGeometry())) << "on the screen";
  EXPECT_NE(window->frameGeometry().topLeft(), screen.topLeft()) << "not in the corner";

  QTreeWidget* tree = Tree(window);
  tree->setFocus();
  tree->setCurrentItem(tree->topLevelItem(1)->child(1));
  // Return on a member row pages the book as a click does; keypad Enter does the same for a group
  // row.
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(book->Book().Position(), 4);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("péter"));
  tree->setCurrentItem(tree->topLevelItem(0));
  QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kovács"));
}

TEST_F(DuplicatesWindowTest, AMergeShowsTheRecordsSideBySideAndIsOneStepToUndo) {
  TCimtekercs_form* book = BookWith(People());
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  QStringList seen;
  TDuplikatumok::SetMergeDialogScript([&](TOsszevonas& dialog) {
    // Each field of each record, the preferred value ticked; the joined lists beside them.
    auto* first = Child<QRadioButton>(&dialog, "field0_0");
    auto* second = Child<QRadioButton>(&dialog, "field0_1");
    seen << first->text() << second->text() << Child<QRadioButton>(&dialog, "field6_0")->text()
         << Child<QLabel>(&dialog, "joined0")->text();
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(Child<QLabel>(&dialog, "LeftOut")->isVisibleTo(&dialog));
    // Clicking the second record's button makes its surname win over the first's, which is ticked
    // by default.
    second->click();  // the surname of the second record
    return true;
  });
  Select(window, 0);
  Click(window, "OsszevonasButton");
  // The first record's field 6 is empty and shows "(üres)". joined0 lists both records' numbers
  // once each, the +36 form dropped as the same number.
  EXPECT_EQ(seen, (QStringList{"Kovács", "Anna", "(üres)", "06 1 234 5678\n555 666"}));
  ASSERT_EQ(book->Book().ListSize(), 4u);
  // The merged record sits at the first place: the surname from record 3, the city from record 1,
  // and the street from record 3, which only it had.
  const TAdatlap& merged = book->Book().Record(0);
  EXPECT_EQ(merged.vnev.View(), "Anna");
  // The record stores text one byte per character, so the expected views are written with escapes
  // rather than in the UTF-8 given to RecordOf.
  EXPECT_EQ(merged.varos.View(), "Gy\xF4r");
  EXPECT_EQ(merged.utca.View(), "F\xF4 utca");
  EXPECT_EQ(ReadSlotList(merged.tel), (std::vector<std::string>{"06 1 234 5678", "555 666"}));
  EXPECT_EQ(book->Book().Record(1).vnev.View(), "Nagy");
  // The status reads count:position, so 4 records with the merged one shown at 1.
  EXPECT_EQ(Status(0), QStringLiteral("4:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Anna"));
  // The list follows the book: one group is left.
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 1);

  QAction* undo = Child<QAction>(book, "Visszavonas1");
  // The undo text names the whole merge as a single step.
  EXPECT_EQ(undo->text(), QStringLiteral("Visszav&onás: Összevonás"));
  Trigger(book, "Visszavonas1");
  // Undo brings back all five records, with record 3 in its old place.
  ASSERT_EQ(book->Book().ListSize(), 5u);
  EXPECT_EQ(book->Book().Record(0).vnev.View(),
            "Kov\xE1"
            "cs");
  EXPECT_EQ(book->Book().Record(2).vnev.View(), "Anna");
  Trigger(book, "Ujra1");
  EXPECT_EQ(book->Book().ListSize(), 4u);

  // A cancelled dialog changes nothing.
  TDuplikatumok::SetMergeDialogScript([](TOsszevonas&) { return false; });
  // A refresh rebuilds the groups after the redo, so the group row selected next is current.
  Click(window, "FrissitesButton");
  Select(window, 0);
  Click(window, "OsszevonasButton");
  EXPECT_EQ(book->Book().ListSize(), 4u);
}

TEST_F(DuplicatesWindowTest, NotTheSameRemovesThePairForTheSession) {
  // The first three records give one name three times, once swapped, and form a group of three;
  // records 4 and 5 link only by e-mail in differing case.
  const std::vector<TAdatlap> three = {
      RecordOf({.vnev = "Kiss", .knev = "Ede"}), RecordOf({.vnev = "Kiss", .knev = "Ede"}),
      RecordOf({.vnev = "Ede", .knev = "Kiss"}), RecordOf({.vnev = "Nagy", .email = {"n@n.hu"}}),
      RecordOf({.vnev = "Nagyné", .email = {"N@N.HU"}})};
  TCimtekercs_form* book = BookWith(three);
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Tree(window)->topLevelItemCount(), 2);
  // A group of three: only a record of it can be told apart; a pair as a whole.
  Select(window, 0);
  EXPECT_FALSE(Child<QPushButton>(window, "NemUgyanazButton")->isEnabled());
  // Telling record 3 apart leaves records 1 and 2 as a pair.
  Select(window, 0, 2);
  Click(window, "NemUgyanazButton");
  EXPECT_EQ(TopRows(window).value(0).left(4), QStringLiteral("1, 2"));
  Select(window, 1);
  // The e-mail pair is now selected as a whole and dropped, leaving one group.
  Click(window, "NemUgyanazButton");
  ASSERT_EQ(Tree(window)->topLevelItemCount(), 1);
  // Searched again, opened again: still apart; the book itself is untouched.
  Click(window, "FrissitesButton");
  window->close();
  window = OpenWindow(book);
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 1);
  EXPECT_EQ(book->Book().ListSize(), 5u);
  EXPECT_EQ(book->UndoStack()->count(), 1);  // the records' import alone
}

TEST_F(DuplicatesWindowTest, TheCommitQuestionIsOffUntilTurnedOnThenOffersBothWays) {
  BookWith(People());
  // With the setting off, committing another Tóth, who is already in the book, asks nothing; the
  // count goes from 5 to 6.
  CommitTyped(QStringLiteral("Tóth"), QString());
  EXPECT_EQ(main->ActivePhoneBook()->Book().Count(), 6);
  EXPECT_TRUE(MessageTitles().isEmpty());

  TDuplikatumok* window = OpenWindow(main->ActivePhoneBook());
  ASSERT_NE(window, nullptr);
  Child<QCheckBox>(window, "FigyelmeztetesCheck")->click();
  EXPECT_TRUE(duplicates::CommitWarningEnabled());
  TCimtekercs_form* book = main->ActivePhoneBook();

  // Keep both: the record is committed as without the question.
  TDialogs::SetNextAnswer(QMessageBox::No);
  // Nagy Péter repeats record 2; the No answer keeps both, so the count reaches 7 and one question
  // is logged.
  CommitTyped(QStringLiteral("Nagy"), QStringLiteral("Péter"));
  ASSERT_EQ(TDialogs::Log().size(), 1u);
  EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Kérdés"));
  EXPECT_EQ(
      TDialogs::Log().back().text,
      QStringLiteral("Ez a személy már szerepel a címtekercsben: Nagy Péter (2. adatlap; név: "
                     "Nagy Péter).\nMegtartja mindkettőt, vagy a másik adatlapra ugrik?"));
  EXPECT_EQ(book->Book().Count(), 7);

  // Go to the other: nothing is committed, the other record shows, the typed one waits begun.
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger("UjElemButton");
  // The typed number 555-666 matches record 3's "555 666", so Yes shows record 3, as the status
  // 7:3 confirms.
  AddEntry(book, "tel", QStringLiteral("555-666"));
  Trigger("felvitel");
  EXPECT_EQ(book->Book().Count(), 7);
  EXPECT_TRUE(book->Book().BegunRecordAwaits());
  EXPECT_EQ(book->Book().Position(), 3);
  EXPECT_EQ(Status(0), QStringLiteral("7:3"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Anna"));
  EXPECT_TRUE(Action("felvitel")->isVisible());
  // VegeButton goes back to the begun record, its number still in place.
  Trigger("VegeButton");
  EXPECT_EQ(Combo(book, "tel")->currentText(), QStringLiteral("555-666"));
  // Committed after all: the question was asked once for this record.
  Trigger("felvitel");
  // The count reaches 8 and the log still holds two entries, so the question was not asked again.
  EXPECT_EQ(book->Book().Count(), 8);
  EXPECT_EQ(ReadSlotList(book->Book().Record(7).tel), (std::vector<std::string>{"555-666"}));
  EXPECT_EQ(TDialogs::Log().size(), 2u);

  // A correction that makes a pair asks too; going to the other record stores it first.
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  // UgrasAdottSzamura takes a 1-based number here: 5 shows Tóth, who is stored at index 4 and
  // renamed to match record 1.
  book->UgrasAdottSzamura(5);
  book->ShowCurrentRecord();
  Edit(book, "vnev")->setText(QStringLiteral("Kovács"));
  Edit(book, "knev")->setText(QStringLiteral("Anna"));
  Trigger(book, "Modositas1");
  EXPECT_EQ(TDialogs::Log().size(), 3u);
  EXPECT_EQ(book->Book().Record(4).vnev.View(),
            "Kov\xE1"
            "cs");
  EXPECT_EQ(book->Book().Position(), 1);
  EXPECT_EQ(Edit(book, "knev")->text(), QStringLiteral("Anna"));
  EXPECT_FALSE(book->HasUnstoredChange());
}

// The Tóth card has no given name and matches People's fifth record by name; it brings a street
// that record lacks. Új is new.
const char* const kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;;;;\r\nADR:;;Kert utca 3;Pécs;;7621;\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Új;Ember;;;\r\nEND:VCARD\r\n";

TEST_F(DuplicatesWindowTest, AnImportAsksAboutContactsAlreadyInTheBookAndCountsThem) {
  WriteFile(Path("a.vcf"), std::string(kCards));
  struct Case {
    QMessageBox::StandardButton answer;
    std::size_t size;
    QString line;
  };
  // Yes skips the duplicate, giving 5 + 1 = 6 records. Apply merges it, also giving 6, with the
  // street filled. Ok adds both cards, giving 7.
  const Case cases[] = {
      {QMessageBox::Yes, 6, "1 névjegy már szerepelt a címtekercsben: kihagyva"},
      {QMessageBox::Apply, 6, "1 névjegy már szerepelt a címtekercsben: összevonva"},
      {QMessageBox::Ok, 7, "1 névjegy már szerepelt a címtekercsben: felvéve"},
  };
  for (const Case& c : cases) {
    TCimtekercs_form* book = BookWith(People());
    TDialogs::SetNextAnswer(c.answer);
    const std::size_t asked = TDialogs::Log().size();
    TDialogs::SetNextFileName(QString::fromStdString(Path("a.vcf")));
    Trigger("Importalas1");
    // The file dialog, the question, the report.
    ASSERT_EQ(TDialogs::Log().size(), asked + 3);
    EXPECT_EQ(TDialogs::Log()[asked + 1].text,
              QStringLiteral("1 névjegy már szerepel a címtekercsben.\nKihagyja, összevonja a "
                             "meglévő adatlappal, vagy mégis felveszi őket?"));
    // The second line of the report names which choice was applied.
    EXPECT_EQ(TDialogs::Log().back().text.section('\n', 1, 1), c.line);
    EXPECT_EQ(book->Book().ListSize(), c.size) << c.line.toStdString();
    // The new card always comes last, whatever the choice.
    EXPECT_EQ(book->Book().Record(c.size - 1).vnev.View(), "\xDAj");
    const std::string_view street = book->Book().Record(4).utca.View();
    EXPECT_EQ(street, c.answer == QMessageBox::Apply ? "Kert utca" : "") << c.line.toStdString();
    // One step undoes it all.
    Trigger(book, "Visszavonas1");
    EXPECT_EQ(book->Book().ListSize(), 5u);
    EXPECT_TRUE(book->Book().Record(4).utca.View().empty());
  }
}

TEST_F(DuplicatesWindowTest, UnderAutosaveAMergeItsUndoAndAMergingImportReachTheFile) {
  TCimtekercs_form* book = BookWith(People());
  TDialogs::SetNextFileName(QString::fromStdString(Path("k.cir")));
  Trigger("Save1");
  // Autosave is turned on after a first save gives the book a file, so each later change is
  // written to k.cir at once. The file size is then the record count times kRecordSize: 4 after
  // the merge, 5 after its undo.
  Trigger("Autosave1");
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  TDuplikatumok::SetMergeDialogScript([](TOsszevonas&) { return true; });
  Select(window, 0);
  Click(window, "OsszevonasButton");
  EXPECT_EQ(ReadFile(Path("k.cir")).size(), 4 * kRecordSize);
  EXPECT_FALSE(book->Book().Modified());
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(ReadFile(Path("k.cir")).size(), 5 * kRecordSize);
  EXPECT_FALSE(book->Book().Modified());

  WriteFile(Path("a.vcf"), std::string(kCards));
  TDialogs::SetNextAnswer(QMessageBox::Apply);
  TDialogs::SetNextFileName(QString::fromStdString(Path("a.vcf")));
  Trigger("Importalas1");
  TAdatlapLista saved;
  // The file is read back on its own: the new card makes 6 records, and the merge filled record
  // 5's street.
  saved.OpenBook(Path("k.cir"));
  ASSERT_EQ(saved.ListSize(), 6u);
  EXPECT_EQ(saved.Record(4).utca.View(), "Kert utca");
  EXPECT_EQ(saved.Record(5).vnev.View(), "\xDAj");
  EXPECT_FALSE(book->Book().Modified());
  // A clean undo stack shows the book's state and the saved file agree.
  EXPECT_TRUE(book->UndoStack()->isClean());
}

TEST_F(DuplicatesWindowTest, ABigBookShowsProgressAndCanBeCancelled) {
  TCimtekercs_form* book = BookWith(std::vector<TAdatlap>(70000, RecordOf({.vnev = "Kiss"})));
  // CancelProgress presses cancel at the first progress value above zero.
  CancelProgress cancel([](const QProgressDialog& d) { return d.value() > 0; });
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(cancel.pressed);
  // That first value arrives once 65536 of the 70000 people have been looked at. The cancelled
  // search then shows no groups and says it was interrupted.
  EXPECT_EQ(cancel.label, QStringLiteral("Átnézett személyek: 65536 / 70000"));
  EXPECT_EQ(Child<QLabel>(window, "summary")->text(), QStringLiteral("A keresés megszakadt."));
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 0);
}

// Two cards of one person with extras, and a third person.
const std::string kAnnaAndPeter =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;;\r\nTEL:+36 30 123 4567\r\n"
    "NOTE:első\r\nCATEGORIES:Munka\r\nUID:anna-1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Péter;;;\r\nUID:peter\r\nEND:VCARD\r\n";
// The same person again with the names swapped, plus a second number, a note containing "&", a
// birthday, an organisation with a unit, another category and an unrecognised X- property.
const std::string kAnnaAgain =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Anna;Kovács;;;\r\nTEL;TYPE=WORK:06 1 222 3333\r\n"
    "NOTE:Tom & Jerry\r\nBDAY:1985-04-12\r\nORG:Tom & Jerry Kft.;Informatika\r\n"
    "CATEGORIES:Barátok\r\nX-FOO:bar\r\nUID:anna-2\r\n"
    "END:VCARD\r\n";
const std::string kPersonCards = kAnnaAndPeter + kAnnaAgain;

class VCardDuplicatesWindowTest : public DuplicatesWindowTest {
 protected:
  void SetUp() override {
    DuplicatesWindowTest::SetUp();
    // The book kinds must be installed before OpenBookFiles can open a .vcf file as a book.
    interchange::InstallBookKinds();
  }
  TCimtekercs_form* OpenVCardBook(const char* name, const std::string& cards) {
    WriteFile(Path(name), cards);
    main->OpenBookFiles({QString::fromStdString(Path(name))});
    TCimtekercs_form* book = main->ActivePhoneBook();
    EXPECT_NE(book, nullptr);
    // Only a book that keeps extras has cards whose additional properties the merge and import
    // tests can inspect.
    EXPECT_TRUE(book && book->Book().KeepsExtras());
    return book;
  }
};

TEST_F(VCardDuplicatesWindowTest, AMergeShowsAndTakesTheExtrasAndUndoesThem) {
  TCimtekercs_form* book = OpenVCardBook("b.vcf", kPersonCards);
  ASSERT_NE(book, nullptr);
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Tree(window)->topLevelItemCount(), 1);
  QStringList seen;
  TDuplikatumok::SetMergeDialogScript([&](TOsszevonas& dialog) {
    // The notes of both cards, joined; the birthday from the only card holding one; the
    // organisation of the second ticked as the first has none.
    seen << Child<QLabel>(&dialog, "notes_0")->text() << Child<QLabel>(&dialog, "notes_1")->text()
         << Child<QLabel>(&dialog, "joinedNote")->text()
         << Child<QRadioButton>(&dialog, "extra0_0")->text()
         << Child<QRadioButton>(&dialog, "extra1_1")->text()
         << Child<QLabel>(&dialog, "joinedGroups")->text()
         << Child<QLabel>(&dialog, "joined0")->text()
         << Child<QLabel>(&dialog, "joinedOthers")->text();
    // The card holding a value is ticked where the first card's value is empty; extra1 is the
    // organisation, as the SetAside text below shows.
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "extra0_1")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "extra1_1")->isChecked());
    EXPECT_TRUE(Child<QLabel>(&dialog, "SetAside")->isHidden());
    // The first card's empty organisation picked: the second's is named as not taken.
    Child<QRadioButton>(&dialog, "extra1_0")->click();
    EXPECT_FALSE(Child<QLabel>(&dialog, "SetAside")->isHidden());
    seen << Child<QLabel>(&dialog, "SetAside")->text();
    return true;
  });
  Select(window, 0);
  Click(window, "OsszevonasButton");
  // A value's '&' is shown, not taken as an access key.
  // An organisation with its unit reads as the details part shows it.
  EXPECT_EQ(seen, (QStringList{"első", "Tom & Jerry", "első\nTom & Jerry", "(üres)",
                               "Tom && Jerry Kft. / Informatika", "Munka, Barátok",
                               "+36 30 123 4567\n06 1 222 3333", "X-FOO: bar",
                               "Nem kerül át az összevont adatlapra:\n"
                               "3. adatlap: Szervezet: Tom & Jerry Kft. / Informatika"}));
  ASSERT_EQ(book->Book().ListSize(), 2u);
  const TExtras* merged = book->Book().Extras(0);
  // NOTE is joined in card order, BDAY comes from card 3, ORG stays empty as picked, UID comes
  // from card 1, and the unrecognised property and both categories are carried over.
  EXPECT_EQ(PropertyText(merged, "NOTE"), "első\nTom & Jerry");
  EXPECT_EQ(PropertyText(merged, "BDAY"), "1985-04-12");
  EXPECT_EQ(PropertyText(merged, "ORG"), "");
  EXPECT_EQ(PropertyText(merged, "UID"), "anna-1");
  EXPECT_EQ(PropertyText(merged, "X-FOO"), "bar");
  EXPECT_EQ(GroupsOf(merged), (std::vector<std::string>{"Munka", "Barátok"}));

  // Undo restores three cards, each with its own extras.
  Trigger(book, "Visszavonas1");
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_EQ(PropertyText(book->Book().Extras(0), "NOTE"), "első");
  EXPECT_EQ(PropertyText(book->Book().Extras(0), "BDAY"), "");
  EXPECT_EQ(PropertyText(book->Book().Extras(2), "UID"), "anna-2");
  EXPECT_EQ(PropertyText(book->Book().Extras(2), "NOTE"), "Tom & Jerry");
}

TEST_F(VCardDuplicatesWindowTest, NotTheSameIsKeptInTheCardsAsOneStepAndSurvivesReopening) {
  TCimtekercs_form* book = OpenVCardBook("b.vcf", kPersonCards);
  ASSERT_NE(book, nullptr);
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  Select(window, 0);
  // On a vCard book, telling a pair apart is an undoable edit to the cards, unlike the
  // session-only exclusion in a plain book.
  Click(window, "NemUgyanazButton");
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 0);
  EXPECT_EQ(Child<QAction>(book, "Visszavonas1")->text(),
            QStringLiteral("Visszav&onás: Nem ugyanaz"));
  Trigger(book, "Visszavonas1");
  Click(window, "FrissitesButton");
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 1);
  Trigger(book, "Ujra1");
  Click(window, "FrissitesButton");
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 0);

  // Saved and opened again in a new window: the cards still keep the pair apart.
  Trigger("Save1");
  const std::string saved = ReadFile(Path("b.vcf"));
  // Each card names the other's UID, so either card alone keeps the pair apart.
  EXPECT_NE(saved.find("X-CIMTEKERCS-NEM-UGYANAZ:anna-2"), std::string::npos);
  EXPECT_NE(saved.find("X-CIMTEKERCS-NEM-UGYANAZ:anna-1"), std::string::npos);
  EXPECT_FALSE(book->Book().Modified());
  ASSERT_TRUE(book->CloseWindow());
  book = OpenVCardBook("b.vcf", saved);
  ASSERT_NE(book, nullptr);
  window = OpenWindow(book);
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 0);
  EXPECT_EQ(Child<QLabel>(window, "summary")->text(), QStringLiteral("Nincs ismétlődő személy."));
}

// A correction that makes a pair the cards keep apart asks nothing; it is stored as it is.
TEST_F(VCardDuplicatesWindowTest, TheCommitQuestionPassesOverAPairTheCardsKeepApart) {
  TCimtekercs_form* book =
      OpenVCardBook("b.vcf",
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nUID:anna\r\n"
                    "X-CIMTEKERCS-NEM-UGYANAZ:bela\r\nEND:VCARD\r\n"
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nUID:bela\r\nEND:VCARD\r\n");
  ASSERT_NE(book, nullptr);
  duplicates::SetCommitWarningEnabled(true);
  // Record 1 is shown before its names are edited.
  book->UgrasAdottSzamura(1);
  book->ShowCurrentRecord();
  Edit(book, "vnev")->setText(QStringLiteral("Nagy"));
  Edit(book, "knev")->setText(QStringLiteral("Béla"));
  Trigger(book, "Modositas1");
  EXPECT_TRUE(MessageTitles().isEmpty()) << MessageTitles().join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(book->Book().Record(0).vnev.View(), "Nagy");
  EXPECT_EQ(book->Book().Position(), 1);
  EXPECT_FALSE(book->HasUnstoredChange());
}

TEST_F(VCardDuplicatesWindowTest, AMergingImportFillsTheCardsExtras) {
  // The book starts with only Anna's first card and Péter; the import adds Anna's second card and
  // a new person.
  TCimtekercs_form* book = OpenVCardBook("b.vcf", kAnnaAndPeter);
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->Book().ListSize(), 2u);
  // The person already there is merged; a new one comes with its extras too.
  WriteFile(Path("phone.vcf"), kAnnaAgain +
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Új;Ember;;;\r\n"
                                   "NOTE:új ismerős\r\nEND:VCARD\r\n");
  TDialogs::SetNextAnswer(QMessageBox::Apply);
  TDialogs::SetNextFileName(QString::fromStdString(Path("phone.vcf")));
  Trigger("Importalas1");
  ASSERT_EQ(book->Book().ListSize(), 3u);
  EXPECT_EQ(PropertyText(book->Book().Extras(2), "NOTE"), "új ismerős");
  // The merged record gets the joined note, the birthday, both categories and both numbers.
  EXPECT_EQ(PropertyText(book->Book().Extras(0), "NOTE"), "első\nTom & Jerry");
  EXPECT_EQ(PropertyText(book->Book().Extras(0), "BDAY"), "1985-04-12");
  EXPECT_EQ(GroupsOf(book->Book().Extras(0)), (std::vector<std::string>{"Munka", "Barátok"}));
  EXPECT_EQ(ReadSlotList(book->Book().Record(0).tel),
            (std::vector<std::string>{"+36 30 123 4567", "06 1 222 3333"}));
}

TEST_F(DuplicatesWindowTest, TheCommitQuestionsSettingIsKeptForLaterRuns) {
  const auto stored = [] {
    // Reads the same user-scope settings that the window's check box writes to.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "cimtekercs", "cimtekercs")
        .value(duplicates::kCommitWarningKey);
  };
  EXPECT_FALSE(duplicates::CommitWarningEnabled());
  TDuplikatumok* window = OpenWindow(BookWith(People()));
  ASSERT_NE(window, nullptr);
  Child<QCheckBox>(window, "FigyelmeztetesCheck")->click();
  EXPECT_EQ(stored(), QVariant(true));
  // What a later run finds in the settings is what holds.
  QSettings(QSettings::NativeFormat, QSettings::UserScope, "cimtekercs", "cimtekercs")
      .setValue(duplicates::kCommitWarningKey, false);
  EXPECT_FALSE(duplicates::CommitWarningEnabled());
  // ShowFor reloads the check box from the settings, so the value changed outside the window shows
  // there.
  window->ShowFor(main->ActivePhoneBook());
  EXPECT_FALSE(Child<QCheckBox>(window, "FigyelmeztetesCheck")->isChecked());
}

// An office's switchboard links none of the people who give it, and the window says so.
TEST_F(DuplicatesWindowTest, ANumberOfManyNamesIsToldNotGrouped) {
  std::vector<TAdatlap> office;
  for (const char* name : {"Anna", "Béla", "Cecília", "Dénes"}) {
    office.push_back(RecordOf({.vnev = "Tóth", .knev = name, .tel = {"06 1 555 0000"}}));
  }
  TCimtekercs_form* book = BookWith(office);
  TDuplikatumok* window = OpenWindow(book);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Tree(window)->topLevelItemCount(), 0);
  // Where the command line prints this count on standard error, the window puts it in its summary.
  EXPECT_EQ(Child<QLabel>(window, "summary")->text(),
            QStringLiteral("Nincs ismétlődő személy. 1 telefonszám vagy e-mail-cím sok különböző "
                           "névhez tartozik, nem számít egyezésnek."));
}

}  // namespace
}  // namespace cimtekercs::testing
