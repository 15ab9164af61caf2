/*
 * Tests the Tnyomtatas print dialog: its look, its placement, what activation and closing do to
 * it, and the job it runs. Each printing test plugs in a printer chooser, a record source and an
 * error reporter, then presses BitBtn1 or calls BitBtn1Click. The dialog calls them in order: the
 * chooser first, and the source only once a printer came back. Printers write PDF files into a
 * ScratchDir, which are read back with pdf_check's page counter and pdftotext. Printer and preview
 * dialogs are answered by zero-delay timers that fire inside their modal loops, so no test waits
 * for a user.
 */
#include "printing/nyomtatas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "phonebook/recordstore.h"
#include "tests/phonebook/test_support.h"
#include "tests/printing/pdf_check.h"
#include "tests/shell/window_support.h"

namespace cimtekercs {
namespace {

// Looks a child widget up by object name. A missing one records a non-fatal failure naming it, and
// the pointer is returned as found, so the test goes on and later checks still report.
template <class T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// A printer that writes a PDF file, as the print dialog's "Print to File" does.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
  // The resolution is fixed at 600 dpi, the same figure the dialog's own printer is checked to
  // have below, so pages lay out alike.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setResolution(600);
  return printer;
}

// Checks the caption, that the dialog is not modal, that it has a fixed size, the group and radio
// labels, the first radio checked by default, and both button texts, with an icon on Print.
TEST(Tnyomtatas, LooksAsDesigned) {
  Tnyomtatas dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nyomtatás"));
  EXPECT_FALSE(dialog.isModal());
  // Equal minimum and maximum sizes leave the user no way to resize the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(Child<QGroupBox>(dialog, "RadioGroup1")->title(),
            QStringLiteral("Nyomtatási tartomány"));
  auto* all = Child<QRadioButton>(dialog, "RadioGroup1Item0");
  auto* selected = Child<QRadioButton>(dialog, "RadioGroup1Item1");
  EXPECT_EQ(all->text(), QStringLiteral("Összes személy adata"));
  EXPECT_EQ(selected->text(), QStringLiteral("Csak a később kiválasztottaké"));
  EXPECT_TRUE(all->isChecked());
  auto* print = Child<QPushButton>(dialog, "BitBtn1");
  auto* cancel = Child<QPushButton>(dialog, "BitBtn2");
  EXPECT_EQ(print->text(), QStringLiteral("Print"));
  EXPECT_FALSE(print->icon().isNull());
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
}

// Runs two rounds so that the reset is shown on every activation, not just the first. In each
// round the second radio is chosen while another window is active, and activating the dialog must
// set the index back to 0.
TEST(Tnyomtatas, EveryActivationSelectsTheFirstItem) {
  Tnyomtatas dialog;
  QWidget other;
  auto* selected = Child<QRadioButton>(dialog, "RadioGroup1Item1");
  dialog.show();
  other.show();
  for (int round = 0; round < 2; ++round) {
    other.activateWindow();
    // Activation is asynchronous. Waiting until it is reported makes sure the dialog really lost
    // it before regaining it, or the round would test nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    QTest::mouseClick(selected, Qt::LeftButton);
    ASSERT_EQ(dialog.RadioGroup1ItemIndex(), 1);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
    EXPECT_EQ(dialog.RadioGroup1ItemIndex(), 0);
  }
}

// Cancel, Escape and close() each only hide the dialog, so the same object is shown again between
// the steps.
TEST(Tnyomtatas, CancelAndEscapeHide) {
  Tnyomtatas dialog;
  dialog.show();
  QTest::mouseClick(Child<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  dialog.show();
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
}

TEST(Tnyomtatas, ComesUpInTheMiddleOfTheScreenEveryTime) {
  Tnyomtatas dialog;
  // Manhattan distance between the frame's centre and the centre of the screen's available area.
  // The checks allow 16 pixels summed over both axes.
  const auto off_centre = [&] {
    return (dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center())
        .manhattanLength();
  };
  dialog.show();
  EXPECT_LE(off_centre(), 16);
  const QPoint aside = dialog.screen()->availableGeometry().topLeft() + QPoint(10, 10);
  dialog.move(aside);
  // The move must take it past the tolerance, or the recentring checked at the end would prove
  // nothing.
  ASSERT_GT(off_centre(), 16);
  // Brought up while visible, it stays where the user put it.
  dialog.show();
  dialog.raise();
  EXPECT_EQ(dialog.pos(), aside);
  // Hiding it with Cancel makes the next show a fresh appearance, which centres it again.
  Child<QPushButton>(dialog, "BitBtn2")->click();
  ASSERT_FALSE(dialog.isVisible());
  dialog.show();
  EXPECT_LE(off_centre(), 16);
}

// A chooser that returns null ends the print before the source is asked, shows no error and leaves
// the dialog open.
TEST(Tnyomtatas, CancelledPrinterDialogPrintsNothing) {
  Tnyomtatas dialog;
  int chosen = 0, asked = 0, errors = 0;
  dialog.SetPrinterChooser([&]() -> QPrinter* {
    ++chosen;
    return nullptr;
  });
  dialog.SetSource([&] {
    ++asked;
    return PrintJobSource{};
  });
  dialog.SetErrorReporter([&](const std::string&) { ++errors; });
  dialog.show();
  QTest::mouseClick(Child<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(dialog.isVisible());
}

// Two records on a PDF printer: the calls come in the order chooser then source, the document name
// is "Címtekercs - " followed by the book path, and the single page holds the header once and each
// name once.
TEST(Tnyomtatas, PrintsTheSourceOnTheChosenPrinter) {
  testing::ScratchDir dir;
  const std::string path = dir.File("job.pdf");
  auto printer = PdfPrinter(path);
  RecordStore records;
  records.AppendZeroed().vnev.Store("Kiss");
  records.AppendZeroed().vnev.Store("Nagy");

  std::vector<std::string> calls;
  Tnyomtatas dialog;
  dialog.SetPrinterChooser([&] {
    calls.push_back("printer dialog");
    return printer.get();
  });
  dialog.SetSource([&] {
    calls.push_back("source");
    return PrintJobSource{&records, "/home/anna/ismerosok.cir"};
  });
  dialog.SetErrorReporter([&](const std::string& text) { calls.push_back("error " + text); });
  dialog.show();
  QTest::mouseClick(Child<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);

  EXPECT_EQ(calls, (std::vector<std::string>{"printer dialog", "source"}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(printer->docName(), QStringLiteral("Címtekercs - /home/anna/ismerosok.cir"));
  EXPECT_EQ(testing::PdfPageCount(path), 1);
  const std::string text = testing::PdfText(path);
  EXPECT_EQ(testing::Occurrences(text, "Címtekercs v0.4"), 1);
  EXPECT_EQ(testing::Occurrences(text, "Kiss"), 1);
  EXPECT_EQ(testing::Occurrences(text, "Nagy"), 1);
  // One "Tel:" label is printed for each record, even though no number was stored.
  EXPECT_EQ(testing::Occurrences(text, "Tel:"), 2);
}

// Builds `count` records with surnames "Kiss 0" up to "Kiss count-1", so the last one can be
// searched for in the output.
RecordStore Numbered(int count) {
  RecordStore records;
  for (int i = 0; i < count; ++i) records.AppendZeroed().vnev.Store("Kiss " + std::to_string(i));
  return records;
}

// 1500 records make a job long enough to stop midway. The old file must keep its bytes and the
// folder must hold nothing else, so a stopped job neither overwrites the target nor leaves a
// partial or temporary file behind. No error is reported for it.
TEST(Tnyomtatas, MegseOnABigJobLeavesTheOldPdfAndNoOtherFile) {
  testing::ScratchDir dir;
  const std::string path = dir.File("job.pdf");
  testing::WriteBytes(path, "old printout");
  auto printer = PdfPrinter(path);
  const RecordStore records = Numbered(1500);
  std::vector<std::string> errors;
  Tnyomtatas dialog;
  dialog.SetPrinterChooser([&] { return printer.get(); });
  dialog.SetSource([&] { return PrintJobSource{&records, "/home/anna/ismerosok.cir"}; });
  dialog.SetErrorReporter([&](const std::string& text) { errors.push_back(text); });
  dialog.show();
  // Pressed once a page or more is printed: the job stops half done.
  testing::CancelProgress cancel([](const QProgressDialog& d) { return d.value() > 0; });
  dialog.BitBtn1Click();

  ASSERT_TRUE(cancel.pressed);
  // The progress dialog's button and label are checked as shown: the label starts with the count
  // done so far and ends with the total, here " / 1500".
  EXPECT_EQ(cancel.button, QStringLiteral("Mégse"));
  EXPECT_TRUE(cancel.label.startsWith(QStringLiteral("Kinyomtatott személyek: ")));
  EXPECT_TRUE(cancel.label.endsWith(QStringLiteral(" / 1500"))) << cancel.label.toStdString();
  EXPECT_EQ(testing::ReadBytes(path), "old printout");
  // Exactly one entry, the untouched old file.
  EXPECT_EQ(testing::FolderEntries(dir.Path()), (std::vector<std::string>{"job.pdf"}));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(dialog.isVisible());

  // The next job, not stopped, replaces the file whole.
  dialog.BitBtn1Click();
  // The finished job has several pages and holds "Kiss 1499", the last record, exactly once, so
  // the whole list was printed.
  EXPECT_GT(testing::PdfPageCount(path), 1);
  EXPECT_EQ(testing::Occurrences(testing::PdfText(path), "Kiss 1499"), 1);
}

// A null store with an empty file name: the document name has nothing after the separator, and the
// single page carries the column header ("Házsz" once) and no record line (no "Tel:").
TEST(Tnyomtatas, ClosedBookPrintsTheEmptyList) {
  testing::ScratchDir dir;
  const std::string path = dir.File("empty.pdf");
  auto printer = PdfPrinter(path);
  Tnyomtatas dialog;
  dialog.SetPrinterChooser([&] { return printer.get(); });
  dialog.SetSource([] { return PrintJobSource{nullptr, ""}; });
  dialog.BitBtn1Click();
  EXPECT_EQ(printer->docName(), QStringLiteral("Címtekercs - "));
  EXPECT_EQ(testing::PdfPageCount(path), 1);
  const std::string text = testing::PdfText(path);
  EXPECT_EQ(testing::Occurrences(text, "Házsz"), 1);
  EXPECT_EQ(testing::Occurrences(text, "Tel:"), 0);
}

// The output goes into a folder that does not exist, so the printer cannot begin. Exactly one
// non-empty error is reported, and the dialog stays open.
TEST(Tnyomtatas, PrinterThatCannotStartReportsAndGoesOn) {
  auto printer = PdfPrinter("/nonexistent-folder/job.pdf");
  std::vector<std::string> errors;
  Tnyomtatas dialog;
  dialog.SetPrinterChooser([&] { return printer.get(); });
  dialog.SetErrorReporter([&](const std::string& text) { errors.push_back(text); });
  dialog.show();
  dialog.BitBtn1Click();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].empty());
  EXPECT_TRUE(dialog.isVisible());
}

// Answers the printer dialog as soon as it runs, so the test never waits for a user.
void AnswerPrintDialog(bool accept, bool* seen) {
  // A zero-delay timer fires only when the event loop runs next, which is inside the modal print
  // dialog's own loop, so the dialog is on screen when top-level widgets are searched. `seen`
  // shows the test that one was really found and answered.
  QTimer::singleShot(0, [accept, seen] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* print_dialog = qobject_cast<QPrintDialog*>(window);
      if (print_dialog == nullptr || !print_dialog->isVisible()) continue;
      *seen = true;
      accept ? print_dialog->accept() : print_dialog->reject();
    }
  });
}

// Uses the dialog's own chooser in both outcomes. Cancelled: the source is not asked and no file
// appears. Accepted: the source is asked once and a one-page PDF is written to the file name set
// beforehand on dialog.Printer().
TEST(Tnyomtatas, DefaultChooserRunsThePrintDialogOnA600DpiPrinter) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    testing::ScratchDir dir;
    const std::string path = dir.File("default.pdf");
    Tnyomtatas dialog;
    EXPECT_EQ(dialog.Printer().resolution(), 600);
    dialog.Printer().setOutputFileName(QString::fromStdString(path));  // "Print to File (PDF)"
    int asked = 0;
    dialog.SetSource([&] {
      ++asked;
      return PrintJobSource{};
    });
    dialog.show();
    bool seen = false;
    AnswerPrintDialog(accept, &seen);
    dialog.BitBtn1Click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(asked, accept ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(path), accept);
    if (accept) {
      EXPECT_EQ(testing::PdfPageCount(path), 1);
    }
  }
}

// First prints 150 records straight through the static PrintOn onto an A4 PDF to learn the page
// count, which must be more than one. The preview of the dialog's A4 printer must then reach the
// same count.
TEST(Tnyomtatas, PreviewShowsAsManyPagesAsThePdf) {
  testing::ScratchDir dir;
  RecordStore records;
  for (int i = 0; i < 150; ++i) records.AppendZeroed().vnev.Store("Kiss " + std::to_string(i));
  const PrintJobSource source{&records, "/home/anna/ismerosok.cir"};
  const std::string path = dir.File("book.pdf");
  auto pdf = PdfPrinter(path);
  pdf->setPageSize(QPageSize(QPageSize::A4));
  Tnyomtatas::PrintOn(*pdf, source);
  const int pages = testing::PdfPageCount(path);
  ASSERT_GT(pages, 1);

  Tnyomtatas dialog;
  dialog.Printer().setPageSize(QPageSize(QPageSize::A4));
  int asked = 0;
  dialog.SetSource([&] {
    ++asked;
    return source;
  });
  const auto preview = dialog.MakePreview(nullptr);
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Nyomtatási kép"));
  preview->show();
  auto* pages_shown = preview->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(pages_shown, nullptr);
  // The preview lays out its pages after being shown, so this waits for them. If the wait times
  // out, the check that follows reports it.
  QTest::qWaitFor([&] { return pages_shown->pageCount() == pages; });
  EXPECT_EQ(pages_shown->pageCount(), pages);
  // At least once, since the preview may render the job more than once.
  EXPECT_GE(asked, 1);
}

// After a print to a PDF file the printer stays set to that file: the preview still shows the
// pages, and leaves the file alone. Some records preview as only those.
TEST(Tnyomtatas, PreviewAfterAPrintToAFileShowsThePagesAndLeavesTheFile) {
  testing::ScratchDir dir;
  RecordStore records;
  for (int i = 0; i < 150; ++i) records.AppendZeroed().vnev.Store("Kiss " + std::to_string(i));
  Tnyomtatas dialog;
  dialog.SetSource([&] { return PrintJobSource{&records, "/home/anna/ismerosok.cir"}; });
  const std::string path = dir.File("earlier.pdf");
  testing::WriteBytes(path, "earlier print");
  dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
  dialog.Printer().setOutputFileName(QString::fromStdString(path));
  dialog.Printer().setPageSize(QPageSize(QPageSize::A4));

  // Schedules a timer that finds the modal preview dialog once it runs, waits for it to lay out
  // pages, takes the count and rejects the dialog so that `preview()` returns. Left at -1 when no
  // preview came up.
  const auto pages_previewed = [&](const std::function<void()>& preview) {
    int pages = -1;
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      auto* widget = shown->findChild<QPrintPreviewWidget*>();
      EXPECT_TRUE(QTest::qWaitFor([&] { return widget->pageCount() > 0; }));
      pages = widget->pageCount();
      shown->reject();
    });
    preview();
    return pages;
  };
  EXPECT_GT(pages_previewed([&] { dialog.ShowPreview(nullptr); }), 1);
  // The record list given here must preview as a single page.
  EXPECT_EQ(pages_previewed([&] { dialog.PreviewRecords(nullptr, {150, 1}); }), 1);
  // The file the printer points at still holds its earlier bytes, so neither preview wrote to it.
  EXPECT_EQ(testing::ReadBytes(path), "earlier print");
}

// For each case the print dialog is cancelled from a timer after reading its "filename" field.
// With a book path, the offer is that path with its extension replaced by .pdf. With none, the
// check is only that a dialog came up and its field does not end in the book's PDF name.
TEST(Tnyomtatas, PrinterDialogOffersAPdfBesideTheBook) {
  // Without a file the toolkit's own default stays.
  const std::pair<std::string, QString> cases[] = {
      {"/home/anna/ismerosok.cir", QStringLiteral("/home/anna/ismerosok.pdf")},
      {"", QString()},
  };
  for (const auto& [book, offered] : cases) {
    Tnyomtatas dialog;
    dialog.SetBookFileName([&] { return book; });
    QString seen = QStringLiteral("(no printer dialog)");
    QTimer::singleShot(0, [&seen] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* print_dialog = qobject_cast<QPrintDialog*>(window);
        if (print_dialog == nullptr || !print_dialog->isVisible()) continue;
        auto* field = print_dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        seen = field ? field->text() : QStringLiteral("(no file field)");
        print_dialog->reject();
      }
    });
    dialog.BitBtn1Click();
    if (offered.isEmpty()) {
      EXPECT_FALSE(seen.endsWith(QStringLiteral("ismerosok.pdf"))) << seen.toStdString();
      EXPECT_NE(seen, QStringLiteral("(no printer dialog)"));
    } else {
      EXPECT_EQ(seen, offered);
    }
  }
}

}  // namespace
}  // namespace cimtekercs
