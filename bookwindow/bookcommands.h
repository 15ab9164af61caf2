// The phone book window's undoable changes: undo-stack commands over the document's corrections.
#pragma once

#include <QUndoCommand>
#include <cstddef>
#include <optional>
#include <vector>

#include "phonebook/adatlaplista.h"

namespace cimtekercs {

class TCimtekercs_form;

// One change of a phone book window's document that Edit ▸ Visszavonás / Újra undoes and redoes.
// Apply and Revert change the document and nothing else; each returns the index of the record to
// show afterwards (none: the document's current record). The window shows it, publishes the status
// and, under autosave, saves the book. A new kind of change (a new order of the whole list, say)
// derives from this class and goes to TCimtekercs_form::PushChange:
//
//   class TSortCommand : public TBookCommand {
//    public:
//     explicit TSortCommand(TCimtekercs_form& form) : TBookCommand(form, "Rendezés") {}
//    protected:
//     std::optional<std::size_t> Apply(TAdatlapLista& book) override;   // new order
//     std::optional<std::size_t> Revert(TAdatlapLista& book) override;  // the order before
//   };
//   if (form.LeaveShownRecord()) form.PushChange(new TSortCommand(form));
class TBookCommand : public QUndoCommand {
 public:
  TBookCommand(TCimtekercs_form& form, const QString& text);
  void redo() final;
  void undo() final;

 protected:
  virtual std::optional<std::size_t> Apply(TAdatlapLista& book) = 0;
  virtual std::optional<std::size_t> Revert(TAdatlapLista& book) = 0;
  // For a change already made when it is pushed (a commit): the push does not apply it again.
  void SkipFirstRedo() { skip_redo_ = true; }

 private:
  TCimtekercs_form& form_;
  bool skip_redo_ = false;
};

// Stores corrected texts into a record ("Módosítás"), and in a book that keeps them its extras.
class TStoreCommand : public TBookCommand {
 public:
  TStoreCommand(TCimtekercs_form& form, std::size_t index, const TAdatlap& texts,
                std::optional<ExtrasPtr> extras = std::nullopt);

 protected:
  std::optional<std::size_t> Apply(TAdatlapLista& book) override;
  std::optional<std::size_t> Revert(TAdatlapLista& book) override;

 private:
  std::size_t index_;
  TAdatlap other_;                         // the texts the record does not hold at the moment
  std::optional<ExtrasPtr> other_extras_;  // and its extras
};

// A record that leaves the list and comes back: a deletion ("Adatlap törlése") takes it out when
// done, a commit ("Felvétel"), pushed once made, when undone.
class TRecordOutCommand : public TBookCommand {
 public:
  enum class Out { OnRedo, OnUndo };
  TRecordOutCommand(TCimtekercs_form& form, const QString& text, std::size_t index, Out out);

 protected:
  std::optional<std::size_t> Apply(TAdatlapLista& book) override;
  std::optional<std::size_t> Revert(TAdatlapLista& book) override;

 private:
  std::optional<std::size_t> TakeOut(TAdatlapLista& book);
  std::optional<std::size_t> PutBack(TAdatlapLista& book);

  Out out_;
  TAdatlapLista::TRemovedRecord removed_;
};

class TDeleteCommand : public TRecordOutCommand {
 public:
  TDeleteCommand(TCimtekercs_form& form, std::size_t index)
      : TRecordOutCommand(form, QStringLiteral("Adatlap törlése"), index, Out::OnRedo) {}
};

class TCommitCommand : public TRecordOutCommand {
 public:
  TCommitCommand(TCimtekercs_form& form, std::size_t index)
      : TRecordOutCommand(form, QStringLiteral("Felvétel"), index, Out::OnUndo) {
    SkipFirstRedo();
  }
};

// Reorders the whole list ("Rendezés név szerint"); undoing it puts every record back in its place.
class TSortCommand : public TBookCommand {
 public:
  // `order` as TAdatlapLista::Reorder takes it.
  TSortCommand(TCimtekercs_form& form, std::vector<std::size_t> order);

 protected:
  std::optional<std::size_t> Apply(TAdatlapLista& book) override;
  std::optional<std::size_t> Revert(TAdatlapLista& book) override;

 private:
  std::vector<std::size_t> order_;
};

// Records imported from a contact file ("Importálás"), pushed once they were added at the end of
// the list: undoing it takes them all out again, one step.
class TImportCommand : public TBookCommand {
 public:
  TImportCommand(TCimtekercs_form& form, std::size_t index, std::vector<TAdatlap> records);

 protected:
  std::optional<std::size_t> Apply(TAdatlapLista& book) override;
  std::optional<std::size_t> Revert(TAdatlapLista& book) override;

 private:
  std::size_t index_;  // where the first of them stands
  std::vector<TAdatlap> records_;
  std::vector<ExtrasPtr> extras_;  // theirs, as they left the list on undo
};

}  // namespace cimtekercs
