// The phone book window's "További adatok" part and whole values: a .cir book keeps the described
// window, a vCard book shows and stores a person's details, and cimtekercs-cli reads back what the
// window stored.
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QUndoStack>

#include "interchange/vcardbook.h"
#include "persondetails/detailspanel.h"
#include "persondetails/personphoto.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// Fills the image with one colour (red 200) and encodes it into memory. If saving fails, the bytes
// stay empty, which is why callers check for emptiness.
QByteArray ImageBytes(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray PngBytes(int width, int height) { return ImageBytes(width, height, "PNG"); }

// Longer than the 20 characters a .cir book's e-mail box allows, so seeing it whole proves the
// vCard book lifts that limit.
const std::string kLongEmail = "kovacs.bela.konyvelo@nagyonhosszu-ceg.example.hu";

// Two cards as a phone writes them: details, a year-less birthday, groups, a photo, properties of
// its own.
std::string PhoneCards() {
  // The first card's birthday carries year 1604 with a parameter marking the year as left out. The
  // window shows it as "--03-14". The photo is a 40×30 PNG encoded as base64. The test expects
  // three of the card's lines to count as kept-unseen. The second card has only a group, which is
  // how the tests tell the two people apart.
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Béla;;;\r\nFN:Béla Kovács\r\n"
         "TEL;TYPE=CELL:+36 30 123 4567\r\nEMAIL;TYPE=WORK:" + kLongEmail + "\r\n"
         "ORG:Példa Kft.;Könyvelés\r\nTITLE:főkönyvelő\r\nNICKNAME:Béci\r\n"
         "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-14\r\n"
         "NOTE:Kedden nem ér rá.\\nHívni délután.\r\nCATEGORIES:munka,foci\r\n"
         "PHOTO;ENCODING=b;TYPE=PNG:" + PngBytes(40, 30).toBase64().toStdString() + "\r\n"
         "item1.X-ABLabel:anyu\r\nX-PHONETIC-LAST-NAME:Kovacs\r\nX-ANDROID-CUSTOM:vnd.x;1\r\n"
         "UID:urn:uuid:0b8c6f4e-1\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Anna;;;\r\nFN:Anna Nagy\r\n"
         "CATEGORIES:család\r\nUID:urn:uuid:0b8c6f4e-2\r\nEND:VCARD\r\n";
}

// Runs the command-line tool's "dump" on the file and returns its standard output. Its exit status
// is not checked, so a failed run gives text in which every expected field is missing.
std::string Dump(const std::string& path) {
  QProcess cli;
  cli.start(QStringLiteral(CIMTEKERCS_CLI), {QStringLiteral("dump"), QString::fromStdString(path)});
  cli.waitForFinished();
  return cli.readAllStandardOutput().toStdString();
}

// Installs the book kinds after the base fixture's setup. Unlike the name-list fixture, there is
// no TearDown here.
class DetailsPanelTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    interchange::InstallBookKinds();
  }
  // The file dialog is primed with the path before "Open1" fires, so no dialog waits for input.
  // The newest book is the last in PhoneBooks(); an empty list gives null, which the tests assert
  // against.
  TCimtekercs_form* Open(const char* name, const std::string& bytes) {
    WriteFile(Path(name), bytes);
    TDialogs::SetNextFileName(QString::fromStdString(Path(name)));
    Trigger("Open1");
    const auto books = main->PhoneBooks();
    return books.isEmpty() ? nullptr : books.last();
  }
  // "Panel4" is the details part; the other lookups search only inside it.
  static QWidget* Part(TCimtekercs_form* book) { return Child<QWidget>(book, "Panel4"); }
  static QLineEdit* PartEdit(TCimtekercs_form* book, const char* name) {
    return Child<QLineEdit>(Part(book), name);
  }
  static QPlainTextEdit* Note(TCimtekercs_form* book) {
    return Child<QPlainTextEdit>(Part(book), "megjegyzes");
  }
  static QString KeptLine(TCimtekercs_form* book) {
    return Child<QLabel>(Part(book), "megorzott")->text();
  }
  // Clears the edit and then types key by key, so every edit signal fires as it would for a user.
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->clear();
    Type(edit, text);
  }
};

// The input panels and the part, as the user sees them.
QStringList Shown(TCimtekercs_form* book) {
  // Checks the three input panels and the part in a fixed order, so results compare as lists. A
  // missing panel would be dereferenced as null.
  QStringList shown;
  for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4"}) {
    if (book->findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) {
      shown << QString::fromLatin1(name);
    }
  }
  return shown;
}

TEST_F(DetailsPanelTest, ACirBookKeepsTheDescribedWindowAndShowsThePartDisabledOnlyWhenAskedFor) {
  TCimtekercs_form* book = NewBook();
  ASSERT_NE(book, nullptr);
  // A new .cir book: a record is begun so the input panels show.
  Trigger("UjElemButton");
  EXPECT_EQ(Shown(book), (QStringList{"Panel1", "Panel2", "Panel3"}));
  EXPECT_FALSE(Child<QWidget>(book, "TovabbiAdatokGomb")->isVisible());
  EXPECT_EQ(Edit(book, "vnev")->maxLength(), 40);
  EXPECT_EQ(Combo(book, "email")->lineEdit()->maxLength(), 20);

  auto* item = Child<QAction>(book, "TovabbiAdatok1");
  EXPECT_FALSE(item->isChecked());
  Trigger(book, "TovabbiAdatok1");
  EXPECT_TRUE(item->isChecked());
  // In the input panels' place; the window keeps its size.
  EXPECT_EQ(Shown(book), QStringList{"Panel4"});
  // The part fills the unchanged window with an 8 px margin: 8 + 410 + 8 = 426 wide and 8 + 281 +
  // 8 = 297 high.
  EXPECT_EQ(book->size(), QSize(426, 297));
  EXPECT_EQ(Part(book)->geometry(), QRect(8, 8, 410, 281));
  EXPECT_TRUE(Child<QLabel>(Part(book), "vcardhint")->isVisible());
  EXPECT_EQ(Child<QLabel>(Part(book), "vcardhint")->text(), TDetailsPanel::kCirLine);
  // Every edit and button in the part is disabled, because a .cir record has no field to hold
  // them.
  for (const char* name : {"szervezet", "beosztas", "becenev", "szuletesnap", "csoportok",
                           "megjegyzes", "fenykepValaszt", "csoportHozzaad"}) {
    EXPECT_FALSE(Child<QWidget>(Part(book), name)->isEnabled()) << name;
  }
  EXPECT_EQ(Edit(book, "vnev")->maxLength(), 40);  // the limits stay

  // Shown and hidden with the input panels.
  Trigger(book, "Hideinputpanels1");
  EXPECT_TRUE(Shown(book).isEmpty());
  // Showing the input panels again brings back the part, not the panels, because the menu item is
  // still checked.
  Trigger(book, "Bevitelimezkmutatsa1");
  EXPECT_EQ(Shown(book), QStringList{"Panel4"});
  // "vissza" both unchecks the menu item and restores the three panels.
  Child<QPushButton>(Part(book), "vissza")->click();
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(Shown(book), (QStringList{"Panel1", "Panel2", "Panel3"}));
}

TEST_F(DetailsPanelTest, APhonesCardShowsEveryDetailWholeValuesAndTheCountOfTheRest) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  // The e-mail box shows the 48-character address whole.
  EXPECT_EQ(Combo(book, "email")->currentText(), QString::fromStdString(kLongEmail));
  // The name section's button leads to the details, Ctrl+D back, from any field.
  auto* button = Child<QPushButton>(book, "TovabbiAdatokGomb");
  ASSERT_TRUE(button->isVisible());
  // Focus is put in a name field first, so the button is shown to work from any field, not only
  // from the first.
  Edit(book, "knev")->setFocus();
  button->click();
  EXPECT_EQ(Shown(book), QStringList{"Panel4"});
  EXPECT_TRUE(PartEdit(book, "szervezet")->hasFocus());
  // The status bar's second field would show the contact hint if the focus had passed through a
  // telephone or e-mail box.
  EXPECT_NE(Status(1), TCimtekercs_form::kContactHint);  // no contact box had the focus on the way
  EXPECT_FALSE(Child<QLabel>(Part(book), "vcardhint")->isVisible());
  // The heading is built surname first, "Kovács Béla", while the card's FN reads "Béla Kovács".
  EXPECT_EQ(Child<QLabel>(Part(book), "szemely")->text(), QStringLiteral("Kovács Béla"));

  // ORG's two components are joined by " / ".
  EXPECT_EQ(PartEdit(book, "szervezet")->text(), QStringLiteral("Példa Kft. / Könyvelés"));
  EXPECT_EQ(PartEdit(book, "beosztas")->text(), QStringLiteral("főkönyvelő"));
  EXPECT_EQ(PartEdit(book, "becenev")->text(), QStringLiteral("Béci"));
  EXPECT_EQ(PartEdit(book, "szuletesnap")->text(), QStringLiteral("--03-14"));
  // The card's escaped \n becomes a real line break in the note.
  EXPECT_EQ(Note(book)->toPlainText(), QStringLiteral("Kedden nem ér rá.\nHívni délután."));
  const QString links = Child<QLabel>(Part(book), "csoportlinkek")->text();
  EXPECT_TRUE(links.contains(QStringLiteral(">munka</a>")) && links.contains(QStringLiteral(">foci</a>")))
      << links.toStdString();
  const QLabel* photo = Child<QLabel>(Part(book), "fenykep");
  ASSERT_FALSE(photo->pixmap().isNull());
  // The photo is scaled to fit inside its label.
  EXPECT_LE(photo->pixmap().width(), photo->width());
  EXPECT_EQ(KeptLine(book), QStringLiteral("további 3 tulajdonság megőrizve"));
  // The book's groups are offered to choose from.
  QStringList offered;
  for (int i = 0; i < Combo(book, "csoportok")->count(); ++i)
    offered << Combo(book, "csoportok")->itemText(i);
  // The offer holds the groups of both cards, sorted, each once.
  EXPECT_EQ(offered, (QStringList{"család", "foci", "munka"}));

  // The edits take whole values and say so.
  EXPECT_GT(Edit(book, "vnev")->maxLength(), 1000);
  EXPECT_GT(Combo(book, "tel")->lineEdit()->maxLength(), 1000);
  EXPECT_TRUE(Combo(book, "email")->toolTip().contains(QStringLiteral("vCard")));

  // "KovButton" pages to the next record, Anna, who has none of these details. Every field
  // empties, and nothing is left over from Kovács.
  Trigger("KovButton");
  EXPECT_TRUE(PartEdit(book, "szervezet")->text().isEmpty());
  EXPECT_TRUE(Note(book)->toPlainText().isEmpty());
  EXPECT_TRUE(Child<QLabel>(Part(book), "fenykep")->pixmap().isNull());
  EXPECT_TRUE(KeptLine(book).isEmpty());
}

// A screen reader hears each group link by its group, and the two buttons without their arrows.
TEST_F(DetailsPanelTest, GroupLinksAreNamedByTheirGroupAndTheButtonsWithoutArrows) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  auto* button = Child<QPushButton>(book, "TovabbiAdatokGomb");
  EXPECT_EQ(button->accessibleName(), QStringLiteral("További adatok"));
  button->click();
  EXPECT_EQ(Child<QPushButton>(Part(book), "vissza")->accessibleName(), QStringLiteral("Adatlap"));

  auto* links = Child<QLabel>(Part(book), "csoportlinkek");
  book->window()->activateWindow();
  // Tabbing starts from the group-removal button, just before the links.
  Child<QPushButton>(Part(book), "csoportLevesz")->setFocus();
  // Tab reaches the links as a whole first, then each link in turn, then the note.
  QStringList heard;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Events are processed so the focus move and the label's new accessible name land before they
    // are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), links) << i;
    heard << links->accessibleName();
  }
  // The links are heard in the card's order, munka before foci, not in sorted order.
  EXPECT_EQ(heard, (QStringList{QStringLiteral("Csoportok keresése"), QStringLiteral("munka"),
                                QStringLiteral("foci")}));
  // After the last link, Tab leaves the label; its name returns to the whole-group name.
  QTest::keyClick(links, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), Note(book));
  EXPECT_EQ(links->accessibleName(), QStringLiteral("Csoportok keresése"));
}

TEST_F(DetailsPanelTest, AChangeInThePartIsAChangeOfTheRecordStoredAskedUndoneAndAutosaved) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  const std::string path = Path("telefon.vcf");
  // With autosave on, each stored change is written to the file at once, which lets the dump read
  // it.
  Trigger("Autosave1");
  Trigger(book, "TovabbiAdatok1");
  auto* store = Child<QAction>(book, "Modositas1");
  // Storing stays disabled until something in the record differs from what is stored.
  EXPECT_FALSE(store->isEnabled());

  // The cursor is moved to the end, so the typed text is appended to the existing note.
  Note(book)->moveCursor(QTextCursor::End);
  Type(Note(book), QStringLiteral(" Szereti a kávét."));
  Retype(PartEdit(book, "szuletesnap"), QStringLiteral("1975-03-14"));
  EXPECT_TRUE(store->isEnabled());
  // Leaving asks; Cancel stays with the typing.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  Trigger("KovButton");
  EXPECT_EQ(TDialogs::Log().back().text, TCimtekercs_form::kLeaveQuestion);
  EXPECT_EQ(PartEdit(book, "szuletesnap")->text(), QStringLiteral("1975-03-14"));

  Trigger(book, "Modositas1");
  EXPECT_FALSE(book->Book().Modified());  // autosave wrote it
  std::string dump = Dump(path);
  // The dump shows the changed values, together with those the part did not touch: the title, the
  // whole e-mail, a kept unknown property and the photo.
  EXPECT_NE(dump.find("\"birthday\":\"1975-03-14\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("Hívni délután. Szereti a kávét."), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"title\":\"főkönyvelő\""), std::string::npos) << dump;
  EXPECT_NE(dump.find(kLongEmail), std::string::npos) << dump;
  EXPECT_NE(dump.find("X-PHONETIC-LAST-NAME:Kovacs"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"photo\":"), std::string::npos) << dump;

  // Undo is stored and autosaved too: the file loses the note text.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(PartEdit(book, "szuletesnap")->text(), QStringLiteral("--03-14"));
  dump = Dump(path);
  EXPECT_EQ(dump.find("kávét"), std::string::npos) << dump;
  // The card's own birthday is back, as it came (dump shows its date without the year).
  EXPECT_NE(dump.find("\"birthday\":\"--03-14\""), std::string::npos) << dump;
  // The undone birthday returns byte for byte, with its parameter and its year 1604.
  EXPECT_NE(ReadFile(path).find("\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-03-14\r\n"), std::string::npos);
  Trigger(book, "Ujra1");
  EXPECT_EQ(PartEdit(book, "szuletesnap")->text(), QStringLiteral("1975-03-14"));
  EXPECT_NE(Dump(path).find("kávét"), std::string::npos);

  // A birthday that is no date is not stored: the user is told and stays.
  Retype(PartEdit(book, "szuletesnap"), QStringLiteral("14.03.1975"));
  Trigger(book, "Modositas1");
  EXPECT_EQ(MessageTitles().back(), QStringLiteral("Hiba"));
  EXPECT_TRUE(book->HasUnstoredChange());
  Retype(PartEdit(book, "szuletesnap"), QStringLiteral("1975-03-14"));
  // Typing back the stored value clears the pending change, so the check compares against the
  // stored record rather than counting edits.
  EXPECT_FALSE(book->HasUnstoredChange());
}

// A number typed into Telefon without Enter is asked about when the details part takes the
// panels' place: it is not dropped by the store that follows without a word.
TEST_F(DetailsPanelTest, TextTypedIntoAContactBoxIsAskedAboutBeforeTheDetailsPartShows) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  QComboBox* tel = Combo(book, "tel");
  const QString number = QStringLiteral("06 1 234 5678");
  // The ASSERT inside the lambda returns only from the lambda, not from the test.
  const auto type_number = [&] {
    tel->setFocus();
    tel->lineEdit()->selectAll();
    Type(tel->lineEdit(), number);
    ASSERT_EQ(tel->currentText(), number);
  };
  // Sends Ctrl plus the key, then processes events so the switch and any question have finished
  // before the checks.
  const auto ctrl = [](QWidget* at, Qt::Key key) {
    QTest::keyClick(at, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
  };

  // Cancel: the panels stay, the number in its box with the keyboard.
  type_number();
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  ctrl(tel->lineEdit(), Qt::Key_D);
  ASSERT_FALSE(TDialogs::Log().empty());
  // The question quotes the typed number and offers three answers: Yes, No and Cancel.
  EXPECT_EQ(TDialogs::Log().back().text,
            QStringLiteral("A Telefon mezőbe írt szöveg még nincs a listában:\n") + number +
                QStringLiteral("\nFelveszi a listába?"));
  EXPECT_EQ(TDialogs::Log().back().buttons,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(Shown(book), (QStringList{"Panel1", "Panel2", "Panel3"}));
  EXPECT_FALSE(Child<QAction>(book, "TovabbiAdatok1")->isChecked());
  EXPECT_TRUE(tel->hasFocus());
  EXPECT_EQ(tel->currentText(), number);

  // No: the box shows what its list holds again, and the details part comes.
  TDialogs::SetNextAnswer(QMessageBox::No);
  ctrl(tel->lineEdit(), Qt::Key_D);
  EXPECT_EQ(Shown(book), QStringList{"Panel4"});
  EXPECT_EQ(tel->currentText(), QStringLiteral("+36 30 123 4567"));
  EXPECT_EQ(tel->count(), 1);
  // Ctrl+D in the part goes back to the panels, ready for the Yes round.
  ctrl(PartEdit(book, "szervezet"), Qt::Key_D);

  // Yes: the number joins the list as Enter adds it; the nickname changed beside it is stored
  // with it, and saved.
  type_number();
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  ctrl(tel->lineEdit(), Qt::Key_D);
  ASSERT_EQ(Shown(book), QStringList{"Panel4"});
  Retype(PartEdit(book, "becenev"), QStringLiteral("Bélus"));
  // Ctrl+Return in the part stores the record: the nickname and the number added by Yes.
  ctrl(PartEdit(book, "becenev"), Qt::Key_Return);
  EXPECT_FALSE(book->HasUnstoredChange());
  // Ctrl+S saves the book, so the file is read below with both telephones as their own lines.
  ctrl(PartEdit(book, "becenev"), Qt::Key_S);
  EXPECT_FALSE(book->Book().Modified());
  const std::string file = ReadFile(Path("telefon.vcf"));
  EXPECT_NE(file.find("NICKNAME:Bélus"), std::string::npos) << file;
  EXPECT_NE(file.find(":+36 30 123 4567\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find(":" + number.toStdString() + "\r\n"), std::string::npos) << file;

  // Back to the panels and to the details again: nothing left to ask.
  const std::size_t asked = TDialogs::Log().size();
  // Back and forth once more. No new question is logged, because the number is now in the list.
  ctrl(PartEdit(book, "becenev"), Qt::Key_D);
  ctrl(tel->lineEdit(), Qt::Key_D);
  EXPECT_EQ(Shown(book), QStringList{"Panel4"});
  EXPECT_EQ(TDialogs::Log().size(), asked);
}

TEST_F(DetailsPanelTest, AHungarianDateAndAnOrganisationsUnitAreStoredAsACardWritesThem) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  const std::string path = Path("telefon.vcf");
  Trigger("Autosave1");
  Trigger(book, "TovabbiAdatok1");
  QLineEdit* birthday = PartEdit(book, "szuletesnap");
  // A Hungarian written date is accepted: the edit does not turn red.
  Retype(birthday, QStringLiteral("1975. március 14."));
  EXPECT_NE(birthday->palette().color(QPalette::Text), QColor(Qt::red));
  Retype(PartEdit(book, "szervezet"), QStringLiteral("Példa Zrt. / Könyvelés"));
  Trigger(book, "Modositas1");
  EXPECT_FALSE(book->HasUnstoredChange());
  // After storing, the edit shows the date in the form the card holds it.
  EXPECT_EQ(birthday->text(), QStringLiteral("1975-03-14"));
  const std::string file = ReadFile(path);
  EXPECT_NE(file.find("\r\nBDAY:1975-03-14\r\n"), std::string::npos) << file;
  // " / " is written back as ORG's component separator ';'.
  EXPECT_NE(file.find("\r\nORG:Példa Zrt.;Könyvelés\r\n"), std::string::npos) << file;

  // A day the month does not have is refused with the forms the part takes.
  Retype(birthday, QStringLiteral("2023.02.29."));
  EXPECT_EQ(birthday->palette().color(QPalette::Text), QColor(Qt::red));
  Trigger(book, "Modositas1");
  EXPECT_EQ(MessageTitles().back(), QStringLiteral("Hiba"));
  EXPECT_TRUE(TDialogs::Log().back().text.contains(QStringLiteral("1985. március 14.")))
      << TDialogs::Log().back().text.toStdString();
  EXPECT_TRUE(book->HasUnstoredChange());
}

TEST_F(DetailsPanelTest, ANewPersonKeepsALongAddressWholeAndTheDetailsTypedWithIt) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  const std::string path = Path("telefon.vcf");
  Trigger("Autosave1");
  // The file's size before the new person is added, used to show the commit only appended.
  const std::size_t before = ReadFile(path).size();
  Trigger("UjElemButton");
  EXPECT_TRUE(Note(book)->toPlainText().isEmpty());
  Type(Edit(book, "vnev"), QStringLiteral("Szabó"));
  const QString address = QStringLiteral("szabo.zsuzsanna.marketing@pelda-vallalat.example.com");
  // The address is added to the e-mail list, so the switch below has no typed-but-unlisted text to
  // ask about.
  AddEntry(book, "email", address);
  QTest::keyClick(Combo(book, "email")->lineEdit(), Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(Shown(book), QStringList{"Panel4"});
  Type(Note(book), QStringLiteral("Új ügyfél"));
  Type(PartEdit(book, "szuletesnap"), QStringLiteral("--12-24"));
  Type(Combo(book, "csoportok")->lineEdit(), QStringLiteral("foci"));
  // Return adds the typed group to the record's groups.
  QTest::keyClick(Combo(book, "csoportok")->lineEdit(), Qt::Key_Return);
  Trigger("felvitel");

  // The commit appended one card.
  const std::string file = ReadFile(path);
  EXPECT_GT(file.size(), before);
  // The existing cards are unchanged byte for byte: the new card follows them.
  EXPECT_EQ(file.substr(0, before), PhoneCards());
  const std::string dump = Dump(path);
  // rfind finds the last record whose surname is Szabó, the one just added.
  const std::size_t last = dump.rfind("{\"vnev\":\"Szabó\"");
  ASSERT_NE(last, std::string::npos) << dump;
  const std::string card = dump.substr(last);
  EXPECT_NE(card.find("\"email1\":\"" + address.toStdString() + "\""), std::string::npos) << card;
  EXPECT_NE(card.find("\"note\":\"Új ügyfél\""), std::string::npos) << card;
  EXPECT_NE(card.find("\"birthday\":\"--12-24\""), std::string::npos) << card;
  EXPECT_NE(card.find("\"groups\":[\"foci\"]"), std::string::npos) << card;

  // Undone, the card goes with its details.
  Trigger(book, "Visszavonas1");
  EXPECT_EQ(Dump(path).find("Szabó"), std::string::npos);
}

TEST_F(DetailsPanelTest, AnImageFileIsCheckedBeforeItBecomesThePhotoAndTheGroupsAreLinks) {
  TCimtekercs_form* book = Open("telefon.vcf", PhoneCards());
  ASSERT_NE(book, nullptr);
  const std::string path = Path("telefon.vcf");
  Trigger("Autosave1");
  Trigger(book, "TovabbiAdatok1");
  // Anna has no photo, so the removal button starts disabled.
  Trigger("KovButton");  // Anna: no photo
  auto* choose = Child<QPushButton>(Part(book), "fenykepValaszt");
  auto* remove = Child<QPushButton>(Part(book), "fenykepTorol");
  EXPECT_FALSE(remove->isEnabled());

  WriteFile(Path("level.jpg"), "Kedves Anna, ez egy levél.\n");
  WriteFile(Path("szeles.png"), PngBytes(kPhotoMaxSide + 1, 1).toStdString());
  // Zero bytes are not an image either, yet the expected reason is "túl nagy": the file's size is
  // refused first.
  WriteFile(Path("oriasi.png"), std::string(kPhotoFileMaxBytes + 1, '\0'));
  const std::pair<const char*, const char*> refused[] = {
      {"level.jpg", "nem kép"}, {"szeles.png", "túl nagy"}, {"oriasi.png", "túl nagy"}};
  for (const auto& [name, why] : refused) {
    TDialogs::SetNextFileName(QString::fromStdString(Path(name)));
    choose->click();
    ASSERT_FALSE(TDialogs::Log().empty());
    EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Hiba")) << name;
    EXPECT_TRUE(TDialogs::Log().back().text.contains(QString::fromUtf8(why)))
        << name << ": " << TDialogs::Log().back().text.toStdString();
    // A refused file leaves the record unchanged.
    EXPECT_FALSE(book->HasUnstoredChange()) << name;
  }

  // A large photo is kept scaled down.
  WriteFile(Path("nagy.png"), PngBytes(2000, 1500).toStdString());
  TDialogs::SetNextFileName(QString::fromStdString(Path("nagy.png")));
  choose->click();
  EXPECT_FALSE(Child<QLabel>(Part(book), "fenykep")->pixmap().isNull());
  EXPECT_TRUE(remove->isEnabled());
  EXPECT_TRUE(book->HasUnstoredChange());
  Trigger(book, "Modositas1");
  std::string dump = Dump(path);
  // The dump is searched from Anna onward, so the first card's photo is not picked up.
  const std::size_t anna = dump.find("\"vnev\":\"Nagy\"");
  ASSERT_NE(anna, std::string::npos);
  const std::size_t photo_at = dump.find("\"photo\":\"", anna);
  ASSERT_NE(photo_at, std::string::npos) << dump;
  // photo_at + 9 skips the 9 characters of "photo":" to reach the base64 text.
  const std::size_t photo_end = dump.find('"', photo_at + 9);
  const QImage kept = QImage::fromData(
      QByteArray::fromBase64(QByteArray::fromStdString(dump.substr(photo_at + 9, photo_end - photo_at - 9))));
  // 2000×1500 is 4:3, so the kept image's height is three quarters of its scaled width.
  EXPECT_EQ(kept.size(), QSize(kPhotoScaledSide, kPhotoScaledSide * 3 / 4));

  remove->click();
  Trigger(book, "Modositas1");
  dump = Dump(path);
  // No photo field follows Anna's record after removal and storing.
  EXPECT_EQ(dump.find("\"photo\"", dump.find("\"vnev\":\"Nagy\"")), std::string::npos) << dump;

  // Anna's group is a link: activating it asks for the group's members.
  QSignalSpy asked(book, &TCimtekercs_form::groupLinkActivated);
  auto* links = Child<QLabel>(Part(book), "csoportlinkek");
  // A click 6 px in, at half height, lands on the first link, Anna's only group.
  QTest::mouseClick(links, Qt::LeftButton, {}, QPoint(6, links->height() / 2));
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked.front().front().toString(), QStringLiteral("család"));
}

// A photo given by a link shows its address, never fetched, and goes with "Kép törlése"; a 4.0
// card's photo held in a data: address shows as a picture.
TEST_F(DetailsPanelTest, APhotoByLinkShowsItsAddressAndADataAddressShowsThePicture) {
  const QByteArray jpeg = ImageBytes(40, 30, "JPEG");
  ASSERT_FALSE(jpeg.isEmpty());
  const std::string link = "https://kepek.example.hu/szemelyek/kovacs-bela-2024-nagyfelbontasu.jpg";
  // Kovács's 3.0 card gives the photo as a link; Anna's 4.0 card holds a JPEG in a data: address.
  TCimtekercs_form* book =
      Open("linkek.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Béla;;;\r\nPHOTO;VALUE=uri:" +
                             link + "\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Nagy;Anna;;;\r\nPHOTO:data:image/"
                             "jpeg;base64," + jpeg.toBase64().toStdString() + "\r\nEND:VCARD\r\n");
  ASSERT_NE(book, nullptr);
  Trigger(book, "TovabbiAdatok1");
  auto* picture = Child<QLabel>(Part(book), "fenykep");
  auto* address = Child<QPlainTextEdit>(Part(book), "fenykepcim");
  auto* remove = Child<QPushButton>(Part(book), "fenykepTorol");
  EXPECT_TRUE(address->isVisible());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_EQ(address->toPlainText(),
            QStringLiteral("Kép hivatkozással:\n") + QString::fromStdString(link));
  EXPECT_TRUE(address->isReadOnly());
  EXPECT_TRUE(address->textInteractionFlags() & Qt::TextSelectableByMouse);
  // The link is shown in the address box, so it is not counted among the kept properties. Showing
  // it changes nothing in the record.
  EXPECT_EQ(KeptLine(book), QString());  // shown, so not among the kept ones
  EXPECT_FALSE(book->HasUnstoredChange());

  Trigger("KovButton");  // Anna: the picture from the data: address
  EXPECT_FALSE(address->isVisible());
  ASSERT_TRUE(picture->isVisible());
  ASSERT_FALSE(picture->pixmap().isNull());
  // The image was filled with red 200, so a red above 150 shows the picture was decoded, not a
  // placeholder.
  EXPECT_GT(picture->pixmap().toImage().pixelColor(10, 10).red(), 150);  // the red picture
  EXPECT_TRUE(remove->isEnabled());

  // "elozoButton" pages back to Kovács, whose photo is the link.
  Trigger("elozoButton");
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_FALSE(address->isVisible());
  EXPECT_EQ(picture->text(), QStringLiteral("nincs kép"));
  EXPECT_FALSE(remove->isEnabled());
  ASSERT_TRUE(book->HasUnstoredChange());
  Trigger(book, "Modositas1");
  // Autosave is off in this test, so the book is saved explicitly before the file is read.
  Trigger("Save1");
  const std::string saved = ReadFile(Path("linkek.vcf"));
  EXPECT_EQ(saved.find("kepek.example.hu"), std::string::npos) << saved;
  // Only Kovács's link is gone. Anna's data: photo is written back as a data: address.
  EXPECT_NE(saved.find("PHOTO:data:image/jpeg;base64,"), std::string::npos) << saved;
}

}  // namespace
}  // namespace cimtekercs::testing
