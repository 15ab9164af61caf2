// The find dialog's entries for what a vCard book keeps beside the record (group, note), the
// quick search's note, whole values in the results, and listing a group's members.
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>

#include "interchange/vcardbook.h"
#include "phonebook/bookstorage.h"
#include "tests/search/search_windows_fixture.h"

namespace cimtekercs::testing {
namespace {

const char kCards[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\nCATEGORIES:Család,Klub\r\n"
    "NOTE:Győri horgász\\nkedden hívni\r\n"
    "EMAIL:anna.kiss.horgaszklub@egyesulet.example.hu\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nFN:Nagy Béla\r\nCATEGORIES:Klubtagok\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Éva;;;\r\nFN:Tóth Éva\r\nCATEGORIES:klub\r\n"
    "NOTE:Kiss Anna barátnője\r\nEND:VCARD\r\n";

class ExtrasFindTest : public SearchWindowsTest {
 protected:
  // The program opens .vcf files as vCard books.
  void SetUp() override {
    interchange::InstallBookKinds();
    SearchWindowsTest::SetUp();
  }
  void TearDown() override {
    SearchWindowsTest::TearDown();
    SetBookStorageChooser({});
  }
  TCimtekercs_form* OpenCards() {
    const QString path = dir.filePath(QStringLiteral("b.vcf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kCards);
    file.close();
    main->OpenBookFiles({path});
    TCimtekercs_form* book = main->ActivePhoneBook();
    EXPECT_NE(book, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->ActiveBook() == book; }));
    return book;
  }
  void Detailed(const QString& group, const QString& note) {
    if (!find->isVisible()) ShowFind();
    F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
    SetText(F<QLineEdit>("csoport"), group);
    SetText(F<QLineEdit>("megjegyzes"), note);
  }
  QString Cell(int row, int column) const {
    const auto* model = R<QTableView>("kerlista")->model();
    return model->data(model->index(row, column)).toString();
  }

  QTemporaryDir dir;
};

TEST_F(ExtrasFindTest, GroupAndNoteEntriesStartADetailedSearchOfTheirOwn) {
  ASSERT_NE(OpenCards(), nullptr);
  Detailed(QStringLiteral("KLUB"), {});
  // The entry offers the book's groups once it has the focus.
  auto* group = F<QLineEdit>("csoport");
  group->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return group->hasFocus(); }));
  const auto* offered = qobject_cast<const QStringListModel*>(group->completer()->model());
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->stringList(), (QStringList{QStringLiteral("Család"), QStringLiteral("Klub"),
                                                QStringLiteral("Klubtagok")}));
  EXPECT_TRUE(F<QPushButton>("kigyujt2btn")->isEnabled());
  Run("kigyujt2btn");
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3}));  // not "Klubtagok"
  EXPECT_EQ(Shown("Label_kermezok"), QStringLiteral("C"));
  // The value column shows the group that matched, as each card spells it; the name column whose.
  EXPECT_EQ(Cell(0, 2), QStringLiteral("Klub"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("klub"));
  EXPECT_EQ(Cell(0, 3), QStringLiteral("Kiss Anna"));
  EXPECT_EQ(Cell(1, 3), QStringLiteral("Tóth Éva"));

  CloseResults();
  Detailed(QStringLiteral("klub"), QStringLiteral("kiss"));
  Run("kigyujt2btn");
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(Shown("Label_kermezok"), QStringLiteral("CM"));

  // Emptied again, the button goes as with the described entries.
  Detailed({}, {});
  EXPECT_FALSE(F<QPushButton>("kigyujt2btn")->isEnabled());
  // Nobody in the group: the described message.
  Detailed(QStringLiteral("Senki"), {});
  Run("kigyujt2btn");
  EXPECT_EQ(Messages().back(), QStringLiteral("Információ|Nem találtam a keresési feltételeknek "
                                              "megfelelő adatlapot !"));
}

// With the offered groups open, one Enter runs the search: with the group chosen in the list, or
// with the text as typed when none is chosen.
TEST_F(ExtrasFindTest, OneEnterInTheGroupEntryRunsTheSearchWhileGroupsAreOffered) {
  ASSERT_NE(OpenCards(), nullptr);
  const struct {
    const char* typed;
    int downs;  // arrow keys pressed in the list
    const char* searched;
    std::vector<std::int32_t> hits;
  } cases[] = {{"kl", 1, "Klub", {1, 3}}, {"klub", 0, "klub", {1, 3}}, {"kl", 2, "Klubtagok", {2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.downs));
    Detailed({}, {});
    auto* group = F<QLineEdit>("csoport");
    group->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->hasFocus(); }));
    QTest::keyClicks(group, QString::fromUtf8(c.typed));
    QWidget* offered = group->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered->isVisible(); }));
    // The open list has the keys, as it has them from the keyboard.
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(offered, Qt::Key_Down);
    QTest::keyClick(offered, Qt::Key_Return);
    EXPECT_FALSE(offered->isVisible());
    EXPECT_EQ(group->text(), QString::fromUtf8(c.searched));
    ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
    EXPECT_EQ(HitNumbers(), c.hits);
    CloseResults();
  }
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(ExtrasFindTest, QuickSearchTakesTheNoteOnlyWhenAskedAndShowsWholeValues) {
  ASSERT_NE(OpenCards(), nullptr);
  ShowFind();
  auto* note = F<QCheckBox>("megjcbox");
  EXPECT_FALSE(note->isChecked());
  QuickRun(QStringLiteral("kiss gyor"));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1}));  // the surname only

  CloseResults();
  ShowFind();
  note->click();
  QuickRun(QStringLiteral("kiss gyor"));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Megjegyzés"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("Kiss Anna barátnője"));
  EXPECT_EQ(Shown("Label_kermezok"), QStringLiteral("Vezetéknév, Keresztnév, Megjegyzés"));

  // An address longer than the record's field: the value column shows all of it.
  CloseResults();
  ShowFind();
  note->click();
  F<QCheckBox>("emailcbox")->click();
  QuickRun(QStringLiteral("anna.kiss.horg"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("anna.kiss.horgaszklub@egyesulet.example.hu"));
}

TEST_F(ExtrasFindTest, ListingAGroupsMembersShowsThemAsADetailedSearch) {
  TCimtekercs_form* book = OpenCards();
  ASSERT_NE(book, nullptr);
  ShowFind();
  SetText(F<QLineEdit>("vnev"), QStringLiteral("Nagy"));  // left from an earlier search
  F<QRadioButton>("hatulrol1rb")->click();
  find->close();

  find->ListGroupMembers(QStringLiteral("Klub"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
  // Every member, from the first record, whatever the dialog held.
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Shown("Label1"), QStringLiteral("A részletes keresés eredménye:"));
  EXPECT_EQ(F<QLineEdit>("csoport")->text(), QStringLiteral("Klub"));
  EXPECT_EQ(F<QLineEdit>("vnev")->text(), QString());
  EXPECT_EQ(Cell(0, 2), QStringLiteral("Klub"));
  EXPECT_EQ(Cell(0, 3), QStringLiteral("Kiss Anna"));
  ClickRow(2);
  EXPECT_EQ(book->Book().Position(), 3);

  const auto before = Messages().size();
  find->ListGroupMembers(QStringLiteral("Senki"));
  ASSERT_EQ(Messages().size(), before + 1);
  EXPECT_TRUE(Messages().back().startsWith(QStringLiteral("Információ|")));
}

TEST_F(ExtrasFindTest, AGroupLinkOfTheBookWindowListsTheGroupsMembers) {
  TCimtekercs_form* book = OpenCards();
  ASSERT_NE(book, nullptr);
  emit book->groupLinkActivated(QStringLiteral("Klub"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("klub"));
  EXPECT_EQ(Cell(1, 3), QStringLiteral("Tóth Éva"));
}

}  // namespace
}  // namespace cimtekercs::testing
