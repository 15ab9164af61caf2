// The application's general error report: a failed file operation stops the command and is shown.
#pragma once

#include <utility>

#include "phonebook/ioerror.h"

class QWidget;

namespace cimtekercs {

// Message box titled "Címtekercs": the error text and a full stop, error icon, OK.
void ReportIoError(QWidget* parent, const TIOError& error);

// The same report for the exception being handled (call it inside a catch block): a TIOError's
// text, "Out of memory" for memory that ran out, any other exception's own text.
void ReportCurrentException(QWidget* parent) noexcept;

// Runs a command handler; an error ends it and is reported, whatever its type, and the program goes
// on. Returns whether it ran to its end.
template <class F>
bool RunCommand(QWidget* parent, F&& command) {
  try {
    std::forward<F>(command)();
    return true;
  } catch (...) {
    ReportCurrentException(parent);
    return false;
  }
}

}  // namespace cimtekercs
