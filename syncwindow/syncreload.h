// The window's book read again after its sync changed the file, the same person shown.
#pragma once

#include <QString>

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::syncwindow {

// Reads the window's book again when its file is no longer the one the window read, showing the
// same person (by UID, else by position); a window with unsaved changes keeps them and is not read
// again (its next save refuses to write over the changed file). What it did, for the status bar
// (empty when the file had not changed).
QString ShowSyncedBook(TCimtekercs_form& form);

}  // namespace cimtekercs::syncwindow
