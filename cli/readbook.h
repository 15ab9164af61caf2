// A book opened to read, of either kind: a .cir book's file read block by block as the commands
// always read it, a vCard book's cards loaded with their extras.
#pragma once

#include <iostream>
#include <memory>
#include <string>

#include "interchange/vcardstream.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/extras.h"
#include "phonebook/filerecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordsource.h"
#include "phonebook/recordstore.h"

namespace cimtekercs::cli {

class ReadBook {
 public:
  // Takes no lock. Throws TIOError for a file that cannot be opened. A vCard book shows what its
  // file holds (no UID made up for a card without one); one that cannot be read whole names on
  // standard error what it skipped and gives the cards it read, as a damaged .cir book gives its
  // whole records. A vCard book's torn end (a card a stopped writer left) is named there too; the
  // book is its whole cards.
  explicit ReadBook(const std::string& path);

  const RecordSource& Records() const {
    return file_source_ ? static_cast<const RecordSource&>(*file_source_) : *source_;
  }
  // False for a book that ends in a damaged record or card: what was read before can still be.
  bool Whole() const { return file_source_ ? file_source_->Whole() : whole_; }
  const TExtras* Extras(std::size_t index) const {
    return file_source_ ? nullptr : extras_.Get(index);
  }
  bool KeepsExtras() const { return file_source_ == nullptr; }

 private:
  RecordFile file_;
  std::unique_ptr<FileRecordSource> file_source_;
  RecordStore store_;
  ExtrasColumn extras_;
  bool whole_ = true;
  std::unique_ptr<RecordSource> source_;
};

// Opens a book into `book` by `open` (its OpenBook or OpenBookToWrite), naming on standard error
// what the opening skipped or left out, whether it opened or not: a damaged book's lines, a vCard
// book's torn end (which the next save writes over).
template <class F>
void OpenNamingWhatWasLeft(const TAdatlapLista& book, F&& open) {
  const auto tell = [&book] {
    for (const auto& line : book.OpenWarnings()) std::cerr << line << '\n';
  };
  try {
    open();
  } catch (const TIOError&) {
    tell();
    throw;
  }
  tell();
}

// Whether the book at `path` (or a new one there) keeps extras: a vCard book.
bool KeepsExtras(const std::string& path);

// Names on standard error what a vCard book's reading found beside its cards (damage, a torn end),
// as ReadBook names it; false when the book cannot be read whole.
bool NameWhatWasFound(const interchange::StreamedBook& found);

// Reads a vCard book for its damage alone, before a command that writes as it reads (the cards of
// blocks plainly written are not read), and names what it found; false for a book that cannot be
// read whole.
bool VCardBookReadsWhole(const RecordFile& file);

}  // namespace cimtekercs::cli
