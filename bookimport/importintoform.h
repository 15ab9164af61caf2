// An import into a phone book window: the records that pair with the book's own are skipped, merged
// or added, as the user chooses, in one undoable step.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "bookwindow/cimtekercs_form.h"
#include "duplicates/importpairs.h"
#include "phonebook/adatlap.h"

class QWidget;

namespace cimtekercs::bookimport {

// The import's question when `paired` contacts pair with records of the book: skip, merge or add
// them (the default, as before).
duplicates::TImportDuplicates AskImportDuplicates(QWidget* parent, std::size_t paired);

// An import's records into `book` as one undoable step: when some of them pair with its records,
// the user chooses what becomes of them. Returns the report's lines about them: none when none
// paired. A TIOError of the autosave passes through. `extras` (a vCard file's whole cards) go with
// their records into a vCard book, added or merged; another book takes only the texts.
QStringList ImportIntoForm(QWidget* parent, TCimtekercs_form& book, std::vector<TAdatlap> records,
                           const TCimtekercs_form::ImportedBookSaver& save = {},
                           const std::vector<ExtrasPtr>& extras = {});

}  // namespace cimtekercs::bookimport
