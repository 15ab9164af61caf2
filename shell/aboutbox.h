// The about box: the program's picture, name, version, rights notice and distribution terms.
#pragma once

#include <QDialog>

class QLabel;

namespace cimtekercs {

class TAboutBox1 : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 298;
  static constexpr int kClientHeight = 213;

  explicit TAboutBox1(QWidget* parent = nullptr);

  // OK: hides the box; the next About command shows it again as it was.
  void BitBtn1Click();

 protected:
  // Centred on the screen each time it is shown from hidden.
  void showEvent(QShowEvent* event) override;
};

}  // namespace cimtekercs
