// A book opened to read, of either kind: a .cir book's file read block by block as the commands
// always read it, a vCard book's cards loaded with their extras.
#pragma once

#include <memory>
#include <string>

#include "phonebook/adatlaplista.h"
#include "phonebook/filerecordsource.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordsource.h"

namespace cimtekercs::cli {

class ReadBook {
 public:
  // Takes no lock. Throws TIOError for a file that cannot be opened; a vCard book that cannot be
  // read whole throws too, after naming on standard error what it skipped.
  explicit ReadBook(const std::string& path);

  const RecordSource& Records() const {
    return file_source_ ? static_cast<const RecordSource&>(*file_source_) : *source_;
  }
  // False for a .cir book that ends in a damaged record: its whole records can still be read.
  bool Whole() const { return file_source_ == nullptr || file_source_->Whole(); }
  const TExtras* Extras(std::size_t index) const {
    return file_source_ ? nullptr : book_.Extras(index);
  }

 private:
  RecordFile file_;
  std::unique_ptr<FileRecordSource> file_source_;
  TAdatlapLista book_;
  std::unique_ptr<RecordSource> source_;
};

// Whether the book at `path` (or a new one there) keeps extras: a vCard book.
bool KeepsExtras(const std::string& path);

}  // namespace cimtekercs::cli
