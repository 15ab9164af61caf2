// The duplicates' commands in the phone book windows: the Edit menu's item, the question before a
// commit, and the import's choice.
#pragma once

#include <QString>
#include <vector>

#include "duplicates/importpairs.h"
#include "phonebook/adatlap.h"
#include "phonebook/cimtekercs_form.h"

class QWidget;

namespace cimtekercs::duplicates {

// Edit ▸ "Duplikátumok keresése..." after the window's items, behind a separator, opening the
// duplicates window of `frame` (the main window) on this book; and the question before a commit.
void WireDuplicates(TCimtekercs_form& book, QWidget* frame);

// The import's question when `paired` contacts pair with records of the book: skip, merge or add
// them (the default, as before).
TImportDuplicates AskImportDuplicates(QWidget* parent, std::size_t paired);

// An import's records (with their extras, when a vCard book takes them whole) into `book` as one
// undoable step: when some of them pair with its records, the user chooses what becomes of them.
// Returns the report's lines about them: none when none paired. A TIOError of the autosave passes
// through.
QStringList ImportIntoForm(QWidget* parent, TCimtekercs_form& book, std::vector<TAdatlap> records,
                           const TCimtekercs_form::ImportedBookSaver& save = {},
                           const std::vector<ExtrasPtr>& extras = {});

}  // namespace cimtekercs::duplicates
