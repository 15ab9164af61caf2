#include "widgets/errorreport.h"

#include <exception>
#include <new>

#include "widgets/dialogs.h"

namespace cimtekercs {

void ReportIoError(QWidget* parent, const TIOError& error) {
  TDialogs::Message(parent, QMessageBox::Critical, QStringLiteral("Címtekercs"),
                    QString::fromUtf8(error.what()) + QLatin1Char('.'), QMessageBox::Ok);
}

void ReportCurrentException(QWidget* parent) noexcept {
  try {
    try {
      throw;
    } catch (const TIOError& error) {
      ReportIoError(parent, error);
    } catch (const std::bad_alloc&) {
      ReportIoError(parent, TIOError(kOutOfMemory));
    } catch (const std::exception& error) {
      ReportIoError(parent, TIOError(0, error.what()));
    } catch (...) {
      ReportIoError(parent, TIOError(0, "Unexpected error"));
    }
  } catch (...) {
    // Not even the report could be shown (no memory left for it): the program goes on regardless.
  }
}

}  // namespace cimtekercs
