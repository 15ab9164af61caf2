/*
 * Opens a book for reading in one of two ways. A book whose storage keeps no extras is read
 * through a FileRecordSource over the open file. Any other book is loaded whole into a RecordStore
 * and ExtrasColumn and served by a StoreRecordSource. Damage and a torn end are named on standard
 * error.
 */
#include "cli/readbook.h"

#include <iostream>

#include "interchange/vcardbook.h"
#include "phonebook/bookstorage.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {

ReadBook::ReadBook(const std::string& path) {
  file_ = RecordFile::OpenForReading(path);
  if (!StorageForFile(path)->KeepsExtras()) {
    file_source_ = std::make_unique<FileRecordSource>(file_);
    return;
  }
  // The whole file in one read, resized to what ReadAt gave.
  std::string bytes(static_cast<std::size_t>(file_.Size()), '\0');
  bytes.resize(file_.ReadAt(0, bytes.data(), bytes.size()));
  const auto read = interchange::LoadVCardBook(bytes, store_, extras_, /*give_uids=*/false);
  for (const auto& line : read.damage) std::cerr << line << '\n';
  if (!read.torn_end.empty()) std::cerr << read.torn_end << '\n';
  // A torn end alone still counts as whole; only damage does not.
  whole_ = read.damage.empty();
  source_ = std::make_unique<StoreRecordSource>(store_, &extras_);
}

bool KeepsExtras(const std::string& path) {
  return StorageForFile(path)->KeepsExtras();
}

bool NameWhatWasFound(const interchange::StreamedBook& found) {
  for (const auto& line : found.damage) std::cerr << line << '\n';
  if (!found.torn_end.empty()) std::cerr << found.torn_end << '\n';
  return found.damage.empty();
}

bool VCardBookReadsWhole(const RecordFile& file) {
  TCardSieve none;
  // A sieve that passes no card, so the stream only checks the book and keeps nothing.
  none.passes = [](const std::vector<TCardValue>&) { return false; };
  const interchange::SievedVCardBook book(file, std::move(none));
  book.ForEachRun(0, false, [](const TAdatlap*, std::size_t, std::size_t) { return true; });
  return NameWhatWasFound(book.Found());
}

}  // namespace cimtekercs::cli
