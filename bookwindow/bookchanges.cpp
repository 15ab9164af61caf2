/*
 * Hooks a receiver to a phone book window's three change signals and unhooks it; each of the first
 * two connections holds its own copy of `changed`.
 */
#include "bookwindow/bookchanges.h"

#include <QUndoStack>
#include <utility>

#include "bookwindow/cimtekercs_form.h"

namespace cimtekercs {

void ConnectBookChanges(TCimtekercs_form& book, QObject* receiver, std::function<void()> changed) {
  QObject::connect(book.UndoStack(), &QUndoStack::indexChanged, receiver, [changed] { changed(); });
  QObject::connect(&book, &TCimtekercs_form::bookReloaded, receiver, [changed] { changed(); });
  // The last connection takes `changed` by move, so it has to come after the two copies.
  QObject::connect(&book, &QWidget::windowTitleChanged, receiver, std::move(changed));
}

void DisconnectBookChanges(TCimtekercs_form& book, QObject* receiver) {
  QObject::disconnect(&book, nullptr, receiver, nullptr);
  QObject::disconnect(book.UndoStack(), nullptr, receiver, nullptr);
}

}  // namespace cimtekercs
