/*
 * Watches events across the application and, when a printer dialog for the given printer is shown,
 * fills its "filename" field with the callback's name unless that name is empty. The filter is
 * added on construction and removed on destruction.
 */
#include "printing/printdialogpdfname.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPrintDialog>

namespace cimtekercs {

TPrintDialogPdfName::TPrintDialogPdfName(QPrinter& printer, std::function<QString()> name)
    : printer_(printer), name_(std::move(name)) {
  qApp->installEventFilter(this);
}

TPrintDialogPdfName::~TPrintDialogPdfName() {
  qApp->removeEventFilter(this);
}

bool TPrintDialogPdfName::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QPrintDialog*>(watched);
    // The toolkit's own dialog names its output field "filename"; another dialog is left alone.
    auto* field = dialog && dialog->printer() == &printer_
                      ? dialog->findChild<QLineEdit*>(QStringLiteral("filename"))
                      : nullptr;
    if (field) {
      const QString name = name_();
      if (!name.isEmpty()) field->setText(name);
    }
  }
  // The event is never consumed, so the dialog still shows as usual.
  return QObject::eventFilter(watched, event);
}

}  // namespace cimtekercs
