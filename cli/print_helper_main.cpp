// cimtekercs-cli-print BOOK OUT.pdf [SEARCH OPTIONS]: the PDF writing of `cimtekercs-cli print`, a program of its
// own so that the other commands never load the toolkit. The book is read block by block.
#include <malloc.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/print_selection.h"
#include "phonebook/chosenrecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "phonebook/recordfile.h"
#include "printing/pdfcanvas.h"
#include "printing/pdffile.h"
#include "printing/printlayout.h"
#include "cli/readbook.h"
#include "interchange/vcardbook.h"
#include "search/talalat.h"

namespace cimtekercs::cli {
namespace {

constexpr int kResolution = 600;  // as the program's printer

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

int PrintPdf(const std::string& book_path, const std::string& out_path, const HitFinder& find) {
  // With a search, as grep: trouble is 2, which a missing hit (1) never is.
  const int failure = find ? kExitUsage : kExitFailure;
  std::unique_ptr<ReadBook> book;
  std::optional<std::vector<std::int32_t>> hits;
  try {
    book = std::make_unique<ReadBook>(book_path);
    // A book that cannot be read whole is not printed.
    if (!book->Whole()) throw TIOError(kReadBeyondEnd);
    if (find) hits = find(book->Records());
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return failure;
  }
  if (hits && hits->empty()) {
    std::cerr << kNotFoundText << '\n';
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
    TPdfFile file(out_path, CopyModeOf(book_path));
    printlayout::PrintSummary summary;
    {
      const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
      PdfCanvas canvas(file, a4, kResolution, QStringLiteral("Címtekercs"));
      TerminalProgress progress;
      if (hits) {
        summary = printlayout::PrintBook(canvas, ChosenRecordSource(book->Records(), *hits),
                                         book_path, std::ref(progress));
      } else {
        summary = printlayout::PrintBook(canvas, book->Records(), book_path, std::ref(progress));
      }
    }
    file.Finish();
    std::cout << summary.records << (summary.records == 1 ? " record" : " records") << " on "
              << summary.pages << (summary.pages == 1 ? " page\n" : " pages\n");
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << ".\n";
    return failure;
  }
  // Its line on standard output is part of the command's work: a full disk there is a failure.
  errno = 0;
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) {
    std::cerr << TIOError::FromErrno(errno != 0 ? errno : EIO).what() << ".\n";
    return failure;
  }
  return kExitOk;
}

}  // namespace
}  // namespace cimtekercs::cli

// Run by cimtekercs-cli print with its checked arguments.
int main(int argc, char** argv) {
  // A file-size limit makes a write fail and the new file go, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Pages are built and compressed in buffers that grow and are freed again: without these the
  // heap hands its top back to the system after each page and faults it in again for the next.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  namespace cli = cimtekercs::cli;
  cli::HitFinder find;
  try {
    if (argc < 3) throw cli::UsageError("two arguments at least");
    const cli::Args selection(std::vector<std::string>(argv + 3, argv + argc),
                              cli::PrintSelectionValued(), cli::PrintSelectionFlags());
    find = cli::ReadPrintSelection(selection);
  } catch (const cli::UsageError& error) {
    std::cerr << "usage: cimtekercs-cli-print BOOK OUT.pdf [SEARCH OPTIONS] (run by cimtekercs-cli "
                 "print): "
              << error.what() << '\n';
    return cli::kExitUsage;
  }
  cimtekercs::interchange::InstallBookKinds();
  return cli::PrintPdf(argv[1], argv[2], find);
}
