// Printing as a user prints: a phone book window open or typed into, the print dialog, its Print
// button, the pages read back.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <memory>
#include <unistd.h>

#include "interchange/vcardbook.h"
#include "phonebook/bookstorage.h"
#include "printing/nyomtatas.h"
#include "tests/phonebook/test_support.h"
#include "tests/printing/pdf_check.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

std::string BookFile(int records) {
  std::string bytes;
  for (int i = 0; i < records; ++i) {
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store("Nagy" + std::to_string(101 + i));
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

class PrintWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    dialog = std::make_unique<Tnyomtatas>(main.get());
    dialog->SetSource([this] { return main->PrintSource(); });
    // The printer dialog's "Print to File".
    output = Path("job.pdf");
    dialog->SetPrinterChooser([this] {
      printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(output));
      return printer.get();
    });
    dialog->SetErrorReporter([](const std::string& text) { ADD_FAILURE() << text; });
    main->SetPrintDialog(dialog.get());
  }
  void TearDown() override {
    dialog.reset();
    WindowTest::TearDown();
  }

  // Print from the main window, the print dialog in front, its Print button; the pages' text.
  std::string PrintFromTheDialog() {
    Trigger("Print1");
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    return PdfText(Path("job.pdf"));
  }

  void ClickInto(TCimtekercs_form* book) {
    QTest::mouseClick(Edit(book, "vnev"), Qt::LeftButton);
  }

  std::unique_ptr<Tnyomtatas> dialog;
  std::unique_ptr<QPrinter> printer;
  std::string output;  // the file the print dialog prints to
};

TEST_F(PrintWindowTest, AnOpenedBookPrintsEveryRecord) {
  const std::string path = Path("harminc.cir");
  WriteFile(path, BookFile(30));
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  ClickInto(main->PhoneBooks().first());

  const std::string pages = PrintFromTheDialog();
  EXPECT_EQ(Occurrences(pages, "Nagy1"), 30);
  EXPECT_EQ(Occurrences(pages, "Nagy130"), 1);
  EXPECT_EQ(PdfTitle(Path("job.pdf")), "Címtekercs - " + path);
}

// Printed to a file that is the book itself (by another name, through a link): refused with a
// message, the book stays as it was.
TEST_F(PrintWindowTest, APdfNeverGoesOverTheBook) {
  const std::string path = Path("harminc.cir");
  const std::string bytes = BookFile(30);
  WriteFile(path, bytes);
  const std::string link = Path("harminc.pdf");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  std::vector<std::string> reported;
  dialog->SetErrorReporter([&](const std::string& text) { reported.push_back(text); });
  output = link;

  Trigger("Print1");
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
  EXPECT_EQ(reported, std::vector<std::string>{"A PDF nem kerülhet a címtekercs fájljának helyére"});
  EXPECT_TRUE(ReadFile(path) == bytes);
}

TEST_F(PrintWindowTest, PrintsTheActiveBookAsItIsWhenPrintRuns) {
  TCimtekercs_form* first = NewBook();
  TCimtekercs_form* second = NewBook();
  for (const char* surname : {"Kiss", "Nagy"}) {
    Trigger("UjElemButton");
    Type(Edit(second, "vnev"), QString::fromLatin1(surname));
    Trigger("felvitel");
  }
  EXPECT_EQ(Occurrences(PrintFromTheDialog(), "Tel:"), 2);

  // The user goes back to the book, adds one more and prints again from the open dialog.
  ClickInto(second);
  Trigger("UjElemButton");
  Type(Edit(second, "vnev"), QStringLiteral("Szabó"));
  Trigger("felvitel");
  std::string pages = PrintFromTheDialog();
  EXPECT_EQ(Occurrences(pages, "Tel:"), 3);
  EXPECT_EQ(Occurrences(pages, "Szabó"), 1);

  // The other, empty book activated: its list, the header alone.
  main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  EXPECT_EQ(Occurrences(PrintFromTheDialog(), "Tel:"), 0);

  // The books closed while the print dialog stays open: nothing of them is reached.
  ASSERT_TRUE(first->CloseWindow());
  TDialogs::SetNextAnswer(QMessageBox::No);  // the unsaved changes are let go
  ASSERT_TRUE(second->CloseWindow());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(main->PhoneBooks().size(), 0);
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
  pages = PdfText(Path("job.pdf"));
  EXPECT_EQ(Occurrences(pages, "Házsz"), 1);
  EXPECT_EQ(Occurrences(pages, "Tel:"), 0);
}

// A vCard book's window prints the whole texts its cards keep, as it shows them.
TEST_F(PrintWindowTest, AVCardBookPrintsItsWholeTexts) {
  // The program opens .vcf files as vCard books.
  interchange::InstallBookKinds();
  const struct Uninstall {
    ~Uninstall() { SetBookStorageChooser({}); }
  } uninstall;
  const std::string path = Path("hosszu.vcf");
  const std::string email = "anna.kiss-" + std::string(79, 'x') + "@example.hu";
  WriteFile(path, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nEMAIL:" + email +
                      "\r\nEND:VCARD\r\n");
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  ClickInto(main->PhoneBooks().first());

  const std::string pages = PrintFromTheDialog();
  EXPECT_EQ(Occurrences(pages, email), 1) << pages;
  EXPECT_EQ(Occurrences(pages, "Kiss Anna"), 1) << pages;
}

// Hungarian letters typed in the window read back as typed on screen, after saving and opening
// again, on paper and from the command line, while the file holds the program's bytes.
TEST_F(PrintWindowTest, HungarianLettersReadBackAsTypedEverywhere) {
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Kőszegi"));
  Type(Edit(book, "knev"), QStringLiteral("Győző"));
  Type(Edit(book, "varos"), QStringLiteral("Győr"));
  Type(Edit(book, "utca"), QStringLiteral("Szűcs utca"));
  Trigger("felvitel");
  const auto expect_typed = [](TCimtekercs_form* shown) {
    EXPECT_EQ(Edit(shown, "vnev")->text(), QStringLiteral("Kőszegi"));
    EXPECT_EQ(Edit(shown, "knev")->text(), QStringLiteral("Győző"));
    EXPECT_EQ(Edit(shown, "varos")->text(), QStringLiteral("Győr"));
    EXPECT_EQ(Edit(shown, "utca")->text(), QStringLiteral("Szűcs utca"));
  };
  expect_typed(book);

  const std::string path = Path("kozeli.cir");
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Save1");
  const std::string bytes = ReadFile(path);
  EXPECT_NE(bytes.find("K\xF4szegi"), std::string::npos);
  EXPECT_NE(bytes.find("Gy\xF4z\xF4"), std::string::npos);
  EXPECT_NE(bytes.find("Sz\xFB" "cs utca"), std::string::npos);

  ASSERT_TRUE(book->CloseWindow());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("Open1");
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  expect_typed(main->PhoneBooks().first());

  const std::string pages = PrintFromTheDialog();
  EXPECT_EQ(Occurrences(pages, "Kőszegi Győző"), 1);
  EXPECT_EQ(Occurrences(pages, "Győr"), 1);
  EXPECT_EQ(Occurrences(pages, "Szűcs utca"), 1);
  EXPECT_EQ(Occurrences(pages, "fejlesztői"), 1);

  const CliResult dump = RunCli({"dump", path});
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.out.find(R"("vnev":"Kőszegi","knev":"Győző")"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find(R"("varos":"Győr")"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find(R"("utca":"Szűcs utca")"), std::string::npos) << dump.out;
}

}  // namespace
}  // namespace cimtekercs::testing
