// Printing a search's hits from the results window: a search through the find dialog, the
// results window's print command, the pages read back.
#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "printing/nyomtatas.h"
#include "tests/printing/pdf_check.h"
#include "tests/search/search_windows_fixture.h"

namespace cimtekercs::testing {
namespace {

class PrintHitsTest : public SearchWindowsTest {
 protected:
  void SetUp() override {
    SearchWindowsTest::SetUp();
    output = dir.filePath(QStringLiteral("hits.pdf")).toStdString();
    printing = std::make_unique<Tnyomtatas>(main.get());
    printing->SetSource([this] { return main->PrintSource(); });
    // The printer dialog's "Print to File".
    printing->SetPrinterChooser([this] {
      ++printer_dialogs;
      printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(output));
      return printer.get();
    });
    printing->SetErrorReporter([](const std::string& text) { ADD_FAILURE() << text; });
    main->SetPrintDialog(printing.get());
    // As at start-up.
    results->SetHitPrinter([this](const std::vector<std::int32_t>& numbers, bool preview) {
      if (preview) {
        printing->PreviewRecords(results.get(), numbers);
      } else {
        printing->PrintRecords(numbers);
      }
    });
  }
  void TearDown() override {
    printing.reset();  // before the main window, its parent
    SearchWindowsTest::TearDown();
  }

  // "kov" from the last record backwards, every matching field a row: hits 5, 3 (twice: "Éva"
  // begins with "é" too) and 1.
  void RunBackwardsWithRepeats() {
    ShowFind();
    F<QRadioButton>("hatulrol1rb")->click();
    F<QCheckBox>("distinctcbox")->setChecked(false);
    QuickRun(QStringLiteral("kov éva"));
  }

  QPushButton* PrintButton() const { return R<QPushButton>("nyomtatbtn"); }

  QTemporaryDir dir;
  std::unique_ptr<Tnyomtatas> printing;
  std::unique_ptr<QPrinter> printer;
  std::string output;
  int printer_dialogs = 0;
};

TEST_F(PrintHitsTest, PrintsEachHitsRecordOnceInBookOrder) {
  OpenBook(FivePeople());
  RunBackwardsWithRepeats();
  ASSERT_EQ(HitNumbers(), (std::vector<std::int32_t>{5, 3, 3, 1}));

  ASSERT_TRUE(PrintButton()->isEnabled());
  QTest::mouseClick(PrintButton(), Qt::LeftButton);
  EXPECT_EQ(printer_dialogs, 1);
  const std::string pages = PdfText(output);
  EXPECT_EQ(Occurrences(pages, "Tel:"), 3);
  const std::vector<std::string> printed = {"Kovács Béla", "Kovácsné Éva", "Kovách Imre"};
  std::size_t after = 0;
  for (const std::string& name : printed) {
    EXPECT_EQ(Occurrences(pages, name), 1) << name;
    const std::size_t at = pages.find(name);
    EXPECT_TRUE(at != std::string::npos && at >= after) << name << " out of book order";
    after = at == std::string::npos ? after : at;
  }
  for (const char* other : {"Nagy", "Szabó"}) EXPECT_EQ(Occurrences(pages, other), 0) << other;
  EXPECT_EQ(PdfPageCount(output), 1);
  // The rows and the print dialog stay as they were.
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{5, 3, 3, 1}));
  EXPECT_FALSE(printing->isVisible());

  // The grid's context menu prints the same.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(output)));
  QAction* from_menu = R<QAction>("PrintHits1");
  ASSERT_TRUE(R<QTableView>("kerlista")->actions().contains(from_menu));
  from_menu->trigger();
  EXPECT_EQ(Occurrences(PdfText(output), "Tel:"), 3);
}

TEST_F(PrintHitsTest, TheCommandIsThereOnlyWithHitsAndHasAnAccessKeyOfItsOwn) {
  EXPECT_FALSE(PrintButton()->isEnabled());  // before any run
  OpenBook(FivePeople());
  QuickRun(QStringLiteral("kov"));
  EXPECT_TRUE(PrintButton()->isEnabled());
  EXPECT_TRUE(R<QAction>("PreviewHits1")->isEnabled());
  ShowFind();
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("zzz"));
  Run("kigyujt1btn");
  ASSERT_EQ(Messages().size(), 1);  // not found
  EXPECT_FALSE(PrintButton()->isEnabled());
  EXPECT_FALSE(R<QAction>("PrintHits1")->isEnabled());
  EXPECT_FALSE(R<QAction>("PreviewHits1")->isEnabled());

  QStringList keys;
  for (const QAbstractButton* button : results->findChildren<QAbstractButton*>()) {
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (!key.isEmpty()) keys << key.toString();
  }
  EXPECT_TRUE(keys.contains(QStringLiteral("Alt+N"))) << keys.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(QLatin1Char(' ')).toStdString();
}

// The hits' numbers name records of the book searched as it was: in another book, or after a
// change, they would print other people, so nothing is printed.
TEST_F(PrintHitsTest, NeverPrintsRecordsTheHitsDoNotName) {
  TCimtekercs_form* searched = OpenBook(FivePeople());
  QuickRun(QStringLiteral("kov"));
  TCimtekercs_form* other = OpenBook(FivePeople());
  ASSERT_EQ(main->ActiveBook(), other);
  QTest::mouseClick(PrintButton(), Qt::LeftButton);
  EXPECT_EQ(Messages().last(),
            QStringLiteral("Információ|A találatok nem az aktív címtekercs adatlapjai: keressen "
                           "újra abban!"));
  EXPECT_EQ(printer_dialogs, 0);
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3, 5}));

  // Back in the book searched, changed since: the rows go, with the note.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(searched->parentWidget()));
  ASSERT_EQ(main->ActiveBook(), searched);
  searched->RendezesClick();
  QTest::mouseClick(PrintButton(), Qt::LeftButton);
  EXPECT_EQ(printer_dialogs, 0);
  EXPECT_EQ(results->RowCount(), 1);
  EXPECT_EQ(Shown("Label1"), Tcimtekercs_kereses_eredmeny::kStaleNote);
  EXPECT_FALSE(PrintButton()->isEnabled());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(output)));
}

}  // namespace
}  // namespace cimtekercs::testing
