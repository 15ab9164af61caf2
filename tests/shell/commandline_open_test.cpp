// Books named on the command line open as File Open opens a chosen book.
#include <QDir>

#include "phonebook/ansitext.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// Builds a book file's bytes: one zeroed record per surname, in the order given. Each UTF-8 name
// goes through ansitext::FromUtf8 before it is stored. Three names give 3 × sizeof(TAdatlap)
// bytes.
std::string BookOf(const std::vector<std::string>& surnames) {
  std::string bytes;
  for (const std::string& surname : surnames) {
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store(ansitext::FromUtf8(surname));
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

using CommandLineOpenTest = WindowTest;

TEST_F(CommandLineOpenTest, EachBookOpensInItsOwnWindowAndAFailureIsReportedAsFileOpenDoes) {
  WriteFile(Path("harom.cir"), BookOf({"Anna", "Béla", "Csaba"}));
  WriteFile(Path("ketto.cir"), BookOf({"Dezső", "Elek"}));
  // A relative name is taken from the current folder, as a shell hands it over.
  const QString before = QDir::currentPath();
  // The first name is absolute and the others are relative. With the test folder as the current
  // folder, "ketto.cir" resolves to the written file and "nincs.cir" names no file. The old folder
  // comes back straight after the call.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  TDialogs::StartScript();
  main->OpenBookFiles({QString::fromStdString(Path("harom.cir")), QStringLiteral("nincs.cir"),
                       QStringLiteral("ketto.cir")});
  QDir::setCurrent(before);

  // No file dialog appears, because the names come from the list; only the missing file is
  // reported.
  ASSERT_EQ(TDialogs::Log().size(), 1u) << "no dialog but the one report";
  EXPECT_EQ(TDialogs::Log()[0].title, QStringLiteral("Címtekercs"));
  EXPECT_EQ(TDialogs::Log()[0].text, QStringLiteral("File not found."));
  EXPECT_EQ(TDialogs::Log()[0].icon, QMessageBox::Critical);

  struct Expected {
    QString caption;
    int count;
    bool minimised;
  };
  // The windows keep the order of the names. The missing book still gets a window: titled
  // "nevenincs", empty and minimised, as a failed File Open leaves it.
  const Expected expected[] = {
      {QStringLiteral("Címtekercs - ") + QString::fromStdString(Path("harom.cir")), 3, false},
      {QStringLiteral("Címtekercs - nevenincs"), 0, true},
      {QStringLiteral("Címtekercs - ") + QString::fromStdString(Path("ketto.cir")), 2, false},
  };
  const QList<TCimtekercs_form*> books = main->PhoneBooks();
  ASSERT_EQ(books.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(books[i]->windowTitle(), expected[i].caption) << i;
    EXPECT_EQ(books[i]->Book().Count(), expected[i].count) << i;
    EXPECT_EQ(books[i]->parentWidget()->isMinimized(), expected[i].minimised) << i;
  }
  // The last opened book shows its first record in the fields.
  EXPECT_EQ(Edit(books[2], "vnev")->text(), QStringLiteral("Dezső"));
  // Save is enabled because books are open, even though one of the opens failed.
  EXPECT_TRUE(Action("Save1")->isEnabled());
}

TEST_F(CommandLineOpenTest, NoBooksOpenNothing) {
  // An empty list opens no window, and the document commands stay disabled.
  main->OpenBookFiles({});
  EXPECT_TRUE(main->PhoneBooks().isEmpty());
  EXPECT_FALSE(Action("Save1")->isEnabled());
}

}  // namespace
}  // namespace cimtekercs::testing
