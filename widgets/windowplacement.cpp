#include "widgets/windowplacement.h"

#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace cimtekercs {

void PlaceBesideOnce(QWidget* window, const QWidget* anchor) {
  static const char* const kPlaced = "cimtekercsPlacedBeside";
  if (!window || !anchor || window->property(kPlaced).toBool()) return;
  window->setProperty(kPlaced, true);
  const QWidget* main = anchor->window();
  const QScreen* screen = main->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect beside = main->frameGeometry();
  // Not shown yet, the window has no frame: the main window's frame stands for the one it gets.
  const QSize size = window->size() + (beside.size() - main->size());
  int x = beside.right() + 1;
  if (x + size.width() > area.right() + 1) {
    x = beside.left() - size.width();
    if (x < area.left()) x = area.right() + 1 - size.width();
  }
  x = std::max(x, area.left());
  const int y =
      std::clamp(beside.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
  window->move(x, y);
}

}  // namespace cimtekercs
