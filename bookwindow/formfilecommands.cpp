// The phone book window's file commands: open, save, save as and close, with the caption and the
// status they show.
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>
#include <string>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "persondetails/detailspanel.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/damagedbook.h"
#include "phonebook/ioerror.h"
#include "widgets/blockprogress.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"

namespace cimtekercs {

namespace {

// Books up to this size open too fast for a progress dialog to be worth its flash.
constexpr std::size_t kQuietOpenRecords = 50000;

}  // namespace

void TCimtekercs_form::FormActivate() {
  frame_.BookActivated(this);
  // The status bar is shared: it shows the book in front, not the one before.
  frame_.SetStatusPanel(0, QString::fromStdString(book_.StatusText()));
  // A change the watch could not see (a file system that tells none) is found on coming back.
  QTimer::singleShot(0, this, [this] { CheckBookFile(); });
}

void TCimtekercs_form::FormDeactivate() {
  frame_.BookActivated(this);
}

void TCimtekercs_form::PublishStatus() {
  frame_.SetStatus(QString::fromStdString(book_.StatusText()), QString(), QString());
  UpdateListCommands();
}

void TCimtekercs_form::UpdateCaption() {
  setWindowTitle(QString::fromUtf8(book_.CaptionText()));
  UpdateBookKind();
}

void TCimtekercs_form::Open1Click() {
  book_.ClearBook();
  const auto name = TDialogs::AskOpenFileName(window());
  if (!name) {
    CloseWindow();
    return;
  }
  OpenFile(*name);
}

void TCimtekercs_form::OpenFile(const QString& name) {
  OpenNamedBook(QFile::encodeName(name).toStdString());
}

void TCimtekercs_form::OpenNamedBook(const std::string& path) {
  // One book is open in one window only.
  for (QMdiSubWindow* other : frame_.MdiArea()->subWindowList()) {
    auto* holder = qobject_cast<TCimtekercs_form*>(other->widget());
    if (holder == nullptr || holder == this || holder->IsClosed() ||
        !holder->Book().IsBoundTo(path)) {
      continue;
    }
    CloseWindow();
    if (other->isMinimized()) other->showNormal();
    frame_.MdiArea()->setActiveSubWindow(other);
    return;
  }
  // A big book shows how far its reading is. "Mégse" means the user changed their mind: the window
  // goes with what was read, and the file stays as it was.
  TBlockProgress progress(window(), QStringLiteral("Megnyitás"),
                          QStringLiteral("Beolvasott személyek: %1 / %2"), kQuietOpenRecords);
  bool damage_told = false;
  try {
    book_.OpenBookToWrite(path, kNoLockWait, std::ref(progress));
  } catch (const TBookInUse&) {
    prompts_.ShowError(booktexts::kInUse, booktexts::kInUseCaption);
    CloseWindow();
    return;
  } catch (const TIOError& error) {
    // A damaged vCard book opens as far as it reads, unbound (no save writes over it), and says
    // in words what it skipped; a .cir book's short read is reported as it always was.
    if (!book_.KeepsExtras() || error.Code() != kReadBeyondEnd) throw;
    TellOpenWarnings(true);
    damage_told = true;
    if (book_.ListSize() == 0) {
      // Nothing opened: no window stays behind.
      book_.ClearBook();
      CloseWindow();
      return;
    }
  }
  if (progress.Cancelled()) {
    book_.ClearBook();
    CloseWindow();
    return;
  }
  SetPanelsVisible(book_.ListSize() > 0);
  ShowCurrentRecord();
  PublishStatus();
  UpdateCaption();
  // What the opening left out of a book it took whole (a vCard book's torn end) is said once.
  if (!damage_told && !book_.OpenWarnings().empty()) TellOpenWarnings(false);
  WatchBookFile();
  AnnounceBookFile();
}

void TCimtekercs_form::TellOpenWarnings(bool damaged) {
  if (damaged) {
    // A damaged vCard book opens as far as it reads, unbound, and says in words what it skipped.
    TDialogs::Message(
        window(), QMessageBox::Warning, MessageText(booktexts::kDamagedBookCaption),
        MessageText(booktexts::DamagedBookText(book_.ListSize(), book_.OpenWarnings())),
        QMessageBox::Ok);
    return;
  }
  QStringList lines;
  for (const auto& line : book_.OpenWarnings()) lines << QString::fromStdString(line);
  TDialogs::Message(window(), QMessageBox::Warning, QStringLiteral("Címtekercs"),
                    lines.join(QLatin1Char('\n')), QMessageBox::Ok);
}

void TCimtekercs_form::AnnounceBookFile() {
  if (book_.FileOpen() && !book_.Modified()) {
    emit bookFileNamed(QFile::decodeName(QByteArray::fromStdString(book_.FileName())));
  }
}

void TCimtekercs_form::OpenCopy(const std::string& path, const std::string& display_name) {
  const auto shown = qScopeGuard([this] {
    SetPanelsVisible(book_.ListSize() > 0);
    ShowCurrentRecord();
    PublishStatus();
    UpdateCaption();
  });
  book_.OpenCopy(path, display_name);
}

void TCimtekercs_form::Save1Click() {
  SaveOverChangedFile([this] { SaveCommand(book_, prompts_); });
  if (!book_.Modified()) undo_stack_->setClean();
  UpdateCaption();
  WatchBookFile();
  AnnounceBookFile();
}

void TCimtekercs_form::SaveAs1Click() {
  const bool kept_extras = book_.KeepsExtras();
  SaveAsCommand(book_, prompts_);
  if (!book_.Modified()) undo_stack_->setClean();
  UpdateCaption();
  // Saved as a .cir book, the book no longer holds the details: the part shows what it holds.
  if (kept_extras && !book_.KeepsExtras()) ShowCurrentRecord();
  WatchBookFile();
  AnnounceBookFile();
}

bool TCimtekercs_form::CloseWindow() {
  if (auto* frame_window = qobject_cast<QMdiSubWindow*>(parentWidget()))
    return frame_window->close();
  return close();
}

void TCimtekercs_form::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  bool may_close = false;
  if (!LeaveShownRecord()) {
    event->ignore();
    return;
  }
  TAdatlap typed;
  const bool has_typed = book_.BegunRecordAwaits() && TypedRecord(typed);
  // Yes commits what is typed, the details and whole texts too.
  if (has_typed && book_.KeepsExtras()) {
    book_.ReplaceExtras(book_.ListSize() - 1, EnteredExtras(typed));
  }
  if (!RunCommand(window(),
                  [&] { may_close = book_.CloseBook(prompts_, has_typed ? &typed : nullptr); }) ||
      !may_close) {
    // Yes committed the typed record before a save that did not go through: it is in the list.
    if (has_typed && !book_.BegunRecordAwaits()) {
      ShowCommitted();
      frame_.ShowFelvitel(false);
      UpdateCaption();
    }
    event->ignore();
    return;
  }
  // This window still counts among the frame's windows here; -1 counts it as gone.
  frame_.UpdateCommands(-1);
  closed_ = true;
  frame_.BookClosed(this);
  event->accept();
}

}  // namespace cimtekercs
