// How a phone book reaches its file: read it, write it whole, append one record. One kind per
// file format; the document holds the one its file needs.
//
// Every kind shares the rest: the open book file (RecordFile) and its lock (booklock.h), and the
// full save's new file renamed over the old one (newfile.h). The kind is chosen by the file: the
// program and the command line install a chooser that knows every kind (a vCard book's lives with
// the vCard code); without one, every book is a .cir book.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phonebook/bookfile.h"
#include "phonebook/extras.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

class TBookStorage {
 public:
  virtual ~TBookStorage() = default;

  // Whether the file keeps what records hold beside their images.
  virtual bool KeepsExtras() const = 0;
  // Appends the file's records and their extras, in file order, as ReadAllRecords does (bookfile.h):
  // false when `progress` stopped it; TIOError for a file that cannot be read whole, after the
  // records read before the damage. What was skipped of a damaged file is added to `skipped`.
  virtual bool Read(const RecordFile& file, RecordStore& store, ExtrasColumn& extras,
                    const ReadProgress& progress, std::vector<std::string>& skipped) = 0;
  // The whole list as the file at `path`, bound as `file` (WriteWholeList's rules); a file made
  // anew takes the permission bits `new_mode` (less the umask).
  virtual void WriteWhole(RecordFile& file, const std::string& path, const RecordStore& store,
                          const ExtrasColumn& extras, mode_t new_mode) = 0;
  // The whole list as a new book at `path` (WriteNewBook's rules), with the bits `new_mode`.
  virtual void WriteNew(RecordFile& file, const std::string& path, const RecordStore& store,
                        const ExtrasColumn& extras, mode_t new_mode) = 0;
  // One record after the file's last whole one; a write that fails part-way is cut back off.
  virtual void Append(RecordFile& file, const TAdatlap& record, const TExtras* extras) = 0;
  // The extras a record takes into this kind of book when it joins the list, is changed
  // (`changed`), or the book becomes one of this kind: what the file needs of every record (an
  // identity, the time of its change). The .cir book keeps them as they are.
  virtual ExtrasPtr Stamped(const TAdatlap& record, ExtrasPtr extras, bool changed) {
    (void)record;
    (void)changed;
    return extras;
  }
  // Takes what the book's file had of its own beside the records from the storage it had before,
  // when the book is saved again as this kind (a vCard book's wrapper around its cards).
  virtual void KeepFormOf(const TBookStorage& before) { (void)before; }
};

// The .cir book: 896-byte images one after another, no extras.
class TCirStorage : public TBookStorage {
 public:
  bool KeepsExtras() const override { return false; }
  bool Read(const RecordFile& file, RecordStore& store, ExtrasColumn& extras,
            const ReadProgress& progress, std::vector<std::string>& skipped) override;
  void WriteWhole(RecordFile& file, const std::string& path, const RecordStore& store,
                  const ExtrasColumn& extras, mode_t new_mode) override;
  void WriteNew(RecordFile& file, const std::string& path, const RecordStore& store,
                const ExtrasColumn& extras, mode_t new_mode) override;
  void Append(RecordFile& file, const TAdatlap& record, const TExtras* extras) override;
};

// Picks the storage for the file at `path`: by its content when it has some, else by its name; a
// file that a save will replace (`to_replace`) by its name alone.
using TStorageChooser =
    std::function<std::unique_ptr<TBookStorage>(const std::string& path, bool to_replace)>;
void SetBookStorageChooser(TStorageChooser chooser);
std::unique_ptr<TBookStorage> StorageForFile(const std::string& path, bool to_replace = false);

}  // namespace cimtekercs
