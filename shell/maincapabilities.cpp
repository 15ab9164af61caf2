// The main window's wiring of the capabilities beyond the phone book: print preview, vCard and CSV
// import and export, previous versions.
#include <QAction>
#include <QMenu>
#include <optional>

#include "birthdays/birthdaywindow.h"
#include "bookimport/importintoform.h"
#include "bookwindow/cimtekercs_form.h"
#include "interchange/contactsdialogs.h"
#include "interchange/importintobook.h"
#include "printing/nyomtatas.h"
#include "shell/filemenuitems.h"
#include "shell/mainform.h"
#include "versions/versionsdialog.h"
#include "widgets/errorreport.h"

namespace cimtekercs {

void Tmainform::AddPrintPreview() {
  // Behind the described File items; it needs a phone book, as Print does.
  PrintPreview1 = MakeAction("PrintPreview1", QStringLiteral("Nyomtatási &kép"),
                             &Tmainform::PrintPreview1Click);
  PrintPreview1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, PrintPreview1, &QAction::setEnabled);
  AddBeforeExit(File1, "PrintPreviewSeparator", {PrintPreview1});
}

void Tmainform::AddContactCommands() {
  // Behind the described File items too. Export needs a phone book, as Print does.
  Importalas1 =
      MakeAction("Importalas1", QStringLiteral("&Importálás..."), &Tmainform::Importalas1Click);
  Exportalas1 =
      MakeAction("Exportalas1", QStringLiteral("E&xportálás..."), &Tmainform::Exportalas1Click);
  Exportalas1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, Exportalas1, &QAction::setEnabled);
  AddBeforeExit(File1, "ContactsSeparator", {Importalas1, Exportalas1});
}

void Tmainform::AddVersionsCommand() {
  // Before Exit's separator, behind one of its own; it needs a phone book, as Print does.
  KorabbiValtozatok1 = MakeAction("KorabbiValtozatok1", QStringLiteral("Korábbi &változatok..."),
                                  &Tmainform::KorabbiValtozatok1Click);
  KorabbiValtozatok1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, KorabbiValtozatok1, &QAction::setEnabled);
  AddBeforeExit(File1, "VersionsSeparator", {KorabbiValtozatok1});
}

void Tmainform::PrintPreview1Click() {
  if (auto* printing = qobject_cast<Tnyomtatas*>(print_dialog_.data())) printing->ShowPreview(this);
}

void Tmainform::Importalas1Click() {
  std::optional<interchange::ImportResult> result;
  // A vCard book takes a vCard file's cards whole, and a CSV file's rows as whole cards.
  const TCimtekercs_form* target = ActivePhoneBook();
  const bool whole_cards = target != nullptr && target->Book().KeepsExtras();
  if (!RunCommand(this, [&] { result = interchange::AskContactsToImport(this, whole_cards); }) ||
      !result) {
    return;
  }
  QStringList duplicates;
  if (!result->records.empty()) {
    // Into the active phone book, or a new one when none is open.
    TCimtekercs_form* book = ActivePhoneBook();
    if (!book) {
      RunCommand(this, [&] { book = CreatePhoneBook(); });
      UpdateCommands(0);
      Cascade();
    }
    if (book) {
      RunCommand(this, [&] {
        duplicates = bookimport::ImportIntoForm(this, *book, result->records,
                                                interchange::SaveImportedBook, result->extras);
      });
    }
  }
  interchange::ShowImportReport(this, *result, duplicates);
}

void Tmainform::Exportalas1Click() {
  Forward([this](TCimtekercs_form& book) { interchange::ExportBook(this, book.Book()); });
}

void Tmainform::KorabbiValtozatok1Click() {
  const TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  const auto version = versions::AskVersionToOpen(this, book->Book().FileName());
  if (!version) return;
  OpenInNewWindow([&version](TCimtekercs_form& copy) {
    copy.OpenCopy(version->path, versions::VersionDisplayName(*version));
  });
}

}  // namespace cimtekercs
