/*
 * Builds a separate help window that shows the guide bundled in the program's resources in a
 * margin-less text browser, closed by Escape.
 */
#include "shell/helpwindow.h"

#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/programfont.h"

namespace cimtekercs {

THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("sugo"));
  setWindowTitle(QStringLiteral("Címtekercs – súgó"));
  // Left open, it does not keep the program running once the main window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(ProgramFont());

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("sugoszoveg"));
  browser_->setAccessibleName(QStringLiteral("Súgó"));
  // Clicked links are not followed inside the browser.
  browser_->setOpenLinks(false);
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/sugo.html")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  resize(kWidth, kHeight);
  // Centred over the owner's frame; without an owner the window system places it.
  if (owner) move(owner->frameGeometry().center() - rect().center());
}

QString THelpWindow::Text() const {
  return browser_->toPlainText();
}

}  // namespace cimtekercs
