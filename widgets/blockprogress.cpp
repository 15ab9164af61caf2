#include "widgets/blockprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <QProgressDialog>
#include <climits>
#include <utility>

namespace cimtekercs {
namespace {

int Clamped(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// The window system maps a new window a little later: until then nothing painted reaches the
// screen, and a fast first block would leave a blank box. Waits a moment for it, never long.
void WaitUntilShown(QWidget& dialog) {
  QElapsedTimer waited;
  waited.start();
  while (dialog.windowHandle() != nullptr && !dialog.windowHandle()->isExposed() &&
         waited.elapsed() < 250) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
}

}  // namespace

TBlockProgress::TBlockProgress(QWidget* parent, QString title, QString label, std::size_t threshold)
    : parent_(parent), title_(std::move(title)), label_(std::move(label)), threshold_(threshold) {}

TBlockProgress::~TBlockProgress() { delete dialog_.data(); }

bool TBlockProgress::operator()(std::size_t done, std::size_t total) {
  if (cancelled_) return false;
  if (total <= threshold_) return true;
  if (!dialog_) {
    dialog_ = new QProgressDialog(parent_);
    dialog_->setObjectName(QStringLiteral("BlockProgress"));
    dialog_->setWindowTitle(title_);
    dialog_->setCancelButtonText(QStringLiteral("Mégse"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setRange(0, Clamped(total));
    dialog_->setMinimumWidth(360);
    dialog_->show();
    WaitUntilShown(*dialog_);
  }
  dialog_->setLabelText(label_.arg(done).arg(total));
  dialog_->setValue(Clamped(done));
  // The one thread does the work: the dialog is drawn and answers only while events run here.
  QCoreApplication::processEvents();
  cancelled_ = dialog_->wasCanceled();
  return !cancelled_;
}

}  // namespace cimtekercs
