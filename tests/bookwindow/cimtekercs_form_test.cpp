// The phone book window: entering, showing and paging records, its dialogs and its keyboard.
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cstring>

#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// Each test gets a fresh book window from NewBook; E and C find the window's edits and combo boxes
// by object name, and Begin and Commit fire the actions that open a new record for entry and store
// it.
class PhoneBookWindowTest : public WindowTest {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a null book.
  void SetUp() override {
    WindowTest::SetUp();
    book = NewBook();
    ASSERT_NE(book, nullptr);
  }
  QLineEdit* E(const char* name) const { return Edit(book, name); }
  QComboBox* C(const char* name) const { return Combo(book, name); }
  // After Begin the input panels and the "felvitel" action show; after Commit that action hides
  // and the stored count in status part 0 grows.
  void Begin() { Trigger("UjElemButton"); }
  void Commit() { Trigger("felvitel"); }
  TCimtekercs_form* book = nullptr;
};

// The bytes of a record's text part (everything but the two link words).
std::string TextBytes(const std::string& file, std::size_t index) {
  // Cuts record `index` out of the raw file and keeps only the bytes before the `prev` field, so
  // the link words must come last in TAdatlap. For index 1 the cut starts at sizeof(TAdatlap).
  // substr throws if that start lies past the end of the file, so callers check the file size
  // first.
  return file.substr(index * sizeof(TAdatlap), offsetof(TAdatlap, prev));
}

TEST_F(PhoneBookWindowTest, TypicalUseFromNewToASavedFile) {
  // Before any save the title carries the unnamed-book name "nevenincs", and the input panels stay
  // hidden.
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - nevenincs"));
  EXPECT_FALSE(book->PanelsVisible());

  Begin();
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_TRUE(Action("felvitel")->isVisible());
  // Status part 0 reads count:position. Here no record is stored yet and the one being entered is
  // number 1.
  EXPECT_EQ(Status(0), QStringLiteral("0:1"));
  Type(E("vnev"), QStringLiteral("Kőszegi"));
  Type(E("knev"), QStringLiteral("Ágnes"));
  Type(E("enev"), QStringLiteral("dr."));
  C("orszag")->setEditText(QStringLiteral("Magyarország"));
  Type(E("varos"), QStringLiteral("Győr"));
  Type(E("irsz"), QStringLiteral("90211"));  // one digit too many: the edit takes 4
  Type(E("utca"), QStringLiteral("Széchenyi tér"));
  Type(E("hazsz"), QStringLiteral("7/b"));
  AddEntry(book, "tel", QStringLiteral("+36 96 123 456"));
  AddEntry(book, "tel", QStringLiteral("06 30 987 6543 mobil"));  // the box takes 15
  AddEntry(book, "email", QStringLiteral("agnes@example.hu"));
  AddEntry(book, "web", QStringLiteral("www.example.hu"));
  Commit();
  // The commit stores the record, hides the commit action and marks the book modified, while the
  // fields keep showing what was entered.
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));
  EXPECT_FALSE(Action("felvitel")->isVisible());
  EXPECT_TRUE(book->Book().Modified());
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Kőszegi"));

  Begin();
  Type(E("vnev"), QStringLiteral("Nagy"));
  Commit();
  // The count grows to 2 while the second part stays 1.
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));

  // SetNextFileName queues the name that the next save dialog answers with, so Save1 writes there
  // without any user input.
  const std::string path = Path("konyv.cir");
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Save1");
  // A successful save puts the file path in the title and clears the modified flag.
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(path));
  EXPECT_FALSE(book->Book().Modified());

  // The expected records start zeroed, so every unused byte must be zero in the file too. The letź
  // written by hex escapes are the single stored bytes of the typed text.
  TAdatlap first = TAdatlap::Zeroed();
  first.vnev.Store("K\xF4szegi");
  first.knev.Store("\xC1gnes");
  first.enev.Store("dr.");
  first.orszag.Store("Magyarorsz\xE1g");
  first.varos.Store("Gy\xF4r");
  // Only four digits of the typed "90211" reach the record, because the postcode edit takes 4
  // characters.
  first.irsz.Store("9021");
  // The literal is split because "\xE9c…" would go on reading c as a hex digit of the escape.
  first.utca.Store(
      "Sz\xE9"
      "chenyi t\xE9r");
  first.hazsz.Store("7/b");
  first.tel[0].Store("+36 96 123 456");
  // This is the first 15 characters of the typed number, trailing space included, because the
  // telephone box takes 15.
  first.tel[1].Store("06 30 987 6543 ");
  first.email[0].Store("agnes@example.hu");
  first.web[0].Store("www.example.hu");
  TAdatlap second = TAdatlap::Zeroed();
  second.vnev.Store("Nagy");
  second.orszag.Store("Magyarorsz\xE1g");  // carried over from the record shown before

  const std::string file = ReadFile(path);
  // The file is exactly two records back to back, with no header.
  ASSERT_EQ(file.size(), 2 * sizeof(TAdatlap));
  // Only the text parts are compared byte for byte, because the link words are checked below only
  // as zero or non-zero.
  EXPECT_EQ(TextBytes(file, 0),
            std::string(reinterpret_cast<const char*>(&first), offsetof(TAdatlap, prev)));
  EXPECT_EQ(TextBytes(file, 1),
            std::string(reinterpret_cast<const char*>(&second), offsetof(TAdatlap, prev)));
  // Link words: none before the first and after the last record, a neighbour between them.
  TAdatlap stored[2];
  // The raw bytes are copied into real records so that the link accessors can read them.
  std::memcpy(stored, file.data(), sizeof stored);
  EXPECT_EQ(stored[0].PrevLink(), 0u);
  EXPECT_NE(stored[0].NextLink(), 0u);
  EXPECT_NE(stored[1].PrevLink(), 0u);
  EXPECT_EQ(stored[1].NextLink(), 0u);
}

TEST_F(PhoneBookWindowTest, ControlsStandWhereTheyBelong) {
  // The window has a fixed size; the frame checks further down show it cannot be resized.
  EXPECT_EQ(book->size(), QSize(426, 297));
  struct Control {
    const char* name;
    const char* panel;
    QRect where;  // width and height 0 where only the place is fixed
  };
  // An empty panel name means the control sits directly on the book window. Width or height 0
  // skips that check, so for vnev only the place and the width of 120 are tested.
  const Control controls[] = {
      {"Panel1", "", {8, 8, 410, 85}},          {"Panel2", "", {8, 100, 410, 101}},
      {"Panel3", "", {8, 208, 410, 81}},        {"vnev", "Panel1", {85, 29, 120, 0}},
      {"knev", "Panel1", {280, 29, 120, 0}},    {"enev", "Panel1", {105, 53, 100, 0}},
      {"orszag", "Panel2", {61, 29, 76, 0}},    {"varos", "Panel2", {185, 27, 96, 0}},
      {"irsz", "Panel2", {361, 27, 40, 0}},     {"utca", "Panel2", {70, 64, 211, 0}},
      {"hazsz", "Panel2", {361, 64, 33, 0}},    {"tel", "Panel3", {68, 4, 181, 0}},
      {"email", "Panel3", {68, 28, 181, 0}},    {"web", "Panel3", {68, 52, 181, 0}},
      {"BitBtn1", "Panel3", {312, 4, 90, 21}},  {"BitBtn2", "Panel3", {312, 28, 90, 21}},
      {"BitBtn3", "Panel3", {312, 52, 90, 21}},
  };
  for (const Control& c : controls) {
    auto* widget = Child<QWidget>(book, c.name);
    const QRect got = widget->geometry();
    EXPECT_EQ(got.topLeft(), c.where.topLeft()) << c.name;
    if (c.where.width()) {
      EXPECT_EQ(got.width(), c.where.width()) << c.name;
    }
    if (c.where.height()) {
      EXPECT_EQ(got.height(), c.where.height()) << c.name;
    }
    const QString parent = widget->parentWidget()->objectName();
    // `*c.panel` is false for an empty name, and then the expected parent is the window itself.
    EXPECT_EQ(parent, *c.panel ? QString::fromUtf8(c.panel) : book->objectName()) << c.name;
  }
  struct Caption {
    const char* label;
    const char* caption;
    QPoint at;
    const char* buddy;
  };
  // A null buddy means the label's access key moves no focus. Váro&s, for example, has a mark but
  // no buddy, and the Enter test checks that Alt+S leaves the focus where it is.
  const Caption captions[] = {
      {"mainname", "Név:", {8, 8}, nullptr},
      {"l_vnev", "Vezeték&név:", {16, 32}, "vnev"},
      {"l_kenv", "&Keresztnév:", {215, 32}, "knev"},
      {"l_elonev", "Egyéb előtétek:", {16, 56}, nullptr},
      {"mainaddress", "Cím:", {8, 8}, nullptr},
      {"l_orszag", "Ország:", {16, 32}, nullptr},
      {"l_varos", "Váro&s:", {152, 32}, nullptr},
      {"l_irsz", "&Irányítószám:", {288, 32}, nullptr},
      {"l_utca", "&Utca / tér:", {16, 68}, nullptr},
      {"l_hazsz", "&Házszám:", {304, 68}, nullptr},
      {"Label1", "&Telefon:", {12, 10}, nullptr},
      {"Label2", "&eMail:", {12, 32}, nullptr},
      {"Label3", "&WEB:", {12, 56}, nullptr},
  };
  for (const Caption& c : captions) {
    auto* label = Child<QLabel>(book, c.label);
    // Captions are read from the "caption" property, where the & access marks stand as written.
    EXPECT_EQ(label->property("caption").toString(), QString::fromUtf8(c.caption)) << c.label;
    EXPECT_EQ(label->pos(), c.at) << c.label;
    EXPECT_EQ(label->buddy(), c.buddy ? Child<QWidget>(book, c.buddy) : nullptr) << c.label;
  }
  // The three buttons on the contact panel start disabled.
  for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
    EXPECT_FALSE(Child<QPushButton>(book, name)->isEnabled()) << name;
  }
  EXPECT_EQ(Child<QPushButton>(book, "BitBtn2")->text(), QStringLiteral("Levél küldés"));
  // The country box starts at "Magyar" and has just two items. It takes no Tab focus, so only the
  // mouse reaches it.
  EXPECT_EQ(C("orszag")->currentText(), QStringLiteral("Magyar"));
  EXPECT_EQ(C("orszag")->count(), 2);
  EXPECT_EQ(C("orszag")->itemText(1), QStringLiteral("Egyéb"));
  EXPECT_FALSE(C("orszag")->focusPolicy() & Qt::TabFocus);
  // The window cannot be resized or maximised.
  auto* frame = qobject_cast<QMdiSubWindow*>(book->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(PhoneBookWindowTest, EnterWalksTheNameAndAddressFields) {
  Begin();
  // The focus reaches vnev only after the event loop runs, so the test waits for it instead of
  // checking at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return E("vnev")->hasFocus(); }));
  // orszag is skipped: Enter in enev goes straight on to varos, and Enter in hazsz goes to the
  // first contact box.
  const char* const walk[] = {"knev", "enev", "varos", "irsz", "utca", "hazsz", "tel"};
  for (const char* next : walk) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(next));
  }
  // Enter in a contact box adds to its list and keeps the focus there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("tel"));
  EXPECT_EQ(C("tel")->count(), 1);
  // The country box is reached by mouse only; Enter there goes on to the town.
  C("orszag")->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return C("orszag")->hasFocus(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("varos"));
  // The access keys of the two name labels move the focus; the others do not.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("knev"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("vnev"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("vnev"));
  EXPECT_TRUE(E("vnev")->text().isEmpty()) << "Enter and access keys type nothing";
}

TEST_F(PhoneBookWindowTest, EditsTakeNoMoreThanTheirFieldsStore) {
  Begin();
  struct Case {
    const char* control;
    int capacity;
  };
  // Capacities are in stored bytes: the longest text each record field holds.
  const Case cases[] = {{"vnev", 40}, {"knev", 40},  {"enev", 10},  {"orszag", 15},
                        {"varos", 20}, {"irsz", 4},   {"utca", 32},  {"hazsz", 3},
                        {"tel", 15},   {"email", 20}, {"web", 40}};
  for (const Case& c : cases) {
    QWidget* control = book->findChild<QWidget*>(QString::fromLatin1(c.control));
    ASSERT_NE(control, nullptr) << c.control;
    auto* box = qobject_cast<QComboBox*>(control);
    // Combo boxes are typed into through their line edit, so the same length limit applies to both
    // kinds of control.
    QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(control);
    edit->clear();
    // Five characters more than fit are typed, and exactly `capacity` must stay. For irsz, 4 of
    // the 9 remain.
    Type(edit, QString(c.capacity + 5, QChar(0x0151)));  // ő, one stored byte each
    EXPECT_EQ(edit->text().size(), c.capacity) << c.control;
    // Each control's tooltip states its own limit.
    EXPECT_EQ(control->toolTip(), QStringLiteral("Legfeljebb %1 karakter").arg(c.capacity))
        << c.control;
  }
  // What the e-mail box shows is what is stored: nothing more is cut at the commit.
  C("email")->clearEditText();
  Type(C("email"), QStringLiteral("anna.szabo.kovacs@example.hu"));
  // The 28 typed characters are cut to the first 20, at "@ex".
  EXPECT_EQ(C("email")->currentText(), QStringLiteral("anna.szabo.kovacs@ex"));
  // Return adds the shown text as the box's first list entry, and Email(1) reads that first slot.
  QTest::keyClick(C("email"), Qt::Key_Return);
  Commit();
  EXPECT_EQ(book->Book().Record(0).Email(1), "anna.szabo.kovacs@ex");
  // vnev still holds the 40 ő characters typed in the loop above, stored as 40 single bytes.
  EXPECT_EQ(book->Book().Record(0).vnev.Text(), std::string(40, '\xF4'));
}

TEST_F(PhoneBookWindowTest, EnterLeavesTheNumberSelectedSoTheNextReplacesIt) {
  Begin();
  QComboBox* tel = C("tel");
  tel->setFocus();
  Type(tel, QStringLiteral("+36 52 123 456"));
  QTest::keyClick(tel, Qt::Key_Return);
  EXPECT_EQ(tel->currentText(), QStringLiteral("+36 52 123 456")) << "the text stays";
  // Return left the previous number selected, so this typing replaces it instead of appending, and
  // the list gets two separate entries.
  Type(tel, QStringLiteral("06 20 999 8888"));
  QTest::keyClick(tel, Qt::Key_Return);
  EXPECT_EQ(tel->currentText(), QStringLiteral("06 20 999 8888"));
  Commit();
  EXPECT_EQ(ReadSlotList(book->Book().Record(0).tel),
            (std::vector<std::string>{"+36 52 123 456", "06 20 999 8888"}));
}

TEST_F(PhoneBookWindowTest, ElevenTelephoneEntriesStoreTheFirstTen) {
  Begin();
  // The box accepts all eleven entries even though a record has only ten telephone slots.
  for (int i = 1; i <= 11; ++i) AddEntry(book, "tel", QStringLiteral("tel %1").arg(i));
  EXPECT_EQ(C("tel")->count(), 11);
  EXPECT_EQ(C("tel")->currentText(), QStringLiteral("tel 11")) << "the text stays in the edit part";
  AddEntry(book, "email", QStringLiteral("a@example.hu"));
  AddEntry(book, "email", QStringLiteral("a@example.hu"));  // duplicates are added too
  // Text typed into the box but never added with Enter does not reach the record.
  Type(C("email"), QStringLiteral("-typed"));               // typed but never added with Enter
  Commit();
  const TAdatlap& r = book->Book().Record(0);
  // Slots are numbered from 1, and the eleventh entry is dropped.
  for (std::size_t n = 1; n <= 10; ++n) EXPECT_EQ(r.Tel(n), "tel " + std::to_string(n));
  EXPECT_EQ(ReadSlotList(r.email), (std::vector<std::string>{"a@example.hu", "a@example.hu"}));
  // After the commit the record is shown again, so the list is rebuilt from its ten slots and the
  // first entry becomes current.
  EXPECT_EQ(C("tel")->count(), 10) << "shown again: the ten stored entries";
  EXPECT_EQ(C("tel")->currentText(), QStringLiteral("tel 1"));
  EXPECT_EQ(C("email")->currentText(), QStringLiteral("a@example.hu"));
  EXPECT_EQ(C("web")->count(), 0);
  EXPECT_TRUE(C("web")->currentText().isEmpty());
}

TEST_F(PhoneBookWindowTest, AnEmptyEntryHidesTheOnesAfterIt) {
  Begin();
  // An empty entry fills slot 1, and "111" goes to slot 2.
  AddEntry(book, "tel", QString());
  AddEntry(book, "tel", QStringLiteral("111"));
  Commit();
  const TAdatlap& r = book->Book().Record(0);
  EXPECT_EQ(r.Tel(1), "");
  EXPECT_EQ(r.Tel(2), "111") << "kept in the record";
  // Showing the record stops at the first empty slot, so the box lists nothing even though slot 2
  // is filled.
  EXPECT_EQ(C("tel")->count(), 0) << "the list ends before the empty slot";
}

TEST_F(PhoneBookWindowTest, CountryIsCarriedOverToTheNextRecord) {
  Begin();
  EXPECT_EQ(C("orszag")->currentText(), QStringLiteral("Magyar"));
  C("orszag")->setEditText(QStringLiteral("Ausztria"));
  Commit();
  Begin();
  EXPECT_EQ(C("orszag")->currentText(), QStringLiteral("Ausztria"));
  Commit();
  EXPECT_EQ(book->Book().Record(1).orszag.Text(), "Ausztria");

  // A record without a country leaves the box showing the one before.
  TAdatlap no_country = TAdatlap::Zeroed();
  no_country.vnev.Store("Senki");
  C("orszag")->setEditText(QStringLiteral("Egyéb"));
  book->ShowRecord(no_country);
  EXPECT_EQ(C("orszag")->currentText(), QStringLiteral("Egyéb"));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Senki"));
}

TEST_F(PhoneBookWindowTest, PagingShowsRecordsAndDiscardsEdits) {
  for (const char* name : {"Anna", "Béla"}) {
    Begin();
    Type(E("vnev"), QString::fromUtf8(name));
    Commit();
  }
  // This edit is never committed.
  E("vnev")->setText(QStringLiteral("átírva"));
  TDialogs::SetNextAnswer(QMessageBox::No);  // paging away asks about the change; No drops it
  // Moving next and then back shows Anna again. Record 0 is unchanged, because the No answer
  // dropped the edit.
  Trigger(book, "Kvetkez1");
  Trigger(book, "Elz1");
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Anna"));
  EXPECT_EQ(book->Book().Record(0).vnev.Text(), "Anna");
  // Moving to the last record shows Béla at position 2 of 2.
  Trigger(book, "Legvgre1");
  EXPECT_EQ(E("vnev")->text(), QString::fromUtf8("Béla"));
  EXPECT_EQ(Status(0), QStringLiteral("2:2"));

  // Jump, then show: as the results window does it.
  book->UgrasAdottSzamura(1);
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_EQ(E("vnev")->text(), QString::fromUtf8("Béla")) << "the jump alone shows nothing";
  book->ShowCurrentRecord();
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Anna"));
  // With two records, a jump to 9 lands at position 3, one past the end, and showing there leaves
  // the fields as they were.
  book->UgrasAdottSzamura(9);
  book->ShowCurrentRecord();
  EXPECT_EQ(Status(0), QStringLiteral("2:3"));
  EXPECT_EQ(E("vnev")->text(), QStringLiteral("Anna")) << "past the end the fields stay";
}

TEST_F(PhoneBookWindowTest, NavigationOnAnEmptyBook) {
  // Status part 0 is set to a marker, so the test can tell whether anything publishes.
  main->SetStatus(QStringLiteral("x"), QString(), QString());
  Trigger(book, "Legelejre1");
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_EQ(Status(0), QStringLiteral("x")) << "first record of an empty book publishes nothing";
  Trigger(book, "Hideinputpanels1");
  EXPECT_FALSE(book->PanelsVisible());
  // On an empty book, Elz1 shows the panels and publishes 0:0, while Legelejre1 showed the panels
  // but published nothing.
  Trigger(book, "Elz1");
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_EQ(Status(0), QStringLiteral("0:0"));
  Trigger(book, "Hideinputpanels1");
  // Bevitelimezkmutatsa1 shows the hidden panels again.
  Trigger(book, "Bevitelimezkmutatsa1");
  EXPECT_TRUE(book->PanelsVisible());
}

TEST_F(PhoneBookWindowTest, ContactBoxesShowTheEnterHint) {
  Begin();
  // Parts 0 and 2 are given markers to prove that the hint touches only part 1.
  main->SetStatus(QStringLiteral("0:1"), QString(), QStringLiteral("z"));
  C("email")->setFocus();
  // The hint follows the focus change, which takes effect in the event loop.
  QTest::qWaitFor([&] { return Status(1) == TCimtekercs_form::kContactHint; });
  EXPECT_EQ(Status(1), TCimtekercs_form::kContactHint);
  EXPECT_EQ(Status(1), QStringLiteral("A szöveg bevitele után nyomjon enter-t !"));
  EXPECT_EQ(Status(0), QStringLiteral("0:1"));
  EXPECT_EQ(Status(2), QStringLiteral("z"));
  Trigger(book, "Kvetkez1");
  EXPECT_TRUE(Status(1).isEmpty()) << "the next status publishing empties it";
}

TEST_F(PhoneBookWindowTest, QuestionsAndErrorsAsTheUserSeesThem) {
  Begin();
  // Autosave is switched on while nothing has ever been saved, so the commit below must ask first.
  Trigger("Autosave1");
  // Autosave without a file: the question comes over hidden panels, with the new count showing.
  bool panels_at_question = true;
  QString status_at_question;
  // The watcher runs as each dialog is asked. It records whether the panels were visible and what
  // status showed at that moment.
  TDialogs::SetWatcher([&](const TDialogs::Asked&) {
    panels_at_question = book->PanelsVisible();
    status_at_question = Status(0);
  });
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  // A folder that does not exist is refused by the dialog; a folder's own name cannot be created.
  TDialogs::SetNextFileName(QString::fromStdString(Path("nincs/ilyen/mappa.cir")));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mappa.cir")));
  TDialogs::SetNextFileName(QString::fromStdString(Path("mappa.cir")));
  Commit();
  TDialogs::SetWatcher({});
  EXPECT_FALSE(panels_at_question);
  EXPECT_EQ(status_at_question, QStringLiteral("1:1"));

  TDialogs::SetNextAnswer(QMessageBox::Yes);  // close: save? yes, and the dialog is cancelled
  // nullopt makes the save dialog report a cancel.
  TDialogs::SetNextFileName(std::nullopt);
  // With the Yes-to-save answered and then the dialog cancelled, CloseWindow returns false and the
  // window stays open.
  EXPECT_FALSE(book->CloseWindow()) << "the records reached no file: the window stays";

  const auto& log = TDialogs::Log();
  // Seven dialogs appear, in order: the autosave question, the save dialog, the missing-folder
  // error, the save dialog again, the create error, the close warning and the last save dialog.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0].title, QStringLiteral("Kérdés"));
  EXPECT_EQ(log[0].text,
            QStringLiteral("Az AUTOSAVE opció bekapcsolt (File menü) és még nem történt "
                           "első elmentés !\nKívánja menteni a címtekercset ?"));
  EXPECT_EQ(log[0].icon, QMessageBox::Information);
  EXPECT_EQ(log[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(log[1].kind, TDialogs::Kind::SaveFile);
  EXPECT_EQ(log[2].title, QStringLiteral("Hiba"));
  // The error names the missing folder, not the file that was chosen inside it.
  EXPECT_EQ(log[2].text, QStringLiteral("A mappa nem létezik !\n") + dir.filePath("nincs/ilyen") +
                             QStringLiteral("\nKérem válasszon létező mappát !"));
  EXPECT_EQ(log[2].icon, QMessageBox::Critical);
  EXPECT_EQ(log[2].buttons, QMessageBox::Ok);
  EXPECT_EQ(log[3].kind, TDialogs::Kind::SaveFile);
  EXPECT_EQ(log[4].title, QStringLiteral("Hiba"));
  EXPECT_EQ(log[4].text,
            QStringLiteral("Nem sikerült a file létrehozása !\nKérem próbáljon más file-nevet !"));
  EXPECT_EQ(log[4].icon, QMessageBox::Critical);
  EXPECT_EQ(log[4].buttons, QMessageBox::Ok);
  EXPECT_EQ(log[5].title, QStringLiteral("Figyelmeztetés"));
  EXPECT_EQ(log[5].text,
            QStringLiteral("Nem mentette el a címtekercs változásait !\nKívánja elmenteni ?"));
  EXPECT_EQ(log[5].icon, QMessageBox::Information);
  EXPECT_EQ(log[5].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(log[6].kind, TDialogs::Kind::SaveFile);
  // The title keeps the unnamed-book name, and the main window still lists the book.
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - nevenincs"));
  EXPECT_TRUE(main->PhoneBooks().contains(book));
}

TEST_F(PhoneBookWindowTest, SaveAsNamesTheWindowAfterTheNewFile) {
  Begin();
  Commit();
  const std::string first = Path("elso.cir");
  TDialogs::SetNextFileName(QString::fromStdString(first));
  Trigger("SaveAs1");
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(first));
  // A cancelled Save As keeps the title of the file saved before.
  TDialogs::SetNextFileName(std::nullopt);
  Trigger("SaveAs1");
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(first));
  Trigger("Save1");  // not modified: nothing is asked
  // The file holds exactly the one committed record.
  EXPECT_EQ(ReadFile(first).size(), sizeof(TAdatlap));
}

TEST_F(PhoneBookWindowTest, WindowMenuArrangesTheFrame) {
  // A second window is needed so the tile, cascade and previous/next actions have something to
  // arrange against.
  TCimtekercs_form* other = NewBook();
  auto* frame = qobject_cast<QMdiSubWindow*>(other->parentWidget());
  frame->showMinimized();
  Trigger(other, "Arrangeicons1");
  // The 2-pixel allowance lets the minimized frame sit along the bottom edge of the viewport.
  EXPECT_GE(frame->geometry().bottom(), main->MdiArea()->viewport()->height() - 2)
      << "the icon sits along the bottom edge";
  frame->showNormal();
  Trigger(other, "Tile1");
  EXPECT_FALSE(book->parentWidget()->geometry().intersects(frame->geometry()))
      << "tiled side by side";
  Trigger(other, "Cascade1");
  const QRect a = book->parentWidget()->geometry();
  const QRect b = frame->geometry();
  EXPECT_LT(a.x(), b.x()) << "cascaded: a step right";
  EXPECT_LT(a.y(), b.y()) << "cascaded: a step down";
  EXPECT_EQ(a.size(), b.size()) << "fixed size either way";
  // Previous and Next change which book window is active.
  Trigger(other, "Previous1");
  EXPECT_EQ(main->ActivePhoneBook(), book);
  Trigger(other, "Next1");
  EXPECT_EQ(main->ActivePhoneBook(), other);
  // CloseAll1 leaves no phone book window registered with the main window.
  Trigger(other, "CloseAll1");
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
}

}  // namespace
}  // namespace cimtekercs::testing
