// The duplicates' commands in the phone book windows: the Edit menu's item and the question before
// a commit.
#pragma once

#include "bookwindow/cimtekercs_form.h"

class QWidget;

namespace cimtekercs::duplicates {

// Edit ▸ "Duplikátumok keresése..." after the window's items, behind a separator, opening the
// duplicates window of `frame` (the main window) on this book; and the question before a commit.
void WireDuplicates(TCimtekercs_form& book, QWidget* frame);

}  // namespace cimtekercs::duplicates
