// Changing a few records of a book without loading it: the file streams into its replacement
// block by block, so memory stays the same however big the book is.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

struct TRecordChanges {
  // Records (0-based, numbered as the book is now) that take these texts; their link words are
  // not looked at.
  std::map<std::size_t, TAdatlap> replaced;
  // Records left out.
  std::set<std::size_t> deleted;
};

// Replaces the book at `path`, open and locked as `file`, by itself with `changes` made, through
// ReplaceBook: the same bytes as a loaded book saved whole after the same ReplaceTexts and
// DeleteRecord calls, link words included. `file` is then bound to the new book, still locked.
// A book that is not whole is refused before anything is written (WholeRecords), and so is a
// change of a record it does not hold (TIOError(kReadBeyondEnd)). Throws TIOError.
void RewriteBook(RecordFile& file, const std::string& path, const TRecordChanges& changes);

// Replaces the book at `path`, open and locked as `file`, by `records` in `order` (record order[i]
// at place i, a permutation), linked afresh: the bytes a loaded book saves after Reorder(order).
// Through ReplaceBook, with `file` bound and locked as above. Throws TIOError.
void WriteBookInOrder(RecordFile& file, const std::string& path, const RecordStore& records,
                      const std::vector<std::size_t>& order);

// The same with the book's own records, `order` over the whole records of `file`: they are read
// from the file as they are written, never held in memory. Throws TIOError.
void WriteBookInOrder(RecordFile& file, const std::string& path,
                      const std::vector<std::size_t>& order);

// Appends `entered` (all but its link words) to the book open and locked as `file`, as a loaded
// book's autosave commit appends it, without reading its records. A book that is not whole is
// refused (WholeRecords). Throws TIOError.
void AppendToBook(RecordFile& file, const TAdatlap& entered);

}  // namespace cimtekercs
