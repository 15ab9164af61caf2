// Bringing up one of the program's single-instance windows.
#pragma once

class QWidget;

namespace cimtekercs {

// Makes the window visible and brings it to the front; nothing without one.
void ShowSingleInstance(QWidget* window);

}  // namespace cimtekercs
