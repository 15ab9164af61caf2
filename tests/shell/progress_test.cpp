// Long work shows the toolkit's progress dialog, and its "Mégse" leaves everything well-formed.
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

TEST_F(ProgressTest, CancellingABigOpenKeepsTheRecordsReadUnbound) {
  const std::string path = Path("nagy.cir");
  const std::string bytes = NumberedBook(50001);
  WriteFile(path, bytes);
  CancelProgress cancel([](const QProgressDialog& d) { return d.value() > 0; });
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");

  ASSERT_TRUE(cancel.pressed);
  EXPECT_EQ(cancel.button, QStringLiteral("Mégse"));
  EXPECT_EQ(cancel.label, QStringLiteral("Beolvasott személyek: 16384 / 50001"));
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Book().ListSize(), 16384u);
  EXPECT_FALSE(book->Book().FileOpen());
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - nevenincs"));
  EXPECT_EQ(Status(0), QStringLiteral("16384:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss0"));
  EXPECT_TRUE(MessageTitles().isEmpty());
  EXPECT_TRUE(ReadFile(path) == bytes);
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
