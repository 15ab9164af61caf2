// The phone book window's edit commands: new record, commit, change, delete, undo, redo and sort,
// each an undoable step.
#include <QLineEdit>
#include <QScopeGuard>
#include <QUndoStack>
#include <optional>
#include <utility>
#include <vector>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "persondetails/detailspanel.h"
#include "persondetails/personentry.h"
#include "phonebook/ioerror.h"
#include "phonebook/namesort.h"
#include "phonebook/recordedit.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/formcontrols.h"

namespace cimtekercs {

void TCimtekercs_form::ujelem1Click() {
  if (!LeaveShownRecord()) return;
  begun_typed_.reset();
  book_.BeginRecord();
  ShowRecord(TAdatlap::Zeroed());
  SetPanelsVisible(true);
  frame_.ShowFelvitel(true);
  // The page the user chose stays: the details of the new person, or its name.
  if (details_shown_) {
    Panel4->FocusFirst();
  } else {
    vnev->setFocus();
  }
  PublishStatus();
}

void TCimtekercs_form::ShowCommitted() {
  SetPanelsVisible(false);
  ShowRecord(TAdatlap::Zeroed());
  PublishStatus();
}

bool TCimtekercs_form::felvitelClick() {
  TAdatlap entered;
  FieldsToRecord(entered);
  if (book_.BegunRecordAwaits() && book_.KeepsExtras()) {
    if (!BirthdayAccepted()) return false;
    // The begun record awaits at the end; it takes its extras before the commit writes it.
    book_.ReplaceExtras(book_.ListSize() - 1, EnteredExtras(entered));
  }
  // Asked once per record: after going to the other record, the user knows.
  if (partner_check_ && book_.BegunRecordAwaits() && !begun_typed_) {
    if (const auto other = partner_check_(entered, std::nullopt)) {
      begun_typed_ = entered;
      ShowChangedRecord(*other);
      return false;
    }
  }
  begun_typed_.reset();
  bool counted = false;
  // Once counted, the record is committed even when its autosave fails: the button goes, the step
  // can be undone, and the caption names at once a file that the autosave's first save bound.
  const auto after = qScopeGuard([&] {
    if (counted) {
      frame_.ShowFelvitel(false);
      undo_stack_->push(new TCommitCommand(*this, book_.ListSize() - 1));
      if (!book_.Modified()) undo_stack_->setClean();
    }
    UpdateCaption();
  });
  // The panels go and the new count shows before an autosave question can come up.
  try {
    book_.CommitRecord(entered, prompts_, [&] {
      counted = true;
      ShowCommitted();
    });
  } catch (const TBookChangedOnDisk&) {
    if (!counted) throw;
    // The autosave's append was refused: the whole book is asked about as a change's save is.
    SaveOverChangedFile([this] { book_.SaveAfterChange(); });
  }
  return true;
}

bool TCimtekercs_form::HasUnstoredChange() const {
  if (!shown_index_ || shown_index_ != book_.CurrentIndex() || *shown_index_ >= book_.ListSize() ||
      book_.IsBegunRecord(*shown_index_)) {
    return false;
  }
  return TextsDiffer(FieldsNow(), shown_fields_) ||
         (book_.KeepsExtras() &&
          (FieldTextsNow() != shown_texts_ || Panel4->Details() != shown_details_));
}

bool TCimtekercs_form::LeaveShownRecord() {
  if (!HasUnstoredChange()) return true;
  switch (prompts_.AskYesNoCancel(kLeaveQuestion.toStdString(), "Kérdés")) {
    case TAnswer::Cancel:
      return false;
    case TAnswer::Yes:
      if (!StoreShownChange()) return false;
      break;
    case TAnswer::No:
      shown_index_.reset();
      ShowCurrentRecord();
      break;
  }
  return true;
}

void TCimtekercs_form::PushChange(TBookCommand* change) {
  undo_stack_->push(change);
  SaveChange();
}

void TCimtekercs_form::SaveChange() {
  if (book_.Modified()) {
    RunCommand(window(), [this] { SaveOverChangedFile([this] { book_.SaveAfterChange(); }); });
  }
  if (!book_.Modified()) undo_stack_->setClean();
}

void TCimtekercs_form::ShowChangedRecord(std::optional<std::size_t> index) {
  if (index) book_.UgrasAdottSzamura(static_cast<std::int32_t>(*index + 1));
  SetPanelsVisible(true);
  shown_index_.reset();
  if (book_.Current()) {
    ShowCurrentRecord();
  } else {
    ShowRecord(TAdatlap::Zeroed());
  }
  if (!book_.BegunRecordAwaits()) frame_.ShowFelvitel(false);
  PublishStatus();
}

void TCimtekercs_form::AddImportedRecords(std::vector<TAdatlap> records,
                                          const ImportedBookSaver& save,
                                          const std::vector<ExtrasPtr>& extras) {
  if (records.empty()) return;
  const bool was_empty = book_.ListSize() == 0;
  const std::size_t index = book_.ListSize() - (book_.BegunRecordAwaits() ? 1 : 0);
  book_.AppendCommittedRecords(records, extras);
  undo_stack_->push(new TImportCommand(*this, index, std::move(records)));
  if (was_empty) {
    SetPanelsVisible(true);
    ShowCurrentRecord();
  }
  PublishStatus();
  const auto after = qScopeGuard([this] {
    if (!book_.Modified()) undo_stack_->setClean();
    UpdateCaption();
  });
  if (save) save(book_, prompts_);
}

void TCimtekercs_form::ModositasClick() {
  StoreShownChange();
}

bool TCimtekercs_form::StoreShownChange() {
  if (!HasUnstoredChange()) return true;
  if (book_.KeepsExtras() && !BirthdayAccepted()) return false;
  const std::size_t index = *shown_index_;
  const TAdatlap corrected = CorrectedRecord(book_.Record(index), shown_fields_, FieldsNow());
  std::optional<ExtrasPtr> extras;
  if (book_.KeepsExtras()) {
    extras = std::make_shared<const TExtras>(ChangedExtras(book_.Extras(index), corrected,
                                                           shown_texts_, FieldTextsNow(),
                                                           shown_details_, Panel4->Details()));
  }
  const auto other = partner_check_ ? partner_check_(corrected, index) : std::nullopt;
  PushChange(new TStoreCommand(*this, index, corrected, std::move(extras)));
  if (other) ShowChangedRecord(*other);
  return true;
}

void TCimtekercs_form::TorlesClick() {
  const auto index = book_.CurrentIndex();
  if (!index || *index >= book_.ListSize()) return;
  if (book_.IsBegunRecord(*index)) {
    // A record not yet committed goes without a question, and cannot come back.
    book_.AbandonBegunRecord();
    ShowChangedRecord(std::nullopt);
    return;
  }
  const TAdatlap& record = book_.Record(*index);
  QString name = ShownText(record.vnev.View());
  if (!record.knev.Empty()) name += QLatin1Char(' ') + ShownText(record.knev.View());
  name = name.trimmed();
  const QString question =
      name.isEmpty() ? QStringLiteral("Biztosan törli a(z) %1. adatlapot?").arg(*index + 1)
                     : QStringLiteral("Biztosan törli: %1?").arg(name);
  if (prompts_.AskYesNo(question.toStdString(), "Kérdés") != TAnswer::Yes) return;
  PushChange(new TDeleteCommand(*this, *index));
}

void TCimtekercs_form::VisszavonasClick() {
  // Typing not yet stored is the newest change: it goes first.
  if (HasUnstoredChange()) {
    shown_index_.reset();
    ShowCurrentRecord();
    return;
  }
  if (!undo_stack_->canUndo()) return;
  undo_stack_->undo();
  SaveChange();
}

void TCimtekercs_form::UjraClick() {
  if (HasUnstoredChange() || !undo_stack_->canRedo()) return;
  undo_stack_->redo();
  SaveChange();
}

void TCimtekercs_form::RendezesClick() {
  if (!LeaveShownRecord()) return;
  // A begun record stays at the end, awaiting its commit, and what is typed into it stays too.
  const auto current = book_.CurrentIndex();
  TAdatlap typed;
  const bool typing = current && book_.IsBegunRecord(*current) && TypedRecord(typed);
  if (typing && book_.KeepsExtras()) {
    book_.ReplaceExtras(book_.ListSize() - 1, EnteredExtras(typed));
  }
  RunCommand(window(), [this] {
    std::vector<std::size_t> order = NameOrder(book_);
    // A book already in order gets no step to undo.
    if (!IsIdentityOrder(order)) PushChange(new TSortCommand(*this, std::move(order)));
  });
  if (typing) ShowPerson(typed, book_.Extras(book_.ListSize() - 1));
}

}  // namespace cimtekercs
