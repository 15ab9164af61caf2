// File ▸ Szinkronizálás...: the active vCard book's CardDAV account (server address, user name, the
// password into the desktop keyring), the server's address books found by "Kapcsolat
// ellenőrzése" to pick from, a sync now, and a sync every few minutes while the book is open.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

#include "sync/syncplaces.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::syncwindow {

class TAddressBookFinder;
class TBookSyncRunner;
struct TFoundBook;

class TSyncDialog : public QDialog {
  Q_OBJECT

 public:
  // For the book of `form`, whose syncs `runner` runs. It closes with the window.
  TSyncDialog(TCimtekercs_form& form, TBookSyncRunner& runner, QWidget* parent);

 private:
  void CreateControls();
  void ShowAccount();
  // The account as the controls show it, on the kept one.
  sync::TSyncAccount AccountShown() const;
  // Keeps the account (and a typed password in the keyring); false, said in a box, when it could
  // not.
  bool KeepSettings();
  void CheckConnection();
  void ShowFound(const QList<TFoundBook>& books);
  void SyncNow();
  void SyncStarted();
  void SyncFinished(bool ok, const QString& text);
  void Tell(const QString& text);

  QPointer<TCimtekercs_form> form_;
  QPointer<TBookSyncRunner> runner_;
  std::string book_path_;
  sync::TSyncAccount kept_;
  TAddressBookFinder* finder_ = nullptr;

  QLineEdit* url_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* check_ = nullptr;
  QListWidget* books_ = nullptr;
  QSpinBox* every_ = nullptr;
  QLabel* state_ = nullptr;
  QPushButton* sync_now_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace cimtekercs::syncwindow
