/*
 * Runs one book's sync on a worker thread. On the GUI thread, Start checks the book and the
 * account, duplicates the window's locked file descriptor for the engine and holds the book's
 * writes. When the thread ends, its finished signal brings the outcome back to Finished, which
 * releases the hold, reloads the view and reports. A timer repeats Start at the account's period;
 * running_ prevents overlapping syncs, and telling_ stops a timed one from starting while a
 * message box of the runner is open.
 */
#include "syncwindow/syncrunner.h"

#include <fcntl.h>

#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <memory>

#include "bookwindow/cimtekercs_form.h"
#include "phonebook/ioerror.h"
#include "phonebook/writehold.h"
#include "syncwindow/syncreload.h"
#include "syncwindow/synctexts.h"
#include "widgets/dialogs.h"

namespace cimtekercs::syncwindow {

namespace {

// What the sync's thread hands back.
struct TOutcome {
  // Written only by the thread and read only in the handler of its finished signal.
  bool ok = false;
  // Set when the engine throws TSyncNeedsForce. text then holds the engine's reason, and a manual
  // sync asks whether to continue with force.
  bool needs_force = false;
  QString text;
  sync::TSyncCounts counts;
};

}  // namespace

TBookSyncRunner::TBookSyncRunner(TCimtekercs_form& form, StatusSink status)
    : QObject(&form), form_(form), status_(std::move(status)), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("BookSync"));
  // A tick is skipped, not queued, while a sync runs or a box is open. A modal box keeps the event
  // loop turning, so without telling_ the timer could start a sync underneath it.
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!running_ && !telling_) Start(/*timed=*/true, /*force=*/false);
  });
}

TBookSyncRunner* TBookSyncRunner::Of(TCimtekercs_form& form, StatusSink status) {
  // The runner is found by object name among the form's direct children, so each window has one. A
  // later call only replaces the status sink.
  auto* runner = form.findChild<TBookSyncRunner*>(QStringLiteral("BookSync"),
                                                  Qt::FindDirectChildrenOnly);
  if (runner == nullptr) runner = new TBookSyncRunner(form, std::move(status));
  else runner->status_ = std::move(status);
  return runner;
}

bool TBookSyncRunner::SyncNow() {
  return Start(/*timed=*/false, /*force=*/false);
}

void TBookSyncRunner::FollowAccount() {
  int minutes = 0;
  // Only an open vCard book can have a period. An unreadable account file stops the timer, just as
  // a zero period does.
  if (form_.Book().FileOpen() && form_.Book().KeepsExtras()) {
    try {
      const auto account = sync::LoadAccount(form_.Book().FileName());
      if (account) minutes = account->every_minutes;
    } catch (const TIOError&) {
    }
  }
  if (minutes > 0) {
    // every_minutes 15 gives an interval of 900000 ms.
    timer_->start(minutes * 60'000);
  } else {
    timer_->stop();
  }
}

bool TBookSyncRunner::TimedSyncActive() const {
  return timer_->isActive();
}

bool TBookSyncRunner::Start(bool timed, bool force) {
  if (running_) return false;
  TAdatlapLista& book = form_.Book();
  // A timed sync's refusal goes to the status bar, so no box appears unasked; a manual sync gets a
  // warning box.
  const auto refuse = [&](const QString& text) {
    if (timed) {
      Status(QStringLiteral("Az időzített szinkronizálás elmaradt: ") + text);
    } else {
      telling_ = true;
      TDialogs::Message(form_.window(), QMessageBox::Warning, kSyncCaption, text, QMessageBox::Ok);
      telling_ = false;
    }
    return false;
  };
  if (const auto why = WhyBookCannotSync(book)) return refuse(*why);
  if (book.Modified() || book.BegunRecordAwaits() || form_.HasUnstoredChange())
    return refuse(kSaveFirst);
  const std::string path = book.FileName();
  std::optional<sync::TSyncAccount> account;
  try {
    account = sync::LoadAccount(path);
  } catch (const TIOError& error) {
    return refuse(QString::fromUtf8(error.what()));
  }
  if (!account || account->url.empty() || account->user.empty()) return refuse(kNoAccount);
  RecordFile shared;
  try {
    // held_ keeps the window's file open. The engine gets its own close-on-exec duplicate
    // descriptor of the same open file, adopted into a separate RecordFile.
    held_ = ShareHeldLock(path);
    const int fd = ::fcntl(held_.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw TIOError::FromErrno(errno);
    shared = RecordFile::Adopt(fd);
  } catch (const TIOError& error) {
    // On any failure here the handle is closed, so a refused start leaves nothing held.
    held_.Close();
    return refuse(QString::fromUtf8(error.what()));
  }

  // Writes are held before the thread starts and released in Finished.
  HoldWrites(held_, true);
  running_ = true;
  Status(QStringLiteral("Szinkronizálás: %1 ...")
             .arg(QFileInfo(QString::fromStdString(path)).fileName()));
  emit started();
  // Shared pointers let both the thread and the finished handler reach the outcome and the file
  // after Start returns.
  auto outcome = std::make_shared<TOutcome>();
  auto file = std::make_shared<RecordFile>(std::move(shared));
  // The account is copied into the lambda. Each exception the engine throws becomes the outcome's
  // text, with the force case set apart.
  QThread* thread = QThread::create([outcome, file, path, account = *account, force] {
    sync::TSyncOptions options;
    options.force = force;
    try {
      outcome->counts = sync::SyncBook(path, account, options, std::move(*file));
      outcome->ok = true;
      outcome->text = QString::fromStdString(sync::CountsText(outcome->counts));
    } catch (const sync::TSyncNeedsForce& error) {
      outcome->needs_force = true;
      outcome->text = QString::fromStdString(error.Reason());
    } catch (const std::exception& error) {
      outcome->text = QString::fromUtf8(error.what());
    }
  });
  // The thread lives on its own: a window closed meanwhile lets the sync end, its book written.
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  // The receiver is this runner, so the handler runs on the runner's thread and goes away with the
  // runner.
  connect(thread, &QThread::finished, this, [this, outcome, timed] {
    Finished(timed, outcome->ok, outcome->needs_force, outcome->text, outcome->counts);
  });
  thread->start();
  return true;
}

void TBookSyncRunner::Finished(bool timed, bool ok, bool needs_force, const QString& text,
                               const sync::TSyncCounts&) {
  // The hold and the handle are released before ShowSyncedBook rereads the file.
  running_ = false;
  HoldWrites(held_, false);
  held_.Close();
  if (ok) {
    const QString shown = ShowSyncedBook(form_);
    Status(QStringLiteral("Szinkronizálva. ") + text + shown);
    emit finished(true, text);
    return;
  }
  Status(QStringLiteral("A szinkronizálás nem sikerült"));
  // A timed sync that needs force gets no question, only the status line. A manual one asks, and
  // if the answer is yes and the forced sync starts, that sync's own finished signal replaces this
  // one.
  if (needs_force && !timed) {
    telling_ = true;
    const auto answer = TDialogs::Message(
        form_.window(), QMessageBox::Question, kSyncCaption,
        text + QStringLiteral(".\n\nFolytatja a szinkronizálást, és törli őket?"),
        QMessageBox::Yes | QMessageBox::No);
    telling_ = false;
    if (answer == QMessageBox::Yes && Start(/*timed=*/false, /*force=*/true)) return;
  } else {
    telling_ = true;
    TDialogs::Message(form_.window(), QMessageBox::Warning, kSyncCaption, text + QLatin1Char('.'),
                      QMessageBox::Ok);
    telling_ = false;
  }
  emit finished(false, text);
}

void TBookSyncRunner::Status(const QString& text) {
  if (status_) status_(text);
}

}  // namespace cimtekercs::syncwindow
