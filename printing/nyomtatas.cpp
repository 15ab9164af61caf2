#include "printing/nyomtatas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <stdexcept>

#include "phonebook/chosenrecordsource.h"
#include "phonebook/newfile.h"
#include "phonebook/recordsource.h"
#include "printing/pdfcanvas.h"
#include "printing/pdffile.h"
#include "printing/pdfname.h"
#include "printing/printdialogpdfname.h"
#include "printing/printlayout.h"
#include "printing/qtprintcanvas.h"
#include "widgets/blockprogress.h"
#include "widgets/formcontrols.h"

namespace cimtekercs {
namespace {

constexpr int kPrinterResolution = 600;
// A job this small is over before a progress dialog would be read.
constexpr std::size_t kQuietPrintRecords = 1000;

// Icon themes are not everywhere; a small drawn printer stands in.
QIcon PrinterIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);  // paper going in
  p.setBrush(QColor(170, 170, 170));
  p.drawRect(1, 6, 13, 6);  // body
  p.setBrush(Qt::white);
  p.drawRect(4, 10, 7, 5);  // paper coming out
  p.setPen(QColor(0, 160, 0));
  p.drawPoint(12, 8);
  p.end();
  return QIcon::fromTheme(QStringLiteral("document-print"), QIcon(pixmap));
}

// The records `source` names, on `canvas`: the whole book or only the chosen of it.
printlayout::PrintSummary PrintJob(PrintCanvas& canvas, const PrintJobSource& source,
                                   const printlayout::PrintProgress& progress) {
  if (source.records == nullptr) {
    return printlayout::PrintBook(canvas, nullptr, source.fileName, progress);
  }
  const StoreRecordSource book(*source.records, source.extras);
  if (!source.numbers) return printlayout::PrintBook(canvas, book, source.fileName, progress);
  return printlayout::PrintBook(canvas, ChosenRecordSource(book, *source.numbers), source.fileName,
                                progress);
}

}  // namespace

Tnyomtatas::Tnyomtatas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("nyomtatas"));
  setWindowTitle(QStringLiteral("Nyomtatás"));
  setModal(false);

  RadioGroup1 = new QGroupBox(QStringLiteral("Nyomtatási tartomány"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  radio_all_ = new QRadioButton(QStringLiteral("Összes személy adata"), RadioGroup1);
  radio_all_->setObjectName(QStringLiteral("RadioGroup1Item0"));
  radio_selected_ = new QRadioButton(QStringLiteral("Csak a később kiválasztottaké"), RadioGroup1);
  radio_selected_->setObjectName(QStringLiteral("RadioGroup1Item1"));
  auto* items = new QButtonGroup(RadioGroup1);
  items->addButton(radio_all_, 0);
  items->addButton(radio_selected_, 1);
  radio_all_->setChecked(true);
  auto* group_layout = new QVBoxLayout(RadioGroup1);
  group_layout->addWidget(radio_all_);
  group_layout->addWidget(radio_selected_);

  BitBtn1 = new QPushButton(PrinterIcon(), QStringLiteral("Print"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                            QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* button : {BitBtn1, BitBtn2}) button->setMinimumWidth(82);
  connect(BitBtn1, &QPushButton::clicked, this, &Tnyomtatas::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tnyomtatas::BitBtn2Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

Tnyomtatas::~Tnyomtatas() = default;

QPrinter& Tnyomtatas::Printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setResolution(kPrinterResolution);
  }
  return *printer_;
}

int Tnyomtatas::RadioGroup1ItemIndex() const {
  return radio_selected_->isChecked() ? 1 : 0;
}

bool Tnyomtatas::PrintOn(QPrinter& printer, const PrintJobSource& source,
                         const printlayout::PrintProgress& progress) {
  const auto name_job = [&printer](const QString& title) { printer.setDocName(title); };
  // The preview draws through the printer with a picture engine of its own: its pages go to the
  // screen even while the printer is set to a PDF file, and that file stays as it is.
  const bool previewing = printer.paintEngine() != nullptr &&
                          printer.paintEngine()->type() == QPaintEngine::Picture;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
      !previewing) {
    const std::string out = QFile::encodeName(printer.outputFileName()).toStdString();
    if (!source.fileName.empty() && IsSameFile(out, source.fileName)) {
      throw std::runtime_error("A PDF nem kerülhet a címtekercs fájljának helyére");
    }
    // The printer's own PDF output would empty an existing file as the job begins: the job is
    // written beside it instead, with the printer's page and resolution, by the canvas that
    // writes PDF itself (a printer and the preview draw through the toolkit).
    TPdfFile file(out, source.fileName.empty() ? 0666 : CopyModeOf(source.fileName));
    bool stopped = false;
    {
      PdfCanvas canvas(file, printer.pageLayout(), printer.resolution(), printer.creator(),
                       name_job);
      stopped = PrintJob(canvas, source, progress).stopped;
    }
    if (stopped) return false;  // the new file goes with `file`
    file.Finish();
    return true;
  }
  const auto abort_when_stopped = [&](std::size_t printed, std::size_t total) {
    if (!progress || progress(printed, total)) return true;
    // Before the job ends: a job that ends normally is handed to the printer whole.
    printer.abort();
    return false;
  };
  QtPrintCanvas canvas(printer, name_job);
  return !PrintJob(canvas, source, abort_when_stopped).stopped;
}

void Tnyomtatas::BitBtn1Click() {
  QPrinter* printer = chooser_ ? chooser_() : RunPrintDialog();
  if (printer == nullptr) return;
  PrintReporting(*printer, /*with_progress=*/true);
}

void Tnyomtatas::PrintReporting(QPrinter& printer, bool with_progress) {
  // Asked only now: while the printer dialog was open the book could have changed or closed.
  PrintJobSource source = source_ ? source_() : PrintJobSource{};
  if (only_) source.numbers = only_;
  try {
    TBlockProgress progress(this, QStringLiteral("Nyomtatás"),
                            QStringLiteral("Kinyomtatott személyek: %1 / %2"), kQuietPrintRecords);
    PrintOn(printer, source, with_progress ? printlayout::PrintProgress(std::ref(progress))
                                           : printlayout::PrintProgress());
  } catch (const std::exception& error) {
    if (reporter_) {
      reporter_(error.what());
    } else {
      QMessageBox::critical(this, QStringLiteral("Címtekercs"),
                            QString::fromUtf8(error.what()) + QLatin1Char('.'));
    }
  }
}

std::unique_ptr<QPrintPreviewDialog> Tnyomtatas::MakePreview(QWidget* parent) {
  auto preview = std::make_unique<QPrintPreviewDialog>(&Printer(), parent);
  preview->setObjectName(QStringLiteral("PrintPreview"));
  preview->setWindowTitle(QStringLiteral("Nyomtatási kép"));
  connect(preview.get(), &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { PrintReporting(*printer, /*with_progress=*/false); });
  return preview;
}

void Tnyomtatas::PrintRecords(const std::vector<std::int32_t>& numbers) {
  const QScopedValueRollback<std::optional<std::vector<std::int32_t>>> chosen(only_, numbers);
  QPrinter* printer = chooser_ ? chooser_() : RunPrintDialog();
  if (printer != nullptr) PrintReporting(*printer, /*with_progress=*/true);
}

void Tnyomtatas::PreviewRecords(QWidget* parent, const std::vector<std::int32_t>& numbers) {
  const QScopedValueRollback<std::optional<std::vector<std::int32_t>>> chosen(only_, numbers);
  ShowPreview(parent);
}

void Tnyomtatas::ShowPreview(QWidget* parent) {
  const auto preview = MakePreview(parent);
  // Printing from the preview runs the printer dialog too: its file goes beside the book.
  const TPrintDialogPdfName pdf_name(Printer(), [this] { return BookPdfName(); });
  preview->exec();
}

void Tnyomtatas::BitBtn2Click() {
  hide();
}

QPrinter* Tnyomtatas::RunPrintDialog() {
  QPrintDialog dialog(&Printer(), this);
  const TPrintDialogPdfName pdf_name(Printer(), [this] { return BookPdfName(); });
  return dialog.exec() == QDialog::Accepted ? &Printer() : nullptr;
}

QString Tnyomtatas::BookPdfName() const {
  return QString::fromStdString(PdfBesideBook(book_file_name_ ? book_file_name_() : std::string()));
}

void Tnyomtatas::FormActivate() {
  radio_all_->setChecked(true);
}

bool Tnyomtatas::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

void Tnyomtatas::showEvent(QShowEvent* event) {
  // Every time it comes up from hidden it stands in the middle of the screen, wherever the user
  // had moved it.
  if (!event->spontaneous()) CentreOnScreen(this);
  QDialog::showEvent(event);
}

// Esc and the close box press Cancel.
void Tnyomtatas::reject() {
  BitBtn2->click();
}

}  // namespace cimtekercs
