// Start-up: the command line's questions, the handover to a running program, then the main window
// and the single-instance windows, hidden.
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <cstdio>

#include "bookwindow/cimtekercs_form.h"
#include "interchange/vcardbook.h"
#include "printing/nyomtatas.h"
#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/finddialog.h"
#include "shell/aboutbox.h"
#include "shell/application.h"
#include "shell/bookhandover.h"
#include "shell/commandline.h"
#include "shell/mainform.h"
#include "versions/keepversion.h"
#include "widgets/dialogs.h"
#include "widgets/toolkittexts.h"

int main(int argc, char** argv) {
  // --help and --version are answered without a display.
  if (const auto status = cimtekercs::AnswerCommandLine(argc, argv)) return *status;
  // Without a display the toolkit would stop with a message of its own; say it plainly instead.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs("Címtekercs needs a graphical desktop: no display was found.\n", stderr);
    return 1;
  }
  cimtekercs::TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Címtekercs"));
  QGuiApplication::setDesktopFileName(QStringLiteral("hu.cimtekercs.cimtekercs"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/cimtekercs.png")));
  // The toolkit's own buttons (Yes, No, Cancel, ...) and dialogs speak Hungarian like the program.
  cimtekercs::InstallHungarianToolkitTexts(app);
  // A book is a .cir file or a vCard file, told apart by its content or name.
  cimtekercs::interchange::InstallBookKinds();
  // Every replace of a book's file keeps the file it replaces as a previous version.
  cimtekercs::versions::InstallVersionKeeping();

  // The books named on the command line (a file manager's double click); "--" is no book.
  QStringList books = QApplication::arguments().mid(1);
  books.removeOne(QStringLiteral("--"));
  // One program per desktop: a later start hands its books to the running one and ends.
  const cimtekercs::handover::TStartRole role = cimtekercs::HandOverBooks(books);
  if (role.handed_over) return 0;

  cimtekercs::Tmainform mainform;
  cimtekercs::ListenForLaterStarts(role.listening, mainform);
  // Closing the main window ends the program, whatever else is open.
  cimtekercs::TAboutBox1 AboutBox1;
  AboutBox1.setAttribute(Qt::WA_QuitOnClose, false);
  mainform.SetAboutBox(&AboutBox1);
  // The find dialog stays in front of the main window; the results window stands beside it.
  cimtekercs::Tfinddialog finddialog(mainform, &mainform);
  mainform.SetFindDialog(&finddialog);

  // The print dialog stays in front of the main window; it prints what the main window names.
  cimtekercs::Tnyomtatas nyomtatas(&mainform);
  nyomtatas.setAttribute(Qt::WA_QuitOnClose, false);
  nyomtatas.SetSource([&mainform] { return mainform.PrintSource(); });
  nyomtatas.SetErrorReporter([&nyomtatas](const std::string& text) {
    cimtekercs::TDialogs::Message(&nyomtatas, QMessageBox::Critical, QStringLiteral("Címtekercs"),
                                  QString::fromStdString(text) + QLatin1Char('.'), QMessageBox::Ok);
  });
  nyomtatas.SetBookFileName([&mainform] {
    const cimtekercs::TAdatlapLista* book = mainform.ActiveDocument();
    return book ? book->FileName() : std::string();
  });
  mainform.SetPrintDialog(&nyomtatas);

  cimtekercs::Tcimtekercs_kereses_eredmeny cimtekercs_kereses_eredmeny(mainform, finddialog);
  finddialog.SetResultsWindow(&cimtekercs_kereses_eredmeny);
  mainform.SetResultsWindow(&cimtekercs_kereses_eredmeny);
  cimtekercs_kereses_eredmeny.OpenOver(mainform.MdiArea());
  // The hits print as the book does, only fewer of its records.
  cimtekercs_kereses_eredmeny.SetHitPrinter(
      [&nyomtatas, &cimtekercs_kereses_eredmeny](const std::vector<std::int32_t>& numbers,
                                                 bool preview) {
        if (preview) {
          nyomtatas.PreviewRecords(&cimtekercs_kereses_eredmeny, numbers);
        } else {
          nyomtatas.PrintRecords(numbers);
        }
      });

  mainform.show();
  // The command line's books open once the window is up.
  if (!books.isEmpty()) {
    QMetaObject::invokeMethod(
        &mainform, [&mainform, books] { mainform.OpenBookFiles(books); }, Qt::QueuedConnection);
  }
  return QApplication::exec();
}
