// The face of the program's windows: an 8-point sans serif, given in pixels as the layouts are.
#pragma once

#include <QFont>

namespace cimtekercs {

// "MS Sans Serif" where it exists, otherwise its metric twin (Liberation Sans or Arimo).
QFont ProgramFont();

}  // namespace cimtekercs
