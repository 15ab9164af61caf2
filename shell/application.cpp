/*
 * Keeps the program alive past a file-size signal and past exceptions escaping event handlers,
 * which are reported over the active window.
 */
#include "shell/application.h"

#include <csignal>

#include "widgets/errorreport.h"

namespace cimtekercs {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  std::signal(SIGXFSZ, SIG_IGN);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException(activeWindow());
    return false;
  }
}

}  // namespace cimtekercs
