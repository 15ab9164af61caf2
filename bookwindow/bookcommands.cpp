/*
 * Implements the undoable book commands. TBookCommand's redo and undo run the subclass's Apply or
 * Revert on the window's document and pass the returned record index to ShowChangedRecord. A
 * command that was already carried out before being pushed sets the skip flag, so the redo that
 * the push performs does nothing. Each subclass keeps just what it needs to swap the document back
 * and forth.
 */
#include "bookwindow/bookcommands.h"

#include <utility>

#include "bookwindow/cimtekercs_form.h"
#include "phonebook/namesort.h"

namespace cimtekercs {

TBookCommand::TBookCommand(TCimtekercs_form& form, const QString& text) : form_(form) {
  setText(text);
}

void TBookCommand::redo() {
  // QUndoStack::push runs redo at once; the flag is used up on that first call, and every later
  // redo applies normally.
  if (skip_redo_) {
    skip_redo_ = false;
    return;
  }
  form_.ShowChangedRecord(Apply(form_.Book()));
}

void TBookCommand::undo() {
  form_.ShowChangedRecord(Revert(form_.Book()));
}

TStoreCommand::TStoreCommand(TCimtekercs_form& form, std::size_t index, const TAdatlap& texts,
                             std::optional<ExtrasPtr> extras)
    : TBookCommand(form, QStringLiteral("Módosítás")),
      index_(index),
      other_(texts),
      other_extras_(std::move(extras)) {}

std::optional<std::size_t> TStoreCommand::Apply(TAdatlapLista& book) {
  // The extras as they stand before the texts change: ReplaceTexts fits them to the new texts.
  ExtrasPtr extras = book.SharedExtras(index_);
  // ReplaceTexts hands back the texts it replaced, so `other_` always holds the opposite state; a
  // second Apply swaps them back, which is why Revert simply calls Apply.
  other_ = book.ReplaceTexts(index_, other_);
  // Extras are swapped only when the command was given some; otherwise ReplaceTexts alone adjusts
  // them.
  if (other_extras_) {
    book.ReplaceExtras(index_, *other_extras_);
    other_extras_ = std::move(extras);
  }
  return index_;
}

std::optional<std::size_t> TStoreCommand::Revert(TAdatlapLista& book) {
  return Apply(book);
}

TRecordOutCommand::TRecordOutCommand(TCimtekercs_form& form, const QString& text, std::size_t index,
                                     Out out)
    : TBookCommand(form, text), out_(out) {
  removed_.index = index;
}

std::optional<std::size_t> TRecordOutCommand::Apply(TAdatlapLista& book) {
  return out_ == Out::OnRedo ? TakeOut(book) : PutBack(book);
}

std::optional<std::size_t> TRecordOutCommand::Revert(TAdatlapLista& book) {
  return out_ == Out::OnRedo ? PutBack(book) : TakeOut(book);
}

std::optional<std::size_t> TRecordOutCommand::TakeOut(TAdatlapLista& book) {
  // DeleteRecord returns the record together with its index, so PutBack can reinsert it at the
  // same place and show it there.
  removed_ = book.DeleteRecord(removed_.index);
  return std::nullopt;
}

std::optional<std::size_t> TRecordOutCommand::PutBack(TAdatlapLista& book) {
  book.InsertRecord(removed_);
  return removed_.index;
}

TSortCommand::TSortCommand(TCimtekercs_form& form, std::vector<std::size_t> order)
    : TBookCommand(form, QStringLiteral("Rendezés")), order_(std::move(order)) {}

// The current record stays current through both: it is shown again where it now stands.
std::optional<std::size_t> TSortCommand::Apply(TAdatlapLista& book) {
  book.Reorder(order_);
  return std::nullopt;
}

std::optional<std::size_t> TSortCommand::Revert(TAdatlapLista& book) {
  // Undoing a sort applies the inverse permutation, which moves every record back to where it
  // stood.
  book.Reorder(InverseOrder(order_));
  return std::nullopt;
}

TImportCommand::TImportCommand(TCimtekercs_form& form, std::size_t index,
                               std::vector<TAdatlap> records)
    : TBookCommand(form, QStringLiteral("Importálás")),
      index_(index),
      records_(std::move(records)) {
  SkipFirstRedo();
}

std::optional<std::size_t> TImportCommand::Apply(TAdatlapLista& book) {
  // They go where an import puts them now: before a record begun since.
  index_ = book.ListSize() - (book.BegunRecordAwaits() ? 1 : 0);
  book.AppendCommittedRecords(records_, extras_);
  return index_;
}

std::optional<std::size_t> TImportCommand::Revert(TAdatlapLista& book) {
  // The extras are captured before removal so the next redo restores them; the first Apply runs
  // only after a Revert, because the initial redo is skipped, so `extras_` is filled by then.
  extras_.resize(records_.size());
  for (std::size_t k = 0; k < records_.size(); ++k) extras_[k] = book.SharedExtras(index_ + k);
  book.RemoveCommittedRecords(index_, records_.size());
  return std::nullopt;
}

}  // namespace cimtekercs
