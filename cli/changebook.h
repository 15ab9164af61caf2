// The commands that change a book: one writer at a time, the book saved whole.
#pragma once

#include <iostream>
#include <stdexcept>
#include <string>

#include "cli/command.h"
#include "cli/readbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/bookrewrite.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::cli {

// Runs `work` (which returns an exit status) on a book, reporting its errors as the commands that
// change a book report them: the error's text, exit status 1.
template <class F>
int ReportingBookErrors(F&& work) {
  try {
    return work();
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
  } catch (const std::runtime_error& error) {
    // The system's collation data without a Hungarian order.
    std::cerr << "cimtekercs-cli: " << error.what() << '\n';
  }
  return kExitFailure;
}

// Loads BOOK, lets `change` alter it, saves it whole. Exit status as the commands document it.
template <class F>
int ChangeBook(const std::string& path, F&& change) {
  return ReportingBookErrors([&] {
    TAdatlapLista book;
    // One writer at a time: the book's lock is held from reading to the end of the save.
    OpenNamingWhatWasLeft(book, [&] { book.OpenBookToWrite(path, kCliLockWait); });
    if (!change(book)) return kExitFailure;
    // A change that left the book as it was writes nothing.
    if (!book.Modified()) return kExitOk;
    book.SetAutoSave(true);
    book.SaveAfterChange();
    return kExitOk;
  });
}

// Changes a few records of BOOK without loading it: `plan(file, records, changes)` looks at the
// locked book of `records` whole records and says what changes (false: refused, nothing written);
// the book then streams into its replacement. Exit status as ChangeBook's.
template <class F>
int RewriteBookFile(const std::string& path, F&& plan) {
  return ReportingBookErrors([&] {
    RecordFile file = OpenLockedBook(path, kCliLockWait);
    const std::size_t records = WholeRecords(file);
    TRecordChanges changes;
    if (!plan(file, records, changes)) return kExitFailure;
    RewriteBook(file, path, changes);
    return kExitOk;
  });
}

}  // namespace cimtekercs::cli
