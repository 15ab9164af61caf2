// What an import does to a book: its records join as committed ones, with autosave's full save.
#pragma once

#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/bookprompts.h"

namespace cimtekercs::interchange {

// The records join the book as committed records and the book is modified. With autosave on, one
// full save follows (when the book has no file yet, after the question a commit asks); Modified is
// cleared only when the records reached the file. TIOError passes through.
void ImportIntoBook(TAdatlapLista& book, const std::vector<TAdatlap>& records,
                    TBookPrompts& prompts);
// The save part of it, for records already added: nothing without autosave.
void SaveImportedBook(TAdatlapLista& book, TBookPrompts& prompts);

}  // namespace cimtekercs::interchange
