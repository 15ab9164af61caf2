// Where a window of its own first opens: beside the main window, not in the screen's corner.
#pragma once

class QWidget;

namespace cimtekercs {

// Before `window` is first shown, moves it beside `anchor`'s window: to its right where the
// screen has room, else to its left, else over its right part, its top at the anchor's top, whole
// on the screen. Once shown the window stays where the user puts it: later calls do nothing.
void PlaceBesideOnce(QWidget* window, const QWidget* anchor);

}  // namespace cimtekercs
