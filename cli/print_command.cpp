// cimtekercs-cli print: a book as a PDF file, laid out as the program prints it.
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QIODevice>
#include <QPageSize>
#include <QPdfWriter>
#include <cerrno>
#include <iostream>
#include <stdexcept>

#include "cli/args.h"
#include "cli/command.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ioerror.h"
#include "printing/printlayout.h"
#include "printing/qtprintcanvas.h"

namespace cimtekercs::cli {
namespace {

constexpr int kResolution = 600;  // as the program's printer

// The PDF's file, written in large blocks, keeping the first system error for the end: the PDF
// writer itself does not report failed writes.
class PdfFile : public QIODevice {
 public:
  explicit PdfFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw TIOError::FromErrno(errno);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  ~PdfFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // Writes what is left and closes the file; throws the first error met on the way.
  void Finish() {
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error_ == 0) error_ = errno;
    QIODevice::close();
    if (error_ != 0) throw TIOError::FromErrno(error_);
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    buffer_.append(data, static_cast<std::size_t>(size));
    if (buffer_.size() >= kBlock) Flush();
    return size;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 18;

  void Flush() {
    std::size_t done = 0;
    while (error_ == 0 && done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }

  int fd_ = -1;
  int error_ = 0;
  std::string buffer_;
};

// The command reports its own errors; the toolkit's notes (no runtime folder and the like) are
// noise on a script's standard error.
void KeepToolkitQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
}

int RunPrint(const std::vector<std::string>& raw) {
  const Args args(raw, {"pdf"}, {});
  if (args.Positionals().size() != 1) throw UsageError("print takes exactly one BOOK");
  const std::string out_path = args.Value("pdf");
  if (out_path.empty()) throw UsageError("print needs --pdf OUT.pdf");

  TAdatlapLista book;
  try {
    book.OpenBook(args.Positionals()[0]);
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }

  // Fonts and PDF output need the toolkit's application object, but no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(KeepToolkitQuiet);
  int argc = 1;
  char program[] = "cimtekercs-cli";
  char* argv[] = {program, nullptr};
  QGuiApplication app(argc, argv);

  try {
    PdfFile file(out_path);
    printlayout::PrintSummary summary;
    {
      QPdfWriter writer(&file);
      writer.setResolution(kResolution);
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      writer.setCreator(QStringLiteral("Címtekercs"));
      QtPrintCanvas canvas(writer);
      summary = printlayout::PrintBook(canvas, &book.Records(), book.FileName());
    }
    file.Finish();
    std::cout << summary.records << (summary.records == 1 ? " record" : " records") << " on "
              << summary.pages << (summary.pages == 1 ? " page\n" : " pages\n");
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const Command& PrintCommand() {
  static const Command command{
      "print", "print a book to a PDF file, as the program prints it",
      "usage: cimtekercs-cli print BOOK --pdf OUT.pdf\n"
      "\n"
      "Prints every record of BOOK to OUT.pdf on A4 pages at 600 dpi: a header on\n"
      "every page and two lines per person, as the program's Print command lays them\n"
      "out. Needs no display. On success prints \"N records on P pages\".\n"
      "A BOOK that cannot be read whole, or an OUT.pdf that cannot be written: the\n"
      "error on standard error and the exit status is 1.\n",
      RunPrint};
  return command;
}

}  // namespace cimtekercs::cli
