// Where the program's own File items go: before Exit's separator, so that Exit stays last.
#pragma once

#include <QList>

class QAction;
class QMenu;

namespace cimtekercs {

// Puts `items` before Exit's separator, behind a separator of their own named `separator_name`.
void AddBeforeExit(QMenu* file, const char* separator_name, const QList<QAction*>& items);

}  // namespace cimtekercs
