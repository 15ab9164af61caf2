// The application's general error report: a failed file operation stops the command and is shown.
#pragma once

#include <utility>

#include "phonebook/ioerror.h"

class QWidget;

namespace cimtekercs {

// Message box titled "Címtekercs": the error text and a full stop, error icon, OK.
void ReportIoError(QWidget* parent, const TIOError& error);

// Runs a command handler; an I/O error ends it and is reported. Returns whether it ran to its end.
template <class F>
bool RunCommand(QWidget* parent, F&& command) {
  try {
    std::forward<F>(command)();
    return true;
  } catch (const TIOError& error) {
    ReportIoError(parent, error);
    return false;
  }
}

}  // namespace cimtekercs
