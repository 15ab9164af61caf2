// The book joined from seven programs' exports opens in the window whole: every card, no message,
// bound to its file.
#include <QCoreApplication>
#include <QEvent>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "tests/interchange/six_programs.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

class SixProgramsWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    interchange::InstallBookKinds();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetBookStorageChooser({});
  }
};

TEST_F(SixProgramsWindowTest, TheJoinedBookOpensWithEveryCard) {
  WriteFile(Path("mindenki.vcf"), SixProgramsBook());
  TDialogs::StartScript();
  TDialogs::SetNextFileName(QString::fromStdString(Path("mindenki.vcf")));
  Trigger("Open1");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The open dialog alone: no message about the file.
  EXPECT_EQ(TDialogs::Log().size(), 1u);
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  TCimtekercs_form* book = main->PhoneBooks().first();
  EXPECT_TRUE(book->Book().FileOpen());
  EXPECT_TRUE(book->Book().KeepsExtras());
  EXPECT_EQ(book->Book().ListSize(), SixProgramsExports().size());
  EXPECT_EQ(Status(0), QStringLiteral("7:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Szőlős"));
}

}  // namespace
}  // namespace cimtekercs::testing
