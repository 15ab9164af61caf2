// The main window's parts as a screen reader names them: the tool bar, the menu bar and the
// status bar's fields, which show no caption of their own.
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "shell/mainform.h"

namespace cimtekercs {

void Tmainform::NameForScreenReaders() {
  tool_bar_->setAccessibleName(QStringLiteral("Eszköztár"));
  menuBar()->setAccessibleName(QStringLiteral("Menüsor"));
  statusBar()->setAccessibleName(QStringLiteral("Állapotsor"));
  status_panels_[0]->setAccessibleName(QStringLiteral("Adatlapok"));
  // "12:8" says nothing by itself.
  status_panels_[0]->setAccessibleDescription(
      QStringLiteral("Az adatlapok száma, kettőspont után a látható adatlap sorszáma"));
  status_panels_[1]->setAccessibleName(QStringLiteral("Üzenet"));
  status_panels_[2]->setAccessibleName(QStringLiteral("Állapot"));
}

}  // namespace cimtekercs
