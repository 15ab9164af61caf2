// A damaged vCard book in the window: opened as far as it reads, what was skipped named, never
// written over; a file of which nothing reads leaves no window behind.
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

class DamagedVCardBookWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    interchange::InstallBookKinds();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetBookStorageChooser({});
  }
  // File ▸ Open of `bytes` written as `file`; the messages shown after the open dialog.
  std::vector<TDialogs::Asked> Open(const char* file, const std::string& bytes) {
    WriteFile(Path(file), bytes);
    TDialogs::StartScript();
    TDialogs::SetNextFileName(QString::fromStdString(Path(file)));
    Trigger("Open1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {TDialogs::Log().begin() + 1, TDialogs::Log().end()};
  }
};

// Three cards, and a line between them that is no content line: damage, which a save would drop.
const std::string kDamaged =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nTEL:1\r\nEND:VCARD\r\n"
    "szemét sor\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nTEL:2\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vég;Ödön;;;\r\nEND:VCARD\r\n";

TEST_F(DamagedVCardBookWindowTest,
       ADamagedBookOpensAsFarAsItReadsNamesWhatItSkippedAndIsNotWrittenOver) {
  const auto messages = Open("hibas.vcf", kDamaged);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(messages[0].title, QStringLiteral("Sérült címtekercs"));
  EXPECT_TRUE(messages[0].text.startsWith(
      QStringLiteral("A file sérült, csak részben olvasható: 3 személy beolvasva.\nKimaradt:\n")))
      << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("1. névjegy: sor érték nélkül: szemét sor")))
      << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("mentse más néven !")))
      << messages[0].text.toStdString();
  EXPECT_FALSE(messages[0].text.contains(QStringLiteral("Read beyond")));

  // The book is shown, every card read, unbound.
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  TCimtekercs_form* book = main->PhoneBooks().first();
  EXPECT_FALSE(book->parentWidget()->isMinimized());
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss"));
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
  EXPECT_TRUE(book->Book().KeepsExtras());
  EXPECT_FALSE(book->Book().FileOpen());

  // Nothing is written over the damaged file.
  Trigger("Save1");
  EXPECT_EQ(ReadFile(Path("hibas.vcf")), kDamaged);
}

TEST_F(DamagedVCardBookWindowTest, AFileOfWhichNothingReadsSaysWhatItSkippedAndLeavesNoWindow) {
  const auto messages = Open("naptar.vcf", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(messages[0].text.startsWith(
      QStringLiteral("A file sérült, egy személy sem olvasható belőle.\nKimaradt:\n")))
      << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("sor névjegyen kívül: BEGIN")))
      << messages[0].text.toStdString();
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
  EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

}  // namespace
}  // namespace cimtekercs::testing
