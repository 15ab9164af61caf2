#include "cli/readbook.h"

#include <iostream>

#include "phonebook/bookstorage.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {

ReadBook::ReadBook(const std::string& path) {
  if (!StorageForFile(path)->KeepsExtras()) {
    file_ = RecordFile::OpenForReading(path);
    file_source_ = std::make_unique<FileRecordSource>(file_);
    return;
  }
  try {
    book_.OpenBook(path);
  } catch (const TIOError&) {
    for (const auto& line : book_.OpenWarnings()) std::cerr << line << '\n';
    throw;
  }
  source_ = std::make_unique<StoreRecordSource>(book_.Records(), &book_.AllExtras());
}

bool KeepsExtras(const std::string& path) { return StorageForFile(path)->KeepsExtras(); }

}  // namespace cimtekercs::cli
