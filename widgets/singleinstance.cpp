/*
 * Shows, raises and activates a window, bringing it to the front.
 */
#include "widgets/singleinstance.h"

#include <QWidget>

namespace cimtekercs {

void ShowSingleInstance(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace cimtekercs
