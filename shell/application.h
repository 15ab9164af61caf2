// The program's application object: no error thrown by a handler ends the program.
#pragma once

#include <QApplication>

namespace cimtekercs {

class TApplication : public QApplication {
 public:
  // Also ignores SIGXFSZ: a file-size limit makes a write fail (as a full disk) and the save
  // clean up, instead of killing the program with its other windows' unsaved work.
  TApplication(int& argc, char** argv);

  // The event loop's boundary: an exception that a handler let through is shown as the general
  // error report, and the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace cimtekercs
