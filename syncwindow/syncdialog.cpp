/*
 * Builds the sync settings dialog for one window's book. Its fields are filled from the account
 * saved for the book. They are then either saved, with a typed password going to the keyring, or
 * used to ask the finder for the server's address books, and picking one fills the address field.
 * Syncing is left to the window's runner, whose started and finished signals drive the state line
 * and the sync button. The dialog closes itself when its window is destroyed.
 */
#include "syncwindow/syncdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bookwindow/cimtekercs_form.h"
#include "phonebook/ioerror.h"
#include "syncwindow/addressbookfinder.h"
#include "syncwindow/keyring.h"
#include "syncwindow/syncrunner.h"
#include "syncwindow/synctexts.h"
#include "widgets/dialogs.h"

namespace cimtekercs::syncwindow {

namespace {

// Upper bound of the period spin box: one day in minutes, 1440.
constexpr int kMostMinutes = 24 * 60;
// Placeholder text shown when the keyring is expected to hold the password; it is never stored as
// a password.
const QString kPasswordKept = QStringLiteral("(a kulcstartóban)");

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Trimmed, so an address or name typed with stray spaces is saved and compared without them.
std::string Bytes(const QLineEdit* edit) {
  return edit->text().trimmed().toStdString();
}

}  // namespace

TSyncDialog::TSyncDialog(TCimtekercs_form& form, TBookSyncRunner& runner, QWidget* parent)
    : QDialog(parent),
      form_(&form),
      runner_(&runner),
      book_path_(form.Book().FileName()),
      finder_(new TAddressBookFinder(this)) {
  setObjectName(QStringLiteral("SyncDialog"));
  // Deleted on close, so each opening builds a fresh dialog from the saved account.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Szinkronizálás - %1")
                     .arg(QFileInfo(QString::fromStdString(book_path_)).fileName()));
  CreateControls();
  ShowAccount();
  // If the form goes first, closing also deletes the dialog. runner_ is a QPointer and is checked
  // for null before use.
  connect(&form, &QObject::destroyed, this, &QDialog::close);
  connect(finder_, &TAddressBookFinder::found, this, &TSyncDialog::ShowFound);
  // A failed search only re-enables the button and reports the reason; the book list stays
  // cleared.
  connect(finder_, &TAddressBookFinder::failed, this, [this](const QString& text) {
    check_->setEnabled(true);
    state_->setText(QStringLiteral("A kapcsolat ellenőrzése nem sikerült."));
    Tell(text + QLatin1Char('.'));
  });
  connect(&runner, &TBookSyncRunner::started, this, &TSyncDialog::SyncStarted);
  connect(&runner, &TBookSyncRunner::finished, this, &TSyncDialog::SyncFinished);
  // A sync already running when the dialog opens emitted its started signal earlier, so the dialog
  // shows it as running at once.
  if (runner.Running()) SyncStarted();
}

void TSyncDialog::CreateControls() {
  auto* form = new QFormLayout;
  url_ = new QLineEdit(this);
  url_->setObjectName(QStringLiteral("SyncUrl"));
  url_->setPlaceholderText(
      QStringLiteral("https://kiszolgalo.hu/remote.php/dav/addressbooks/users/NEV/contacts/"));
  url_->setMinimumWidth(420);
  form->addRow(QStringLiteral("&Kiszolgáló címe:"), url_);
  user_ = new QLineEdit(this);
  user_->setObjectName(QStringLiteral("SyncUser"));
  form->addRow(QStringLiteral("&Felhasználónév:"), user_);
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("SyncPassword"));
  // Never shown in the clear, never copied out.
  password_->setEchoMode(QLineEdit::Password);
  password_->setAccessibleDescription(
      QStringLiteral("A jelszó a kulcstartóba kerül, file-ba soha"));
  form->addRow(QStringLiteral("&Jelszó:"), password_);

  check_ = new QPushButton(QStringLiteral("Kapcsolat &ellenőrzése"), this);
  check_->setObjectName(QStringLiteral("CheckConnection"));
  connect(check_, &QPushButton::clicked, this, &TSyncDialog::CheckConnection);
  form->addRow(QString(), check_);
  books_ = new QListWidget(this);
  books_->setObjectName(QStringLiteral("AddressBooks"));
  books_->setMaximumHeight(110);
  // Picking a found book copies its address, kept in the item's UserRole data, into the address
  // field, so a later save uses that book.
  connect(books_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item != nullptr) url_->setText(item->data(Qt::UserRole).toString());
  });
  form->addRow(QStringLiteral("&Címjegyzékek:"), books_);
  every_ = new QSpinBox(this);
  every_->setObjectName(QStringLiteral("SyncEvery"));
  // 0 is shown as the special text. It leaves the timer stopped, since the runner starts it only
  // for a positive period.
  every_->setRange(0, kMostMinutes);
  every_->setSpecialValueText(QStringLiteral("csak kérésre"));
  every_->setSuffix(QStringLiteral(" percenként"));
  form->addRow(QStringLiteral("Szinkronizálás &időnként:"), every_);

  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("SyncState"));
  state_->setWordWrap(true);

  sync_now_ = new QPushButton(QStringLiteral("&Szinkronizálás most"), this);
  sync_now_->setObjectName(QStringLiteral("SyncNow"));
  connect(sync_now_, &QPushButton::clicked, this, &TSyncDialog::SyncNow);
  save_ = new QPushButton(QStringLiteral("&Mentés"), this);
  save_->setObjectName(QStringLiteral("SaveSettings"));
  connect(save_, &QPushButton::clicked, this, [this] {
    if (KeepSettings()) state_->setText(QStringLiteral("A beállítások mentve."));
  });
  close_ = new QPushButton(QStringLiteral("&Bezárás"), this);
  close_->setObjectName(QStringLiteral("CloseSync"));
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(sync_now_);
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(close_);

  auto* note = new QLabel(
      QStringLiteral("A címjegyzék a vdirsyncer programmal szinkronizálódik. A jelszó a "
                     "kulcstartóba kerül, file-ba soha; a cím és a felhasználónév a címtekercs "
                     "beállításai közé."),
      this);
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(state_);
  layout->addLayout(buttons);
}

void TSyncDialog::ShowAccount() {
  try {
    // Without a path, or with no saved account, the kept account stays the default one. A read
    // error leaves kept_ unchanged and puts the error in the state line, and the fields are still
    // filled.
    if (!book_path_.empty())
      kept_ = sync::LoadAccount(book_path_).value_or(sync::TSyncAccount{});
  } catch (const TIOError& error) {
    state_->setText(QString::fromUtf8(error.what()));
  }
  url_->setText(Text(kept_.url));
  user_->setText(Text(kept_.user));
  every_->setValue(kept_.every_minutes);
  password_->clear();
  // The placeholder tells where the password comes from: the password command, the keyring for an
  // account with an address, or nothing for a new account.
  password_->setPlaceholderText(kept_.password_command.empty()
                                    ? (kept_.url.empty() ? QString() : kPasswordKept)
                                    : QStringLiteral("(a jelszóparancs adja)"));
}

sync::TSyncAccount TSyncDialog::AccountShown() const {
  // Starts from the kept account, so fields the dialog does not show, such as the password
  // command, carry over.
  sync::TSyncAccount account = kept_;
  account.url = Bytes(url_);
  account.user = Bytes(user_);
  account.every_minutes = every_->value();
  return account;
}

bool TSyncDialog::KeepSettings() {
  sync::TSyncAccount account = AccountShown();
  if (account.url.empty() || account.user.empty()) {
    Tell(QStringLiteral("Adja meg a kiszolgáló címét és a felhasználónevet."));
    return false;
  }
  // A typed password goes to the keyring first. Only when it is stored is the password command
  // dropped, so the account uses the keyring from then on.
  if (!password_->text().isEmpty()) {
    if (const auto error = StorePassword(account, password_->text())) {
      Tell(*error + QLatin1Char('.'));
      return false;
    }
    account.password_command.clear();
    password_->clear();
    password_->setPlaceholderText(kPasswordKept);
  } else if (account.password_command.empty() &&
             (account.url != kept_.url || account.user != kept_.user) && !LookUpPassword(account)) {
    // Reached when no password was typed, there is no command, and the address or user differs
    // from the kept one. Saving is refused because the keyring has no entry under the new
    // attributes.
    Tell(QStringLiteral("Ehhez a címhez és felhasználóhoz nincs jelszó a kulcstartóban: írja be."));
    return false;
  }
  try {
    // The account is written only after the keyring step succeeded, and kept_ changes only when
    // the write succeeds.
    sync::SaveAccount(book_path_, account);
  } catch (const TIOError& error) {
    Tell(QStringLiteral("A beállítások nem menthetők: ") + QString::fromUtf8(error.what()) +
         QLatin1Char('.'));
    return false;
  }
  kept_ = account;
  // The runner rereads the saved period, so the timed sync follows the new setting at once.
  if (runner_) runner_->FollowAccount();
  return true;
}

void TSyncDialog::CheckConnection() {
  const sync::TSyncAccount account = AccountShown();
  if (account.url.empty() || account.user.empty()) {
    Tell(QStringLiteral("Adja meg a kiszolgáló címét és a felhasználónevet."));
    return;
  }
  // A typed password is used as it is, without being stored. An empty field falls back to the
  // password command or the keyring.
  std::optional<QString> password = password_->text();
  if (password->isEmpty()) password = LookUpPassword(account);
  if (!password) {
    Tell(QStringLiteral("Írja be a jelszót: a kulcstartóban nincs ehhez a címhez és "
                        "felhasználóhoz."));
    return;
  }
  // The button stays disabled until the finder reports, so only one search at a time is started
  // from here.
  check_->setEnabled(false);
  books_->clear();
  state_->setText(QStringLiteral("Kapcsolódás: %1 ...").arg(Text(account.url)));
  finder_->Find(Text(account.url), Text(account.user), *password);
}

void TSyncDialog::ShowFound(const QList<TFoundBook>& books) {
  check_->setEnabled(true);
  const QString url = url_->text().trimmed();
  // Signals are blocked while the list is filled, so selecting the matching item does not rewrite
  // the address field.
  books_->blockSignals(true);
  QListWidgetItem* same = nullptr;
  for (const TFoundBook& book : books) {
    auto* item = new QListWidgetItem(QStringLiteral("%1 — %2").arg(book.name, book.url), books_);
    item->setData(Qt::UserRole, book.url);
    if (book.url == url) same = item;
  }
  if (same != nullptr) books_->setCurrentItem(same);
  books_->blockSignals(false);
  // The only one found is the one to sync with.
  if (same == nullptr && books.size() == 1) books_->setCurrentRow(0);
  // Three books give the second message with 3 and a prompt to choose; zero books also take that
  // branch.
  state_->setText(books.size() == 1
                      ? QStringLiteral("A kapcsolat rendben: 1 címjegyzék található.")
                      : QStringLiteral("A kapcsolat rendben: %1 címjegyzék található; válassza ki, "
                                       "melyikkel szinkronizáljon.")
                            .arg(books.size()));
}

void TSyncDialog::SyncNow() {
  // The settings are saved first, so the sync uses what the dialog shows. A refused save, or a
  // runner gone with its window, starts nothing.
  if (!runner_ || !KeepSettings()) return;
  runner_->SyncNow();
}

void TSyncDialog::SyncStarted() {
  sync_now_->setEnabled(false);
  state_->setText(QStringLiteral("Szinkronizálás folyik..."));
}

// On failure the reason is not repeated here; the runner reports it in its own message box or
// status line.
void TSyncDialog::SyncFinished(bool ok, const QString& text) {
  sync_now_->setEnabled(true);
  state_->setText(ok ? QStringLiteral("Szinkronizálva. ") + text
                     : QStringLiteral("A szinkronizálás nem sikerült."));
}

// Every warning of the dialog goes through this box with the shared sync caption.
void TSyncDialog::Tell(const QString& text) {
  TDialogs::Message(this, QMessageBox::Warning, kSyncCaption, text, QMessageBox::Ok);
}

}  // namespace cimtekercs::syncwindow
