/*
 * Adds imported records to a book as committed ones, then with autosave on saves the whole book,
 * asking first when it has no file, and clears Modified only after the save succeeds.
 */
#include "interchange/importintobook.h"

#include "phonebook/booktexts.h"

namespace cimtekercs::interchange {

void ImportIntoBook(TAdatlapLista& book, const std::vector<TAdatlap>& records,
                    TBookPrompts& prompts) {
  if (records.empty()) return;
  book.AppendCommittedRecords(records);
  SaveImportedBook(book, prompts);
}

void SaveImportedBook(TAdatlapLista& book, TBookPrompts& prompts) {
  if (!book.AutoSave()) return;
  if (!book.FileOpen() &&
      prompts.AskYesNo(booktexts::kAutosaveQuestion, booktexts::kAutosaveCaption) != TAnswer::Yes) {
    return;
  }
  if (book.SaveBook(prompts)) book.SetModified(false);
}

}  // namespace cimtekercs::interchange
