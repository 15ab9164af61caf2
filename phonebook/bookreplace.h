// The seam through which a replace of a book's whole file reaches whoever keeps the file it
// replaces.
#pragma once

#include <functional>
#include <string>

namespace cimtekercs {

// Runs `replace`, which renames a complete new file over the book at `book_path`. A keeper wraps
// that rename (it may keep the old file first, and must let `replace`'s exception pass unchanged);
// the program and the command line give theirs at start. Without one, the file is replaced plainly.
using TBookReplacement = std::function<void()>;
using TReplaceKeeper =
    std::function<void(const std::string& book_path, const TBookReplacement& replace)>;

void SetReplaceKeeper(TReplaceKeeper keeper);

// Every writer that replaces a book whole calls this around that rename.
void ReplaceBookFile(const std::string& book_path, const TBookReplacement& replace);

}  // namespace cimtekercs
