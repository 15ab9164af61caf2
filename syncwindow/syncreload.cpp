/*
 * Rereads a window's book from disk after a sync, unless the window holds unsaved work, and
 * returns the view to the person shown before. That person is matched by UID, otherwise by the old
 * position clamped to the new count. The undo history is cleared, since it refers to the book as
 * it was before the reload.
 */
#include "syncwindow/syncreload.h"

#include <QUndoStack>
#include <algorithm>
#include <string>

#include "bookwindow/cimtekercs_form.h"
#include "phonebook/ioerror.h"
#include "widgets/dialogs.h"

namespace cimtekercs::syncwindow {

namespace {

// Empty when the record has no extras or no UID. An empty UID is never searched for.
std::string UidOf(const TAdatlapLista& book, std::size_t index) {
  const TExtras* extras = book.Extras(index);
  return extras != nullptr ? extras->Value("UID").value_or(std::string()) : std::string();
}

}  // namespace

QString ShowSyncedBook(TCimtekercs_form& form) {
  TAdatlapLista& book = form.Book();
  if (!book.FileChangedOnDisk()) return {};
  if (book.Modified() || book.BegunRecordAwaits() || form.HasUnstoredChange()) {
    return QStringLiteral(" A címtekercs file-ja megváltozott; az ablak mentetlen változásai "
                          "miatt nincs újra beolvasva.");
  }
  const std::optional<std::size_t> current = book.CurrentIndex();
  const std::string uid = current ? UidOf(book, *current) : std::string();
  const std::int32_t position = book.Position();
  try {
    book.ReloadBook();
  } catch (const TIOError& error) {
    TDialogs::Message(form.window(), QMessageBox::Warning, QStringLiteral("Szinkronizálás"),
                      QString::fromUtf8(error.what()), QMessageBox::Ok);
    return {};
  }
  form.UndoStack()->clear();
  // Position 7 in a book that now holds 5 gives 5. A UID match, counted from 1, overrides it, and
  // the last match wins.
  std::int32_t shown = std::min(position, book.Count());
  for (std::size_t i = 0; !uid.empty() && i < book.ListSize(); ++i) {
    if (UidOf(book, i) == uid) shown = static_cast<std::int32_t>(i + 1);
  }
  form.SetPanelsVisible(book.ListSize() > 0);
  // shown is 0 only for an empty book, and then no jump is made.
  if (shown > 0) form.UgrasAdottSzamura(shown);
  form.ShowCurrentRecord();
  return QStringLiteral(" A címtekercs újra beolvasva.");
}

}  // namespace cimtekercs::syncwindow
