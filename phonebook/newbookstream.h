// A new book written as its records come in, so that memory holds a block of them however many
// there are; it appears at its path only once it is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "phonebook/adatlap.h"
#include "phonebook/alignedbuffer.h"
#include "phonebook/newfile.h"

namespace cimtekercs {

class TNewBookStream {
 public:
  // Makes the new file beside `path` (its links resolved), locked. Throws TIOError as TNewFile.
  explicit TNewBookStream(const std::string& path);

  // Writes the texts of `count` records after those written so far, linked as a loaded book
  // linked them when they were appended to it. Throws TIOError (a full disk, say).
  void Append(const TAdatlap* records, std::size_t count);
  std::size_t Records() const { return records_; }

  // Ends the list, syncs the file and puts it at the path, never in place of a file that
  // appeared meanwhile (TIOError with code EEXIST): the bytes that saving a new book of the same
  // records writes. Without Commit nothing appears.
  void Commit();

 private:
  void Flush();

  TNewFile file_;
  TAlignedBuffer block_;
  std::size_t buffered_ = 0;  // records in block_ not yet written
  std::size_t records_ = 0;   // records appended
  std::uint64_t since_writeback_ = 0;
};

}  // namespace cimtekercs
