// The pictures of the tool buttons and contact buttons, drawn by the program itself.
#pragma once

#include <QIcon>

namespace cimtekercs {

enum class ToolPicture {
  NewBook,
  OpenBook,
  Save,
  Find,
  Print,
  About,
  Exit,
  First,
  Last,
  Back,
  NewRecord,
  Forward,
  Call,
  Mail,
  Browse,  // the phone book window's contact buttons
  Check    // the about box's OK
};

// Normal and disabled images at 16 and 32 pixels (the disabled one is the toolkit's greyed copy).
QIcon ToolIcon(ToolPicture picture);

}  // namespace cimtekercs
