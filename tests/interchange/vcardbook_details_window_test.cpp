// The details part of a vCard book's window shows what the book holds, also once the book has
// become a .cir book.
#include "interchange/vcardbook.h"
#include "persondetails/detailspanel.h"
#include "phonebook/adatlaplista.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

class VCardBookDetailsWindowTest : public WindowTest {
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

TEST_F(VCardBookDetailsWindowTest, AfterSaveAsCirWithoutThemTheDetailsPartHoldsNothingOfThem) {
  WriteFile(Path("baratok.vcf"),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nBDAY:1985-03-14\r\n"
            "CATEGORIES:munka,család\r\nNICKNAME:Panni\r\nUID:u\r\nEND:VCARD\r\n");
  TDialogs::SetNextFileName(QString::fromStdString(Path("baratok.vcf")));
  Trigger("Open1");
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  Trigger(book, "TovabbiAdatok1");
  auto* part = Child<TDetailsPanel>(book, "Panel4");
  EXPECT_EQ(part->Details().birthday, "1985-03-14");
  EXPECT_EQ(part->Details().groups, (std::vector<std::string>{"munka", "család"}));

  // Save As .cir ▸ Nem: the book keeps none of them, and the part shows none.
  TDialogs::SetNextFileName(QString::fromStdString(Path("baratok.cir")));
  TDialogs::SetNextAnswer(QMessageBox::No);
  Trigger("SaveAs1");
  ASSERT_FALSE(book->Book().KeepsExtras());
  EXPECT_EQ(part->Details(), TPersonDetails{});
  EXPECT_FALSE(book->HasUnstoredChange());
}

}  // namespace
}  // namespace cimtekercs::testing
