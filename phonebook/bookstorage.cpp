/*
 * Holds the one chooser that StorageForFile consults, and the .cir storage, whose methods pass
 * each call on to the book-file functions and ignore the extras. StorageForFile asks the installed
 * chooser first. It falls back to a .cir storage when no chooser is installed or the chooser
 * returns null.
 */
#include "phonebook/bookstorage.h"

#include <utility>

namespace cimtekercs {
namespace {

// A function-local static, so the chooser is built on first use whatever the order of static
// initialisation.
TStorageChooser& Chooser() {
  static TStorageChooser chooser;
  return chooser;
}

}  // namespace

bool TCirStorage::Read(const RecordFile& file, RecordStore& store, ExtrasColumn&,
                       const ReadProgress& progress, std::vector<std::string>&) {
  return ReadAllRecords(file, store, progress);
}

void TCirStorage::WriteWhole(RecordFile& file, const std::string& path, const RecordStore& store,
                             const ExtrasColumn&, mode_t new_mode) {
  WriteWholeList(file, path, store, new_mode);
}

void TCirStorage::WriteNew(RecordFile& file, const std::string& path, const RecordStore& store,
                           const ExtrasColumn&, mode_t new_mode) {
  WriteNewBook(file, path, store, new_mode);
}

void TCirStorage::Append(RecordFile& file, const TAdatlap& record, const TExtras*) {
  AppendRecord(file, record);
}

void SetBookStorageChooser(TStorageChooser chooser) { Chooser() = std::move(chooser); }

std::unique_ptr<TBookStorage> StorageForFile(const std::string& path, bool to_replace) {
  if (Chooser()) {
    if (auto storage = Chooser()(path, to_replace)) return storage;
  }
  return std::make_unique<TCirStorage>();
}

}  // namespace cimtekercs
