// The File menu's contact commands in the windows: choosing files, showing the import report.
#pragma once

#include <QStringList>
#include <optional>

#include "interchange/importreport.h"
#include "phonebook/adatlaplista.h"

class QWidget;

namespace cimtekercs::interchange {

// "Importálás...": the open dialog for a vCard or CSV file, whose records are returned. None when
// the user cancelled, or when the file is no contact file (its error is shown, titled "Hiba").
// A file that cannot be read throws TIOError, for the general error report. With `whole_cards`
// (for a vCard book) a vCard file's cards come with their extras, every property kept.
std::optional<ImportResult> AskContactsToImport(QWidget* parent, bool whole_cards = false);

// "N adatlap beolvasva; M mező rövidítve, K elem kimaradt", with what was cut or left out per
// contact in the box's details. `more` (the contacts already in the book, say) follows the summary,
// its first line in the text, the rest in the details.
void ShowImportReport(QWidget* parent, const ImportResult& result, const QStringList& more = {});

// "Exportálás...": the save dialog, whose filter picks vCard 3.0, vCard 4.0 or CSV, then the book
// written there (as the command line's export writes a file). Throws TIOError when the file cannot
// be written, std::runtime_error when it is the book's own file.
void ExportBook(QWidget* parent, const TAdatlapLista& book);

}  // namespace cimtekercs::interchange
