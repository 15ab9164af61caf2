// Long work shows the toolkit's progress dialog, and its "Mégse" leaves everything well-formed.
#include <QMdiArea>
#include <QProgressDialog>

#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

std::string NumberedBook(std::size_t count) {
  std::string bytes;
  bytes.reserve(count * sizeof(TAdatlap));
  for (std::size_t i = 0; i < count; ++i) {
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store("Kiss" + std::to_string(i));
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

using ProgressTest = WindowTest;

// "Mégse" means the user changed their mind: the window goes with what was read, nothing is said,
// the file stays as it was and free to open again.
TEST_F(ProgressTest, CancellingABigOpenOpensNothing) {
  const std::string other = Path("kicsi.cir");
  WriteFile(other, NumberedBook(2));
  TDialogs::SetNextFileName(QString::fromStdString(other));
  Trigger("Open1");
  TCimtekercs_form* kept = main->ActivePhoneBook();
  ASSERT_NE(kept, nullptr);

  const std::string path = Path("nagy.cir");
  const std::string bytes = NumberedBook(50001);
  WriteFile(path, bytes);
  CancelProgress cancel([](const QProgressDialog& d) { return d.value() > 0; });
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");

  ASSERT_TRUE(cancel.pressed);
  EXPECT_EQ(cancel.button, QStringLiteral("Mégse"));
  EXPECT_EQ(cancel.label, QStringLiteral("Beolvasott személyek: 16384 / 50001"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->PhoneBooks(), QList<TCimtekercs_form*>{kept});
  EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return main->ActivePhoneBook() == kept; }));
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_TRUE(MessageTitles().isEmpty());
  EXPECT_TRUE(ReadFile(path) == bytes);

  // Nothing holds the book: it opens whole next time.
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  ASSERT_NE(main->ActivePhoneBook(), kept);
  EXPECT_TRUE(main->ActivePhoneBook()->Book().FileOpen());
  EXPECT_EQ(Status(0), QStringLiteral("50001:1"));
  EXPECT_TRUE(MessageTitles().isEmpty());
}

TEST_F(ProgressTest, ASmallBookOpensWithoutADialog) {
  const std::string path = Path("kicsi.cir");
  WriteFile(path, NumberedBook(3));
  CancelProgress cancel([](const QProgressDialog&) { return true; });
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  EXPECT_FALSE(cancel.pressed);
  ASSERT_NE(main->ActivePhoneBook(), nullptr);
  EXPECT_TRUE(main->ActivePhoneBook()->Book().FileOpen());
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
}

}  // namespace
}  // namespace cimtekercs::testing
