// One book, one writer: the exclusive advisory lock (flock) every writer of a book holds on it.
//
// Who holds it: a phone book window for as long as a book is bound to it; a command-line command
// that writes (add, and every later one that changes a book) for as long as it runs. Readers
// (dump, search, detailed, print) take no lock and never wait for one: they read the whole records
// the file holds when they read it (a record still being appended is the partial-file case).
//
// The lock belongs to the open book file (RecordFile): it goes when that file is closed, and when
// the process ends, however it ends. A full save (WriteWholeList) locks its new file before it
// renames it over the book, so the book stays locked across the rename; a writer that waited on
// the old file finds, once it holds that lock, that the file is no longer the book, and starts
// again on the new one. OpenLockedBook does all of this.
//
// How a command that writes a book uses it:
//
//   TAdatlapLista book;
//   book.OpenBookToWrite(path, kCliLockWait);  // throws TBookInUse after 10 s, TIOError as OpenBook
//   ... change the document; write as the program does (SaveBook, CommitRecord with autosave) ...
//   // the lock goes with the document: ClearBook, or its end
//
// or with the file alone:
//
//   RecordFile file = OpenLockedBook(path, kCliLockWait);
//   RecordStore store;
//   ReadAllRecords(file, store);               // refuse a book that is not whole
//   ... change the store ...
//   WriteWholeList(file, path, store);         // `file` is now the new book, still locked
//
// A TBookInUse is reported like any TIOError: "File in use by another program." on standard
// error, exit status 1. A book that does not exist yet is created by WriteNewBook (bookfile.h),
// which never replaces a file that appeared meanwhile: start again with OpenLockedBook then.
#pragma once

#include <chrono>
#include <string>

#include "phonebook/recordfile.h"

namespace cimtekercs {

// The program does not wait: another writer's book is refused at once.
inline constexpr std::chrono::milliseconds kNoLockWait{0};
// A command-line writer waits this long for another writer to finish.
inline constexpr std::chrono::milliseconds kCliLockWait{10'000};

// Locks `file` exclusively, trying again until `wait` has passed (once for no wait). Returns
// false when another writer still holds it then.
bool LockBookFile(RecordFile& file, std::chrono::milliseconds wait);

// Opens the existing book at `path` for reading and writing and locks it, waiting up to `wait`.
// Once locked, it checks that the file it locked is still the one at `path` and starts again if
// not. Throws TBookInUse when the wait ran out, TIOError when the book cannot be opened.
RecordFile OpenLockedBook(const std::string& path, std::chrono::milliseconds wait);

}  // namespace cimtekercs
