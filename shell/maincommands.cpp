// The main window's own commands over the active book: find, print, the Internet menu, help and the
// about box.

#include "birthdays/birthdaywindow.h"
#include "bookimport/importintoform.h"
#include "bookwindow/cimtekercs_form.h"
#include "duplicates/duplicatescommands.h"
#include "interchange/contactsdialogs.h"
#include "printing/nyomtatas.h"
#include "search/finddialog.h"
#include "shell/helpwindow.h"
#include "shell/mainform.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/singleinstance.h"

namespace cimtekercs {

namespace {

void ShowInformation(QWidget* parent, const QString& text) {
  TDialogs::Message(parent, QMessageBox::Information, QStringLiteral("Információ"), text,
                    QMessageBox::Ok);
}

}  // namespace

const TAdatlap* Tmainform::ActiveFirst() const {
  return active_first_owner_ ? active_first_owner_->Book().First() : nullptr;
}

const TAdatlapLista* Tmainform::ActiveFirstBook() const {
  return active_first_owner_ ? &active_first_owner_->Book() : nullptr;
}

const TAdatlapLista* Tmainform::ActiveDocument() const {
  return active_book_ && !active_book_->IsClosed() ? &active_book_->Book() : nullptr;
}

void Tmainform::ShowActiveRecord(std::int32_t n) {
  // ActiveBook now, not the window that was searched; none once that window has closed.
  if (!active_book_ || active_book_->IsClosed()) return;
  active_book_->UgrasAdottSzamura(n);
  active_book_->ShowCurrentRecord();
}

PrintJobSource Tmainform::PrintSource() const {
  PrintJobSource job;
  if (const TCimtekercs_form* book = ActiveBook(); book && !book->IsClosed()) {
    job.records = &book->Book().Records();
    job.extras = &book->Book().AllExtras();
    job.fileName = book->Book().FileName();
  }
  return job;
}

void Tmainform::FindButtonClick() {
  ShowSingleInstance(find_dialog_);
}

void Tmainform::RepeatFindClick() {
  auto* find = qobject_cast<Tfinddialog*>(find_dialog_.data());
  if (!find) return;
  // Before the first search there is nothing to repeat: the user sets one up.
  if (!find->RepeatLastSearch()) ShowSingleInstance(find);
}

void Tmainform::PrintButtonClick() {
  ShowSingleInstance(print_dialog_);
}

void Tmainform::About1Click() {
  ShowSingleInstance(about_box_);
}

void Tmainform::Help2Click() {
  if (!help_window_) help_window_ = new THelpWindow(this);
  ShowSingleInstance(help_window_);
}

// The Internet commands hand the work to the user's own mail program and web browser.
void Tmainform::Emailpreferences1Click() {
  ShowInformation(
      this, QStringLiteral("A leveleket a számítógépen beállított alapértelmezett levelezőprogram "
                           "küldi.\nAzt az asztali környezet beállításaiban lehet kiválasztani."));
}

void Tmainform::Homepagesettings1Click() {
  ShowInformation(
      this, QStringLiteral("A webcímeket a számítógépen beállított alapértelmezett böngésző nyitja "
                           "meg.\nA kezdőlapot a böngésző beállításaiban lehet megadni."));
}

void Tmainform::Internalmailing1Click() {
  // A new message to the e-mail addresses of the record shown, or an empty one.
  const TCimtekercs_form* book = ActivePhoneBook();
  const QStringList addresses = book ? book->EmailAddresses() : QStringList();
  if (addresses.isEmpty()) {
    OpenContact(this, QUrl(QStringLiteral("mailto:")), ContactKind::Mail, QString());
  } else {
    OpenContact(this, MailUrl(addresses), ContactKind::Mail, addresses.join(QStringLiteral(", ")));
  }
}

void Tmainform::Fastinternalbrowser1Click() {
  const TCimtekercs_form* book = ActivePhoneBook();
  const QString address = book ? book->WebAddress().trimmed() : QString();
  if (address.isEmpty()) {
    ShowInformation(this, QStringLiteral("Nincs megnyitható webcím: a WEB mezőbe írjon egy címet, "
                                         "vagy lapozzon egy webcímet tartalmazó adatlapra."));
    return;
  }
  OpenContact(this, WebUrl(address), ContactKind::Web, address);
}

}  // namespace cimtekercs
