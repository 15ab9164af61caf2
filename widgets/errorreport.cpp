#include "widgets/errorreport.h"

#include "widgets/dialogs.h"

namespace cimtekercs {

void ReportIoError(QWidget* parent, const TIOError& error) {
  TDialogs::Message(parent, QMessageBox::Critical, QStringLiteral("Címtekercs"),
                    QString::fromUtf8(error.what()) + QLatin1Char('.'), QMessageBox::Ok);
}

}  // namespace cimtekercs
