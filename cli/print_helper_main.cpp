// cimtekercs-cli-print BOOK OUT.pdf: the PDF writing of `cimtekercs-cli print`, a program of its
// own so that the other commands never load the toolkit. The book is read block by block.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

#include <QGuiApplication>
#include <QIODevice>
#include <QPageSize>
#include <QPdfWriter>
#include <cerrno>
#include <iostream>
#include <stdexcept>

#include "phonebook/filerecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "phonebook/recordfile.h"
#include "printing/printlayout.h"
#include "printing/qtprintcanvas.h"

namespace cimtekercs::cli {
namespace {

constexpr int kResolution = 600;  // as the program's printer

// The PDF's file, written in large blocks, keeping the first system error for the end: the PDF
// writer itself does not report failed writes. A regular file is written as a new file beside it
// that takes its place only once complete, so a failed print leaves an existing file as it was.
class PdfFile : public QIODevice {
 public:
  explicit PdfFile(const std::string& path) {
    struct stat st{};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
      // A device or a pipe is written as it is.
      fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd_ < 0) throw TIOError::FromErrno(errno);
    } else {
      char resolved[PATH_MAX];
      const bool real = exists && ::realpath(path.c_str(), resolved) != nullptr;
      fresh_ = std::make_unique<TNewFile>(real ? std::string(resolved) : path,
                                          exists ? &st : nullptr);
      fd_ = fresh_->File().Descriptor();
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  ~PdfFile() override {
    if (!fresh_ && fd_ >= 0) ::close(fd_);
  }

  // Writes what is left and puts the file in place; throws the first error met on the way.
  void Finish() {
    Flush();
    QIODevice::close();
    if (error_ != 0) throw TIOError::FromErrno(error_);
    if (fresh_) {
      fresh_->File().Sync();
      fresh_->Commit(/*replace=*/true);
      fresh_->Release().Close();
    } else {
      const int fd = std::exchange(fd_, -1);
      if (::close(fd) != 0) throw TIOError::FromErrno(errno);
    }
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

  std::unique_ptr<TNewFile> fresh_;
  int fd_ = -1;
  int error_ = 0;
  std::string buffer_;
};

// The command reports its own errors; the toolkit's notes (no runtime folder and the like) are
// noise on a script's standard error.
void KeepToolkitQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
}

// On a terminal, the records printed so far, rewritten in place every tenth of a second.
class TerminalProgress {
 public:
  TerminalProgress() : shown_(::isatty(STDERR_FILENO) == 1) {}
  ~TerminalProgress() {
    if (shown_ && written_) std::fputs("\r\033[K", stderr);
  }

  bool operator()(std::size_t printed, std::size_t total) {
    if (!shown_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (written_ && now - last_ < std::chrono::milliseconds(100) && printed < total) return true;
    last_ = now;
    written_ = true;
    std::fprintf(stderr, "\rprinting: %zu of %zu records", printed, total);
    std::fflush(stderr);
    return true;
  }

 private:
  bool shown_;
  bool written_ = false;
  std::chrono::steady_clock::time_point last_{};
};

int PrintPdf(const std::string& book_path, const std::string& out_path) {
  RecordFile book;
  try {
    book = RecordFile::OpenForReading(book_path);
    // A book that cannot be read whole is not printed.
    if (!FileRecordSource(book).Whole()) throw TIOError(kReadBeyondEnd);
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return 1;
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
      TerminalProgress progress;
      summary = printlayout::PrintBook(canvas, FileRecordSource(book), book_path, std::ref(progress));
    }
    file.Finish();
    std::cout << summary.records << (summary.records == 1 ? " record" : " records") << " on "
              << summary.pages << (summary.pages == 1 ? " page\n" : " pages\n");
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << ".\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace cimtekercs::cli

// Run by cimtekercs-cli print with its checked arguments.
int main(int argc, char** argv) {
  // A file-size limit makes a write fail and the new file go, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc != 3) {
    std::cerr << "usage: cimtekercs-cli-print BOOK OUT.pdf (run by cimtekercs-cli print)\n";
    return 2;
  }
  return cimtekercs::cli::PrintPdf(argv[1], argv[2]);
}
