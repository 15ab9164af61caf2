// The print dialog: prints the active phone book on a printer the user picks.
#pragma once

#include <QDialog>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/printlayout.h"

class QGroupBox;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace cimtekercs {

class ExtrasColumn;
class RecordStore;

// What Print prints, asked for when the user has confirmed the printer dialog.
struct PrintJobSource {
  // The active book's records (from its first), or null: nothing to print, the empty list. The
  // pointer is used only during the call to BitBtn1Click, so it may point into a book whose window
  // closes later; a closed book must give null.
  const RecordStore* records = nullptr;
  // The file name of the active book's document; empty for a book without a file.
  std::string fileName;
  // Only these records (1-based numbers, any order, repeats allowed), each once in list order,
  // when set: a search's hits. Unset: every record.
  std::optional<std::vector<std::int32_t>> numbers{};
  // What the records keep beside them, by list index (a vCard book's): their whole texts print
  // in place of the records' cut fields. Null, or pointing into the same book as `records`.
  const ExtrasColumn* extras = nullptr;
};

// Tnyomtatas ("Nyomtatás"): one instance, created hidden at start-up, shown modeless by the main
// window's Print command. It knows nothing of the main window; the main window wires it, e.g.:
//
//   nyomtatas.SetSource([&mainform] { return mainform.PrintSource(); });
//   nyomtatas.SetPrinterChooser(...);  // optional: the main window's own QPrintDialog
//   mainform.SetPrintDialog(&nyomtatas);
//
// Print (BitBtn1Click) runs the printer chooser; when it gives a printer, the source is asked for
// the records and the book is printed on that printer in one job titled "Címtekercs - " and the
// file name. The dialog stays open. Cancel (BitBtn2Click, also Esc and the close box) hides it.
class Tnyomtatas : public QDialog {
  Q_OBJECT

 public:
  using SourceFunction = std::function<PrintJobSource()>;
  // The printer to print on, set up by the user, or null when the user cancelled. The printer
  // must stay alive until the print is over.
  using PrinterChooser = std::function<QPrinter*()>;
  // Shows the text of a failure (without its full stop) to the user.
  using ErrorReporter = std::function<void(const std::string& text)>;

  explicit Tnyomtatas(QWidget* parent = nullptr);
  ~Tnyomtatas() override;

  // Without a source, Print prints the empty list.
  void SetSource(SourceFunction source) { source_ = std::move(source); }
  // The default runs a QPrintDialog over Printer(): real printers and print to a PDF file.
  void SetPrinterChooser(PrinterChooser chooser) { chooser_ = std::move(chooser); }
  // The file name of the book the user would print now, asked when the printer dialog comes up:
  // its "print to file" offers that name with ".pdf", in the book's folder. Without one, or for a
  // book without a file, the toolkit's own default stays.
  void SetBookFileName(std::function<std::string()> file_name) {
    book_file_name_ = std::move(file_name);
  }
  // The default shows a message box titled "Címtekercs" with an error icon.
  void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

  // The printer of the default chooser: 600 dpi, kept between prints so the user's choices stay.
  // Made on first use.
  QPrinter& Printer();

  // 0 for "Összes személy adata", 1 for "Csak a később kiválasztottaké". Printing does not read it.
  int RadioGroup1ItemIndex() const;

  // Prints `source` on `printer` in one job; the work behind BitBtn1Click once a printer is chosen.
  // Throws std::runtime_error when the printer cannot start the job. A PDF file takes the place of
  // an existing one only once complete. `progress` is told the records printed between pages; when
  // it stops the job, false is returned: a PDF file is then left as it was before the job, and a
  // printer's job is aborted where the printer allows it.
  static bool PrintOn(QPrinter& printer, const PrintJobSource& source,
                      const printlayout::PrintProgress& progress = {});

  // The pages of the source as they will print, on Printer(), in the toolkit's preview dialog,
  // from which the user can print them too. The source is asked whenever the pages are drawn.
  std::unique_ptr<QPrintPreviewDialog> MakePreview(QWidget* parent);
  // Runs the preview modally.
  void ShowPreview(QWidget* parent);

  // Some records of the book the source gives (`numbers`, as PrintJobSource's): printed through
  // the printer chooser as Print prints the book, or shown in the preview. The dialog itself stays
  // as it is, hidden or not.
  void PrintRecords(const std::vector<std::int32_t>& numbers);
  void PreviewRecords(QWidget* parent, const std::vector<std::int32_t>& numbers);

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void FormActivate();
  QPrinter* RunPrintDialog();
  // Where the printer dialog's "print to file" writes by default: beside the active book.
  QString BookPdfName() const;
  // Prints the source on `printer`; a failure is shown, not thrown. A job of many records shows
  // its progress with "Mégse" when `with_progress`.
  void PrintReporting(QPrinter& printer, bool with_progress);

  QGroupBox* RadioGroup1;
  QRadioButton* radio_all_;
  QRadioButton* radio_selected_;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

  SourceFunction source_;
  PrinterChooser chooser_;
  ErrorReporter reporter_;
  std::function<std::string()> book_file_name_;
  std::unique_ptr<QPrinter> printer_;
  // Set while PrintRecords or PreviewRecords runs: the records the source's book is cut down to.
  std::optional<std::vector<std::int32_t>> only_;
};

}  // namespace cimtekercs
