// The program's help: a short Hungarian guide shipped inside the program, in its own window.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace cimtekercs {

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 600;

  // A window of its own beside `owner` (the main window), which it first opens centred over.
  explicit THelpWindow(QWidget* owner);

  // The guide as plain text.
  QString Text() const;

 private:
  QTextBrowser* browser_ = nullptr;
};

}  // namespace cimtekercs
