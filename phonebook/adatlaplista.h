// One phone book document: its records in list order, the current record, counters, file and flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "phonebook/adatlap.h"
#include "phonebook/bookprompts.h"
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

  void BeginRecord();
  // Stores `entered` (all but its link words) into the begun record and counts it. `after_count`
  // runs between the counting and the autosave decision, which may ask its question. Returns false,
  // changing nothing, when no begun record awaits its commit.
  bool CommitRecord(const TAdatlap& entered, TBookPrompts& prompts,
                    const std::function<void()>& after_count = {});

  void MoveFirst();
  void MovePrevious();
  void MoveNext();
  void MoveLast();
  void UgrasAdottSzamura(std::int32_t n);

  // Reads the file into the (cleared) document and binds it. On a TIOError the document keeps the
  // whole records read before it, unbound, and the error is rethrown.
  void OpenBook(const std::string& file_name);
  // Binds a file if none is bound, then writes every record. Returns true only when the records
  // reached the file; false when the user cancelled or the file could not be created.
  bool SaveBook(TBookPrompts& prompts);
  // Binds a newly chosen file, then writes every record. Returns as SaveBook.
  bool SaveBookAs(TBookPrompts& prompts);
  // Asks about unsaved changes, then clears. Returns whether the window may close.
  bool CloseBook(TBookPrompts& prompts);
  void ClearBook();
  // Records from `from_index` to the end of the list, itself included.
  std::int32_t CountRecords(std::size_t from_index) const;

  // Runs after every ClearBook, so holders of references into the records can let go of them.
  void SetClearedHandler(std::function<void()> handler) { cleared_handler_ = std::move(handler); }

 private:
  bool HasBegunRecord() const { return records_.Size() > static_cast<std::size_t>(count_); }
  bool BindNewFile(const std::string& path, TBookPrompts& prompts);
  void WriteList();

  RecordStore records_;
  std::optional<std::size_t> current_;
  std::int32_t count_ = 0;
  std::int32_t position_ = 0;
  RecordFile file_;
  std::string file_name_;
  std::string display_name_;
  bool modified_ = false;
  bool auto_save_ = false;
  std::function<void()> cleared_handler_;
};

// The window's Save command: saves only a modified book, and clears Modified only when the records
// reached the file.
void SaveCommand(TAdatlapLista& book, TBookPrompts& prompts);
// The window's Save As command, with the same rule for Modified.
void SaveAsCommand(TAdatlapLista& book, TBookPrompts& prompts);

}  // namespace cimtekercs
