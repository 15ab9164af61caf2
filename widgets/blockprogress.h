// The toolkit's progress dialog for long work done in blocks on the user-interface thread.
#pragma once

#include <QPointer>
#include <QString>
#include <cstddef>

class QProgressDialog;
class QWidget;

namespace cimtekercs {

// A callable for the core's progress callbacks: told `done` of `total` between blocks, it shows the
// counts whole and lets the event loop run, so the windows stay drawn and "Mégse" can be pressed.
// Work of `threshold` items or fewer goes by without a dialog. The dialog is application-modal: no
// other command runs while the work is half done.
class TBlockProgress {
 public:
  // `label` holds %1 and %2 for the counts done and in all.
  TBlockProgress(QWidget* parent, QString title, QString label, std::size_t threshold);
  ~TBlockProgress();
  TBlockProgress(const TBlockProgress&) = delete;
  TBlockProgress& operator=(const TBlockProgress&) = delete;

  // False once the user has pressed "Mégse".
  bool operator()(std::size_t done, std::size_t total);
  bool Cancelled() const { return cancelled_; }

 private:
  QWidget* parent_;
  QString title_;
  QString label_;
  std::size_t threshold_;
  QPointer<QProgressDialog> dialog_;
  bool cancelled_ = false;
};

}  // namespace cimtekercs
