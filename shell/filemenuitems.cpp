/*
 * Inserts the program's own File menu items just above Exit's separator.
 */
#include "shell/filemenuitems.h"

#include <QAction>
#include <QMenu>

namespace cimtekercs {

void AddBeforeExit(QMenu* file, const char* separator_name, const QList<QAction*>& items) {
  QAction* exit_separator = nullptr;
  for (QAction* item : file->actions()) {
    if (item->objectName() == QLatin1String("N4")) exit_separator = item;
  }
  // With no action named N4, the pointer stays null and Qt appends the separator and items at the
  // menu's end.
  file->insertSeparator(exit_separator)->setObjectName(QString::fromLatin1(separator_name));
  file->insertActions(exit_separator, items);
}

}  // namespace cimtekercs
