// The main window's phone book windows and document commands: new, open, save, save as, autosave,
// exit, the arrangement of the windows and the paging buttons.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <functional>

#include "birthdays/birthdaywindow.h"
#include "bookimport/importintoform.h"
#include "bookwindow/cimtekercs_form.h"
#include "duplicates/duplicatescommands.h"
#include "interchange/contactsdialogs.h"
#include "namelist/namelistwindow.h"
#include "printing/nyomtatas.h"
#include "search/finddialog.h"
#include "shell/mainform.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/singleinstance.h"

namespace cimtekercs {

QList<TCimtekercs_form*> Tmainform::PhoneBooks() const {
  QList<TCimtekercs_form*> books;
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    auto* book = qobject_cast<TCimtekercs_form*>(window->widget());
    if (book && !book->IsClosed()) books.append(book);
  }
  return books;
}

TCimtekercs_form* Tmainform::ActivePhoneBook() const {
  QMdiSubWindow* window = mdi_area_->currentSubWindow();
  auto* book = window ? qobject_cast<TCimtekercs_form*>(window->widget()) : nullptr;
  return book && !book->IsClosed() ? book : nullptr;
}

void Tmainform::Tile() {
  // The phone book windows cannot be resized, so tiling lays them out side by side at their own
  // size, row after row, top to bottom (one above the other when two do not fit side by side).
  const int width = mdi_area_->viewport()->width();
  int x = 0;
  int y = 0;
  int row_height = 0;
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
    if (window->isMinimized() || window->isHidden()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += row_height;
      row_height = 0;
    }
    window->move(x, y);
    x += size.width();
    row_height = std::max(row_height, size.height());
  }
  ArrangeIcons();
}

void Tmainform::Cascade() {
  mdi_area_->cascadeSubWindows();
}

void Tmainform::ArrangeIcons() {
  // Minimised windows in a row along the bottom edge, left to right, as many rows as they need.
  const QRect area = mdi_area_->viewport()->rect();
  int x = 0;
  int y = area.bottom() + 1;
  int row_height = 0;
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      y -= row_height;
      row_height = 0;
    }
    row_height = std::max(row_height, size.height());
    window->move(x, y - size.height());
    x += size.width();
  }
}

bool Tmainform::ClosePhoneBooks() {
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    auto* book = qobject_cast<TCimtekercs_form*>(window->widget());
    if (book && !book->IsClosed() && !window->close()) return false;
  }
  return true;
}

void Tmainform::BookActivated(TCimtekercs_form* book) {
  if (!book || book->IsClosed()) return;
  active_book_ = book;
  active_first_owner_ = book->Book().First() ? book : nullptr;
}

void Tmainform::BookCleared(const TCimtekercs_form* book) {
  if (active_first_owner_ == book) active_first_owner_ = nullptr;
}

void Tmainform::BookChangeShown(const TCimtekercs_form*) {
  UpdateFelvitel();
}

void Tmainform::BookClosed(const TCimtekercs_form* book) {
  if (active_book_ == book) active_book_ = nullptr;
  if (active_first_owner_ == book) active_first_owner_ = nullptr;
  if (last_activated_ == book) last_activated_ = nullptr;
  // The commit button goes with the last window that has a begun record.
  bool begun = false;
  for (const TCimtekercs_form* other : PhoneBooks()) {
    begun = begun || other->Book().BegunRecordAwaits();
  }
  if (!begun) ShowFelvitel(false);
}

TCimtekercs_form* Tmainform::CreatePhoneBook() {
  auto* window = new QMdiSubWindow(
      mdi_area_, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* book = new TCimtekercs_form(*this);
  duplicates::WireDuplicates(*book, this);
  namelist::WireNameList(*book, this);
  birthdays::WireBirthdays(*book, this);
  FollowRecentBooks(book);
  FollowSync(book);
  // A group's label in the details part lists the group's members as a search would.
  connect(book, &TCimtekercs_form::groupLinkActivated, this, [this](const QString& group) {
    if (auto* find = qobject_cast<Tfinddialog*>(find_dialog_.data())) find->ListGroupMembers(group);
  });
  window->setWidget(book);
  window->setWindowIcon(QApplication::windowIcon());
  // The system menu offers what the window has: no "stay on top" (the only item with a tick).
  if (QMenu* system_menu = window->systemMenu()) {
    for (QAction* item : system_menu->actions()) {
      if (item->isCheckable()) system_menu->removeAction(item);
    }
  }
  mdi_area_->addSubWindow(window);
  // A fixed single border: the frame is exactly as large as the client area needs.
  window->setFixedSize(window->sizeHint());
  connect(window, &QObject::destroyed, this, &Tmainform::RebuildMenuBar);
  window->show();
  return book;
}

void Tmainform::SubWindowActivated(QMdiSubWindow* window) {
  // A change to none means the frame itself lost the activation: the window that was active is
  // deactivated. Either way the phone book windows name themselves.
  auto* now = window ? qobject_cast<TCimtekercs_form*>(window->widget()) : nullptr;
  if (last_activated_ && last_activated_ != now) last_activated_->FormDeactivate();
  if (now) now->FormActivate();
  last_activated_ = now;
  BookChangeShown(now);
  RebuildMenuBar();
}

void Tmainform::Forward(const std::function<void(TCimtekercs_form&)>& handler) {
  TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  RunCommand(this, [&] { handler(*book); });
}

void Tmainform::New1Click() {
  RunCommand(this, [this] {
    CreatePhoneBook();
    UpdateCommands(0);
    Cascade();
  });
}

void Tmainform::Open1Click() {
  OpenInNewWindow([](TCimtekercs_form& book) { book.Open1Click(); });
}

void Tmainform::OpenBookFiles(const QStringList& paths) {
  // Each book on its own, as if the user had chosen it in File Open: one that fails is reported
  // and the next one still opens.
  for (const QString& path : paths) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    OpenInNewWindow([&absolute](TCimtekercs_form& book) { book.OpenFile(absolute); });
  }
}

void Tmainform::OpenInNewWindow(const std::function<void(TCimtekercs_form&)>& load) {
  RunCommand(this, [this, &load] {
    QPointer<TCimtekercs_form> book = CreatePhoneBook();
    QPointer<QWidget> window = book->parentWidget();
    window->showMinimized();
    // A cancelled dialog closes the new window; an error ends the command here, leaving it
    // minimised.
    load(*book);
    UpdateCommands(0);
    if (window && book && !book->IsClosed()) window->showNormal();
    Cascade();
  });
}

void Tmainform::Save1Click() {
  Forward([](TCimtekercs_form& book) { book.Save1Click(); });
}

void Tmainform::SaveAs1Click() {
  Forward([](TCimtekercs_form& book) { book.SaveAs1Click(); });
}

void Tmainform::Autosave1Click() {
  TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  TAdatlapLista& document = book->Book();
  document.SetAutoSave(!document.AutoSave());
  Autosave1->setChecked(document.AutoSave());
}

void Tmainform::Exit1Click() {
  close();
}

void Tmainform::elejeButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Legelejre1Click(); });
}

void Tmainform::VegeButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Legvgre1Click(); });
}

void Tmainform::elozoButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Elz1Click(); });
}

void Tmainform::UjElemButtonClick() {
  Forward([](TCimtekercs_form& book) { book.ujelem1Click(); });
}

void Tmainform::KovButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Kvetkez1Click(); });
}

void Tmainform::felvitelClick() {
  Forward([this](TCimtekercs_form& book) {
    if (!felvitel_shown_ && book.HasUnstoredChange()) {
      book.ModositasClick();
      return;
    }
    bool committed = false;
    try {
      committed = book.felvitelClick();
    } catch (...) {
      // The record is committed even when its autosave failed: the window shows the first record
      // again before the error is reported, as after a commit that went through.
      book.Legelejre1Click();
      throw;
    }
    // A commit held back (the user went to the likely same person instead) leaves the page as it
    // is.
    if (committed) book.Legelejre1Click();
  });
}

}  // namespace cimtekercs
