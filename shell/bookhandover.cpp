/*
 * Joins the start-up handover to the main window. HandOverBooks makes the command line's books
 * absolute and either passes them to a program already running or makes this start the listener.
 * ListenForLaterStarts then opens handed-over books in the main window and answers loan requests
 * through the window holding the named book. A shared map from loan number to a guarded window
 * pointer links a granted loan to its later end.
 */
#include "shell/bookhandover.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "bookwindow/cimtekercs_form.h"
#include "handover/booklending.h"
#include "handover/handoverlistener.h"
#include "shell/mainform.h"

namespace cimtekercs {

handover::TStartRole HandOverBooks(const QStringList& books) {
  std::vector<std::string> paths;
  // Paths go out in the file system's local 8-bit encoding, the same form WindowHolding compares
  // against.
  for (const QString& book : books) {
    // The running program has a current folder of its own.
    paths.push_back(QFile::encodeName(QFileInfo(book).absoluteFilePath()).toStdString());
  }
  return handover::HandOverOrListen(handover::SocketPath(), paths);
}

namespace {

// The phone book window of `mainform` that holds the book at `path`, if one does.
TCimtekercs_form* WindowHolding(Tmainform& mainform, const QString& path) {
  const std::string book = QFile::encodeName(path).toStdString();
  for (QMdiSubWindow* window : mainform.MdiArea()->subWindowList()) {
    auto* form = qobject_cast<TCimtekercs_form*>(window->widget());
    // A closed window still listed by the MDI area is skipped; the first open one bound to the
    // book answers.
    if (form != nullptr && !form->IsClosed() && form->Book().IsBoundTo(book)) return form;
  }
  return nullptr;
}

// A command that syncs a book borrows it from the window that holds it (booklending.h).
void LendBooks(handover::THandoverListener* listener, Tmainform& mainform) {
  // Both handlers share this map; a QPointer reads null once its window is destroyed, so a loan
  // ending after its window is gone does nothing.
  auto loans = std::make_shared<std::map<int, QPointer<TCimtekercs_form>>>();
  QObject::connect(listener, &handover::THandoverListener::lendRequested, &mainform,
                   [listener, loans, &mainform](int loan, const QString& path) {
                     TCimtekercs_form* holder = WindowHolding(mainform, path);
                     if (holder == nullptr) {
                       listener->AnswerLoan(loan, handover::kNotOpen);
                     } else if (!holder->LendBook()) {
                       listener->AnswerLoan(loan, handover::kRefused);
                     } else {
                       (*loans)[loan] = holder;
                       listener->AnswerLoan(loan, handover::kLent);
                     }
                   });
  QObject::connect(listener, &handover::THandoverListener::loanEnded, &mainform,
                   [loans](int loan) {
                     const auto found = loans->find(loan);
                     if (found == loans->end()) return;
                     // Copied before the erase, which invalidates the found entry.
                     const QPointer<TCimtekercs_form> holder = found->second;
                     loans->erase(found);
                     if (holder) holder->EndLoan();
                   });
}

}  // namespace

void ListenForLaterStarts(int listening, Tmainform& mainform) {
  // Any negative value, -1 included, means this start does not listen.
  if (listening < 0) return;
  auto* listener = new handover::THandoverListener(listening, &mainform);
  LendBooks(listener, mainform);
  QObject::connect(listener, &handover::THandoverListener::booksHandedOver, &mainform,
                   [&mainform](const QStringList& paths) {
                     if (mainform.isMinimized()) mainform.showNormal();
                     mainform.raise();
                     mainform.activateWindow();
                     mainform.OpenBookFiles(paths);
                   });
}

}  // namespace cimtekercs
