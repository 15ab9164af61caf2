// One phone book document: its records in list order, the current record, counters, file and flags.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/bookfile.h"
#include "phonebook/bookprompts.h"
#include "phonebook/bookstorage.h"
#include "phonebook/extras.h"
#include "phonebook/fileidentity.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

class TAdatlapLista {
 public:
  TAdatlapLista();

  // The list. Indices are 0-based; a record's number (as shown and searched) is its index + 1.
  std::size_t ListSize() const { return records_.Size(); }
  const TAdatlap& Record(std::size_t index) const { return records_[index]; }
  const RecordStore& Records() const { return records_; }
  const TAdatlap* First() const { return records_.Empty() ? nullptr : &records_[0]; }
  const TAdatlap* Last() const { return records_.Empty() ? nullptr : &records_[ListSize() - 1]; }
  const TAdatlap* Current() const { return current_ ? &records_[*current_] : nullptr; }
  // What record `index` holds beside its image (none for most records, and always in a .cir
  // book). Every change of the list below carries a record's extras with it.
  const TExtras* Extras(std::size_t index) const { return extras_.Get(index); }
  ExtrasPtr SharedExtras(std::size_t index) const { return extras_.Share(index); }
  const ExtrasColumn& AllExtras() const { return extras_; }
  // Gives record `index` other extras; returns those it had. Modified becomes true, and a later
  // autosave writes the whole book, except for the begun record awaiting its commit.
  ExtrasPtr ReplaceExtras(std::size_t index, ExtrasPtr extras);
  // Whether the bound (or last opened) file's kind keeps extras: a vCard book does.
  bool KeepsExtras() const { return storage_->KeepsExtras(); }
  // What the last opening skipped of a damaged file, one line each.
  const std::vector<std::string>& OpenWarnings() const { return open_warnings_; }
  std::optional<std::size_t> CurrentIndex() const { return current_; }

  std::int32_t Count() const { return count_; }
  std::int32_t Position() const { return position_; }
  bool FileOpen() const { return file_.IsOpen(); }
  const std::string& FileName() const { return file_name_; }
  const std::string& DisplayName() const { return display_name_; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool AutoSave() const { return auto_save_; }
  void SetAutoSave(bool auto_save) { auto_save_ = auto_save; }

  // "Count:Position", e.g. "12:3".
  std::string StatusText() const;
  // "Címtekercs - " and the display name.
  std::string CaptionText() const;

  // A record begun (ujelem) and not yet committed stands at the end of the list.
  bool HasBegunRecord() const { return records_.Size() > static_cast<std::size_t>(count_); }

  void BeginRecord();
  // Stores `entered` (all but its link words) into the begun record and counts it. `after_count`
  // runs between the counting and the autosave decision, which may ask its question. Returns false,
  // changing nothing, when no begun record awaits its commit. An autosave append that fails leaves
  // the book Modified (the list holds what the file lacks) and lets its TIOError through.
  bool CommitRecord(const TAdatlap& entered, TBookPrompts& prompts,
                    const std::function<void()>& after_count = {});

  // Puts record order[i] at place i; `order` must be a permutation of the list's indices
  // (std::invalid_argument otherwise). The current record stays current, and Position moves with
  // it by as many places as the record did. Count and the file do not change; Modified becomes
  // true, and the change is saved as the operations below are (SaveAfterChange).
  void Reorder(const std::vector<std::size_t>& order);

  void MoveFirst();
  void MovePrevious();
  void MoveNext();
  void MoveLast();
  void UgrasAdottSzamura(std::int32_t n);

  // Reads the file into the (cleared) document and binds it, to read: no lock is taken or waited
  // for. On a TIOError the document keeps the whole records read before it, unbound, and the error
  // is rethrown; a book that does not fit in memory (kOutOfMemory) leaves it empty. `progress`
  // (bookfile.h) is told how far the reading is between blocks; when it stops the reading, the
  // document keeps the records read so far unbound, as after a damaged end, and false is returned.
  bool OpenBook(const std::string& file_name, const ReadProgress& progress = {});
  // OpenBook for a writer: the book is locked first (booklock.h), waiting up to `wait` for another
  // writer; TBookInUse when it did not come free. The lock is held while the book is bound.
  bool OpenBookToWrite(const std::string& file_name, std::chrono::milliseconds wait,
                       const ReadProgress& progress = {});
  // Reads the file into the (cleared) document without binding it, to look at: named
  // `display_name`, nothing locked, not Modified; a save asks for a file as for a new book. An empty
  // file is an empty book. On a TIOError the whole records read before it stay, as in OpenBook.
  void OpenCopy(const std::string& file_name, const std::string& display_name);
  // The permission bits a file made from this book takes (a save under a new name, an export): those
  // of the file it was read from, so that a private book's copies are private; 0666 (less the
  // umask) for a book that never had a file.
  mode_t CopyMode() const { return copy_mode_; }
  // Whether the bound file is the one at `path` now.
  bool IsBoundTo(const std::string& path) const { return file_.IsOpen() && file_.IsFileAt(path); }
  // Binds a file if none is bound, then writes every record. Returns true only when the records
  // reached the file; false when the user cancelled or the file could not be created or is another
  // writer's. A chosen file that exists, other than the bound one, is replaced only when the user
  // says so; otherwise the save dialog asks again. A chosen file of a kind that keeps no extras
  // (.cir), for a book holding some, is asked about first, naming what it would leave out: Yes
  // saves a vCard book of the same name with ".vcf" instead, No saves the .cir book and the book
  // lets its extras go once they are written, Cancel saves nothing.
  bool SaveBook(TBookPrompts& prompts);
  // Binds a newly chosen file, then writes every record. Returns as SaveBook.
  bool SaveBookAs(TBookPrompts& prompts);
  // Writes every record as a new book at `path` and binds it (WriteNewBook): TIOError with code
  // EEXIST, nothing bound, when a file is there.
  void CreateBook(const std::string& path);
  // Whether another program changed or replaced the bound file since this document read it or
  // last wrote it (a missing file is no change: a save makes it again). While it has, every write
  // of the book (a save, an autosave append) throws TBookChangedOnDisk and writes nothing.
  bool FileChangedOnDisk() const;
  // The user chose to keep this document over the file as it is now: the next save writes over it
  // (the replaced file is kept as a version, as every full save's is).
  void AcceptFileOnDisk();
  // Reads the bound file again, as it is now, holding its lock as OpenBookToWrite does (waiting up
  // to `wait` for another writer); autosave stays as it was. What the document held unsaved is
  // gone: keep it first (WriteCopy). The lock is taken before anything is let go: TBookInUse leaves
  // the document as it was. Other errors throw as OpenBookToWrite's do.
  bool ReloadBook(const ReadProgress& progress = {},
                  std::chrono::milliseconds wait = std::chrono::milliseconds{0});
  // Lets the book's lock go for another writer, the file still bound (a window lending its book
  // to a command that syncs it); a write takes it again first, or fails as TBookInUse.
  void LendLock() { file_.Unlock(); }
  // Takes the lock again after a loan, waiting up to `wait`: false when another writer holds it,
  // or the bound file is no longer the book (ReloadBook then).
  bool RetakeLock(std::chrono::milliseconds wait);
  bool HoldsLock() const { return file_.IsOpen() && file_.Locked(); }
  // Writes every record as a new file at `path`, binding nothing and changing nothing (a copy of
  // the document, as a version of its book). TIOError with code EEXIST when a file is there.
  void WriteCopy(const std::string& path) const;

  // Asks about unsaved changes, then clears. Returns whether the window may close. `typed`, the
  // texts typed into a begun record, counts as unsaved work: Yes commits it before the save.
  bool CloseBook(TBookPrompts& prompts, const TAdatlap* typed = nullptr);
  void ClearBook();
  // Adds `records` (all but their link words) at the end as committed records, as an import does,
  // with their extras when given; the book is modified. A begun record stays the last one, for its
  // commit; a book that was empty shows the first record. Records that do not fit in memory:
  // TIOError(kOutOfMemory), no change.
  void AppendCommittedRecords(const std::vector<TAdatlap>& records,
                              const std::vector<ExtrasPtr>& extras = {});
  // Its inverse: the `n` committed records from `index` on leave the list (a begun record behind
  // them stays the last one and awaits its commit) and Count drops by `n`. The current record keeps
  // its place when it stays; one that left gives way to the record that took its number (the one
  // before it when none did); an emptied list has no current record. Modified becomes true.
  void RemoveCommittedRecords(std::size_t index, std::size_t n);
  // Records from `from_index` to the end of the list, itself included.
  std::int32_t CountRecords(std::size_t from_index) const;

  // Correcting a kept book. Every change has an exact inverse, and all of them keep the list's link
  // words right:
  // - ReplaceTexts(i, texts): record i takes every byte of `texts` but the link words and keeps its
  //   number; Count, Position and Current stay. Returns the bytes it had: ReplaceTexts(i, returned)
  //   undoes it. Modified becomes true.
  // - DeleteRecord(i): record i leaves the list and the records after it move up one number. The
  //   record that took its number becomes current (the one before it when it was the last), and
  //   Position is its number; deleting the only record leaves the state of an empty document (no
  //   current record, Count and Position 0) with the bound file kept. Count drops by one, except for
  //   records it never counted: the begun record awaiting its commit (deleting it abandons it, and
  //   Modified stays as it was, as beginning it left it) and an all-blank record left behind by an
  //   earlier begin while the list holds such uncounted records. Otherwise Modified becomes true.
  // - AbandonBegunRecord(): deletes the begun record awaiting its commit, if one awaits.
  // - InsertRecord(removed): puts a deleted record back at its number, counted as it was; the records
  //   from there on move down one number. It becomes current, Position its number; a record that was
  //   the begun one awaits its commit again. InsertRecord(DeleteRecord(i)) gives back the list, Count,
  //   Modified's reason and, when record i was current with Position i + 1, Current and Position.
  //   Modified becomes true, except for the begun record.
  // None of them writes the file; SaveAfterChange does, for autosave.
  struct TRemovedRecord {
    std::size_t index = 0;
    TAdatlap texts{};
    bool counted = true;
    bool begun = false;
    ExtrasPtr extras = nullptr;
  };
  TAdatlap ReplaceTexts(std::size_t index, const TAdatlap& texts);
  TRemovedRecord DeleteRecord(std::size_t index);
  std::optional<TRemovedRecord> AbandonBegunRecord();
  void InsertRecord(const TRemovedRecord& removed);
  // The begun record that awaits its commit, if there is one: always the last of the list.
  bool BegunRecordAwaits() const { return begun_awaiting_; }
  bool IsBegunRecord(std::size_t index) const {
    return begun_awaiting_ && index + 1 == ListSize();
  }
  // After a change by the operations above: an append cannot express it, so with AutoSave on and a
  // file bound the whole list is saved at once and Modified is cleared. Returns whether it saved;
  // a TIOError leaves Modified true. Without autosave or a bound file nothing is written.
  bool SaveAfterChange();

  // Changes whenever records change their numbers or texts by the operations above or by clearing,
  // never to a value another document had: rows that name records by number are stale once it
  // moved. A commit (the record goes at the end) leaves it.
  std::uint64_t Revision() const { return revision_; }

  // Runs after every ClearBook, so holders of references into the records can let go of them.
  void SetClearedHandler(std::function<void()> handler) { cleared_handler_ = std::move(handler); }

 private:
  void StartOpening(const std::string& file_name);
  // The storage for a file about to be bound: by its content, or for one a save replaces (or
  // makes) by its name.
  void ChooseStorage(const std::string& path, bool to_replace);
  // Record `index` takes `extras` as its kind of book wants them (TBookStorage::Stamped).
  void Stamp(std::size_t index, ExtrasPtr extras, bool changed);
  // Every record, once the book has become a kind that keeps extras.
  void StampAll();
  bool ReadBoundFile(RecordFile file, const ReadProgress& progress);
  // What a reading that ended early leaves: the records read, unbound, the first one shown.
  void KeepReadRecordsUnbound();
  void StoreBegunRecord(const TAdatlap& entered);
  std::optional<std::string> AskTargetName(TBookPrompts& prompts) const;
  bool BindNewFile(const std::string& path, TBookPrompts& prompts);
  // A write goes only to a file this document holds the lock of.
  void HoldLock();
  void WriteList();
  void LeaveOutUnkeptExtras();
  // Before a write: TBookChangedOnDisk when the file is not the one read or last written.
  void CheckFileUnchanged() const;
  // After a read or a write: the file as it is now is the one this document holds.
  void NoteFileIdentity();

  RecordStore records_;
  ExtrasColumn extras_;
  // How the file is read and written: chosen by the file (bookstorage.h).
  std::unique_ptr<TBookStorage> storage_;
  std::vector<std::string> open_warnings_;
  std::optional<std::size_t> current_;
  std::int32_t count_ = 0;
  std::int32_t position_ = 0;
  RecordFile file_;
  std::string file_name_;
  std::string display_name_;
  mode_t copy_mode_ = 0666;
  bool modified_ = false;
  bool auto_save_ = false;
  bool begun_awaiting_ = false;
  std::uint64_t revision_ = 0;
  // The file holds records changed or deleted since it was last written whole: an autosave commit
  // then writes the whole list, not just the new record.
  bool changed_since_whole_write_ = false;
  // The bound file as this document read or last wrote it; none for a file chosen to be replaced.
  std::optional<TFileIdentity> file_identity_;
  std::function<void()> cleared_handler_;
};

// The window's Save command: saves only a modified book, and clears Modified only when the records
// reached the file.
void SaveCommand(TAdatlapLista& book, TBookPrompts& prompts);
// The window's Save As command, with the same rule for Modified.
void SaveAsCommand(TAdatlapLista& book, TBookPrompts& prompts);

}  // namespace cimtekercs
