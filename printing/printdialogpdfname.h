// Presets the file name that the toolkit's printer dialog offers for printing to a PDF file.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QPrinter;

namespace cimtekercs {

// While it lives, every printer dialog that comes up for `printer` offers the name `name` gives
// for its "print to file" output (nothing changes when that name is empty). It watches the whole
// application because the print preview makes its printer dialog itself.
class TPrintDialogPdfName : public QObject {
 public:
  TPrintDialogPdfName(QPrinter& printer, std::function<QString()> name);
  ~TPrintDialogPdfName() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPrinter& printer_;
  std::function<QString()> name_;
};

}  // namespace cimtekercs
