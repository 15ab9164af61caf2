// File ▸ "Szinkronizálás...": the active vCard book's sync with a CardDAV server, its progress and
// result in the status bar; and the timed sync of every book whose account asks for one.
#include <QAction>
#include <QFile>

#include "bookwindow/cimtekercs_form.h"
#include "shell/filemenuitems.h"
#include "shell/mainform.h"
#include "sync/syncplaces.h"
#include "syncwindow/syncdialog.h"
#include "syncwindow/syncrunner.h"
#include "syncwindow/synctexts.h"
#include "widgets/dialogs.h"

namespace cimtekercs {

namespace {

constexpr int kSyncPanel = 2;

}  // namespace

void Tmainform::AddSyncCommand() {
  // Before Exit's separator, behind one of its own; it needs a phone book, as Print does.
  Szinkronizalas1 = MakeAction("Szinkronizalas1", QStringLiteral("S&zinkronizálás..."),
                               &Tmainform::Szinkronizalas1Click);
  Szinkronizalas1->setStatusTip(
      QStringLiteral("A vCard címtekercs szinkronizálása egy CardDAV kiszolgálóval"));
  Szinkronizalas1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, Szinkronizalas1, &QAction::setEnabled);
  AddBeforeExit(File1, "SyncSeparator", {Szinkronizalas1});
}

syncwindow::TBookSyncRunner* Tmainform::SyncRunnerOf(TCimtekercs_form& book) {
  return syncwindow::TBookSyncRunner::Of(
      book, [this](const QString& text) { SetStatusPanel(kSyncPanel, text); });
}

void Tmainform::Szinkronizalas1Click() {
  TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  if (const auto why = syncwindow::WhyBookCannotSync(book->Book())) {
    TDialogs::Message(this, QMessageBox::Information, syncwindow::kSyncCaption, *why + '.',
                      QMessageBox::Ok);
    return;
  }
  auto* dialog = new syncwindow::TSyncDialog(*book, *SyncRunnerOf(*book), this);
  dialog->show();
}

void Tmainform::FollowSync(TCimtekercs_form* book) {
  // A book opened or saved under a name: its account's timed sync starts (or stops).
  connect(book, &TCimtekercs_form::bookFileNamed, this, [this, book] {
    if (syncwindow::WhyBookCannotSync(book->Book())) return;
    std::optional<sync::TSyncAccount> account;
    try {
      account = sync::LoadAccount(book->Book().FileName());
    } catch (const std::exception&) {
    }
    const bool timed = account && account->every_minutes > 0;
    if (timed || book->findChild<syncwindow::TBookSyncRunner*>()) SyncRunnerOf(*book)->FollowAccount();
  });
}

}  // namespace cimtekercs
