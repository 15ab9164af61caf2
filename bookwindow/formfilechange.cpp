// The phone book window and its book's file changed by another program (a sync, an editor, a
// restore): it reads the file again, or asks first when it holds changes of its own; a save never
// writes over such a file without asking. A command that syncs the book borrows its lock.
#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bookwindow/bookfilewatch.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "persondetails/detailspanel.h"
#include "persondetails/personentry.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordedit.h"
#include "versions/keepversion.h"
#include "widgets/errorreport.h"

namespace cimtekercs {

namespace {

constexpr const char* kChangedCaption = "A címtekercs megváltozott";
// Another writer that holds the book is waited for this long, then the reading is tried later.
constexpr std::chrono::milliseconds kReloadLockWait{1000};
constexpr int kRetryMs = 1000;

// The UID of record `index` of a vCard book; empty for none.
std::string UidOf(const TAdatlapLista& book, std::size_t index) {
  if (!book.KeepsExtras() || index >= book.ListSize()) return {};
  const TExtras* extras = book.Extras(index);
  if (extras == nullptr) return {};
  return extras->Value("UID").value_or(std::string());
}

}  // namespace

void TCimtekercs_form::WatchBookFile() {
  if (file_watch_ == nullptr) {
    file_watch_ = new TBookFileWatch(this);
    connect(file_watch_, &TBookFileWatch::touched, this, [this] { CheckBookFile(); });
  }
  file_watch_->Watch(book_.FileOpen()
                         ? QFile::decodeName(QByteArray::fromStdString(book_.FileName()))
                         : QString());
}

bool TCimtekercs_form::HasUnsavedWork() const {
  TAdatlap typed;
  return book_.Modified() || HasUnstoredChange() ||
         (book_.BegunRecordAwaits() && TypedRecord(typed));
}

void TCimtekercs_form::CheckBookFile() {
  if (closed_ || checking_file_ || lent_ || !book_.FileOpen() || !book_.FileChangedOnDisk()) return;
  const auto now = FileIdentityAt(book_.FileName());
  // The user kept the window's own over this very file: asked again only when it changes again.
  if (declined_ && now == declined_) return;
  // A dialog open (this window's or another's) answers first.
  if (QApplication::activeModalWidget() != nullptr) {
    QTimer::singleShot(kRetryMs, this, [this] { CheckBookFile(); });
    return;
  }
  checking_file_ = true;
  const auto done = qScopeGuard([this] { checking_file_ = false; });
  if (!HasUnsavedWork()) {
    RunCommand(window(), [this] { ReloadFromFile(); });
    return;
  }
  if (prompts_.AskYesNo(kChangedQuestion.toStdString(), kChangedCaption) == TAnswer::Yes) {
    if (!KeepOwnChangesAsVersion()) return;
    RunCommand(window(), [this] {
      if (ReloadFromFile()) frame_.SetStatusPanel(1, kReloadedKeptStatus);
    });
    return;
  }
  declined_ = now;
  frame_.SetStatusPanel(1, kKeptOwnStatus);
}

bool TCimtekercs_form::KeepOwnChangesAsVersion() {
  // What the fields hold beside the list goes into the copy too: the list is read again after it.
  TAdatlap typed;
  if (HasUnstoredChange()) {
    const std::size_t index = *shown_index_;
    const TAdatlap corrected = CorrectedRecord(book_.Record(index), shown_fields_, FieldsNow());
    TExtras extras = ChangedExtras(book_.Extras(index), corrected, shown_texts_, FieldTextsNow(),
                                   shown_details_, Panel4->Details());
    book_.ReplaceTexts(index, corrected);
    if (book_.KeepsExtras()) book_.ReplaceExtras(index, std::make_shared<const TExtras>(extras));
  } else if (book_.BegunRecordAwaits() && TypedRecord(typed)) {
    const std::size_t index = book_.ListSize() - 1;
    ExtrasPtr extras = book_.KeepsExtras() ? EnteredExtras(typed) : nullptr;
    book_.ReplaceTexts(index, typed);
    if (extras) book_.ReplaceExtras(index, extras);
  }
  return RunCommand(window(), [this] {
    versions::KeepAsVersion(book_.FileName(),
                            [this](const std::string& path) { book_.WriteCopy(path); });
  });
}

bool TCimtekercs_form::ReloadFromFile() {
  if (!book_.FileOpen()) return false;
  const std::optional<std::size_t> current = book_.CurrentIndex();
  const std::string uid = current ? UidOf(book_, *current) : std::string();
  const std::int32_t position = book_.Position();
  bool damaged = false;
  try {
    book_.ReloadBook({}, kReloadLockWait);
  } catch (const TBookInUse&) {
    // Another writer is at it: its write is noticed once more, and the reading tried again then.
    frame_.SetStatusPanel(1, kReloadWaitsStatus);
    QTimer::singleShot(kRetryMs, this, [this] { CheckBookFile(); });
    return false;
  } catch (const TIOError& error) {
    if (!book_.KeepsExtras() || error.Code() != kReadBeyondEnd) {
      ShowReadBook();
      WatchBookFile();
      throw;
    }
    damaged = true;
  }
  lent_ = false;
  declined_.reset();
  // The same person: by UID in a vCard book, else at the same number (the last, if fewer remain).
  std::int32_t shown = std::min(position, book_.Count());
  if (!uid.empty()) {
    for (std::size_t i = 0; i < book_.ListSize(); ++i) {
      if (UidOf(book_, i) == uid) {
        shown = static_cast<std::int32_t>(i + 1);
        break;
      }
    }
  }
  if (shown > 0) book_.UgrasAdottSzamura(shown);
  ShowReadBook();
  WatchBookFile();
  if (damaged || !book_.OpenWarnings().empty()) {
    TellOpenWarnings(damaged);
    if (damaged && book_.ListSize() == 0) {
      CloseWindow();
      return false;
    }
  }
  frame_.SetStatusPanel(1, kReloadedStatus);
  emit bookReloaded();
  return !damaged;
}

void TCimtekercs_form::ShowReadBook() {
  begun_typed_.reset();
  shown_index_.reset();
  SetPanelsVisible(book_.ListSize() > 0);
  if (book_.Current()) {
    ShowCurrentRecord();
  } else {
    ShowRecord(TAdatlap::Zeroed());
  }
  frame_.ShowFelvitel(false);
  PublishStatus();
  UpdateCaption();
}

void TCimtekercs_form::SaveOverChangedFile(const std::function<void()>& save) {
  try {
    save();
    return;
  } catch (const TBookChangedOnDisk&) {
  }
  checking_file_ = true;
  const auto done = qScopeGuard([this] { checking_file_ = false; });
  switch (prompts_.AskYesNoCancel(kOverwriteQuestion.toStdString(), kChangedCaption)) {
    case TAnswer::Yes:
      // The other program's file is kept as a previous version, as every full save keeps one.
      book_.AcceptFileOnDisk();
      declined_.reset();
      save();
      break;
    case TAnswer::No:
      SaveAsCommand(book_, prompts_);
      break;
    case TAnswer::Cancel:
      break;
  }
}

bool TCimtekercs_form::LendBook() {
  if (closed_ || !book_.FileOpen() || HasUnsavedWork()) return false;
  book_.LendLock();
  lent_ = true;
  declined_.reset();
  frame_.SetStatusPanel(1, kLentStatus);
  return true;
}

void TCimtekercs_form::EndLoan() {
  if (!lent_) return;
  lent_ = false;
  if (book_.FileChangedOnDisk()) {
    CheckBookFile();
    return;
  }
  // Nothing changed: the book is this window's again. A writer that came between keeps it until a
  // write of the window takes it back.
  book_.RetakeLock(kReloadLockWait);
  frame_.SetStatusPanel(1, QString());
}

}  // namespace cimtekercs
