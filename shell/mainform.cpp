#include "shell/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "birthdays/birthdaywindow.h"
#include "bookimport/importintoform.h"
#include "bookwindow/cimtekercs_form.h"
#include "duplicates/duplicatescommands.h"
#include "interchange/contactsdialogs.h"
#include "printing/nyomtatas.h"
#include "shell/version.h"
#include "versions/versionsettings.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/singleinstance.h"

namespace cimtekercs {

Tmainform::Tmainform(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainform"));
  // FormCreate.
  setWindowTitle(QStringLiteral("Címtekercs v") + QString::fromLatin1(VersionText));
  resize(773, 472);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // Only the View menu shows and hides the tool bar.
  setContextMenuPolicy(Qt::PreventContextMenu);

  mdi_area_ = new QMdiArea(this);
  mdi_area_->setObjectName(QStringLiteral("MdiArea"));
  mdi_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_area_);
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, &Tmainform::SubWindowActivated);

  CreateActions();
  CreateMenus();
  CreateShortcuts();
  AddPrintPreview();
  AddContactCommands();
  AddVersionsCommand();
  AddSyncCommand();
  AddRecentBooks();
  CreateToolBar();
  CreateStatusBar();
  NameForScreenReaders();
  UpdateCommands(0);
  RebuildMenuBar();
  qApp->installEventFilter(this);
  // What a save could not keep of a book's previous file is told here, not on standard error.
  versions::SetNoticeSink([this](const std::string& text) {
    SetStatusPanel(1, QString::fromUtf8(text));
    status_panels_[1]->setToolTip(QString::fromUtf8(text));
  });
}

Tmainform::~Tmainform() {
  // The phone book windows go first, while this window is whole; they report nothing on the way.
  // Closed windows whose deletion is still pending are no longer in the area's list: look for
  // every frame window among the children.
  qApp->removeEventFilter(this);
  versions::SetNoticeSink({});
  disconnect(mdi_area_, nullptr, this, nullptr);
  for (QMdiSubWindow* window : mdi_area_->findChildren<QMdiSubWindow*>()) {
    disconnect(window, nullptr, this, nullptr);
  }
  qDeleteAll(mdi_area_->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly));
  qDeleteAll(mdi_area_->viewport()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly));
}

TCimtekercs_form* Tmainform::ActiveBook() const {
  return active_book_;
}

void Tmainform::closeEvent(QCloseEvent* event) {
  if (!ClosePhoneBooks()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool Tmainform::FelvitelKey(const QKeyEvent* key) const {
  return key->key() == Qt::Key_F && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool Tmainform::event(QEvent* event) {
  // No menu hints in the status bar: its panels belong to the phone books.
  if (event->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(event);
}

bool Tmainform::eventFilter(QObject* watched, QEvent* event) {
  // The commit button has no hint; a tool button would show its text instead.
  if (event->type() == QEvent::ToolTip && watched == tool_bar_->widgetForAction(felvitel))
    return true;
  // While the commit button shows, its access key Alt+F wins over the File menu's, wherever the
  // focus is inside this window (an edit would otherwise take the key as a letter); but only while
  // the active window has a record to commit: otherwise Alt+F opens the File menu.
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      felvitel->isVisible() && felvitel->isEnabled() && ActivePhoneBook() != nullptr &&
      ActivePhoneBook()->Book().BegunRecordAwaits()) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && FelvitelKey(static_cast<QKeyEvent*>(event))) {
      event->accept();
      if (event->type() == QEvent::KeyPress) felvitel->trigger();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace cimtekercs
