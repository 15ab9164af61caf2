// The file a full save replaces, kept as a version of its book.
#pragma once

#include <functional>
#include <string>

namespace cimtekercs::versions {

// Runs `replace`, which renames a complete new file over the book at `book_path`, and keeps the
// file it replaces as a version of the book (versionstore.h). Every writer that replaces a book
// whole calls it around that rename:
//
//   TNewFile fresh(target, &st);   // ... written and synced ...
//   versions::ReplaceKeepingVersion(target, [&] { fresh.Commit(/*replace=*/true); });
//
// The version is made just before `replace` runs: a hard link to the book's file where the
// versions folder is on the same file system, otherwise a copy with the book's permission bits,
// skipped for a book over the copy limit. It goes again when `replace` throws, whose exception
// passes on unchanged; once the book is replaced, its versions beyond the kept ones are removed.
// Keeping a version never throws and never touches the book: what it could not do is said once
// (versionsettings.h).
void ReplaceKeepingVersion(const std::string& book_path, const std::function<void()>& replace);

// Keeps what `write` writes as a version of the book at `book_path`, made now: `write` makes a new
// file at the path it is given (never over one). A document's unsaved state is kept so before it is
// let go. Returns the version's path; TIOError when it could not be made, leaving none behind.
std::string KeepAsVersion(const std::string& book_path,
                          const std::function<void(const std::string& path)>& write);

// Makes every replace of a book's file (phonebook/bookreplace.h) keep a version, as above: the
// program and the command line call it at start.
void InstallVersionKeeping();

}  // namespace cimtekercs::versions
