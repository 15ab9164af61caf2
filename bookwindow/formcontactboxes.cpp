// The phone book window's contact boxes: their entries added and removed, and the call, mail and
// browse buttons.
#include <QComboBox>
#include <QLineEdit>
#include <utility>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "persondetails/detailspanel.h"
#include "widgets/contactlinks.h"

namespace cimtekercs {

// Removes the shown entry of the contact box that last_contact_ names, or of the telephone box
// while that is not set.
void TCimtekercs_form::ListaelemTorlesClick() {
  QComboBox* combo = last_contact_ ? last_contact_ : tel;
  RemoveShownItem(combo);
}

// Finds the entry whose text the edit part shows. The current index is used while its text still
// matches; otherwise the first item with that text is used. The result is -1 when the text was
// typed but never added.
int TCimtekercs_form::ShownItemOf(const QComboBox* combo) {
  const int at = combo->currentIndex();
  if (at >= 0 && combo->itemText(at) == combo->currentText()) return at;
  return combo->findText(combo->currentText());
}

void TCimtekercs_form::RemoveShownItem(QComboBox* combo) {
  const int at = ShownItemOf(combo);
  if (at < 0) return;
  combo->removeItem(at);
  // The entry that moved into the removed one's place becomes current, or the new last entry when
  // the last was removed. For example, removing index 2 of 3 items leaves 2 and shows index 1. A
  // box left empty shows no text.
  const int next = at < combo->count() ? at : combo->count() - 1;
  if (next >= 0) combo->setCurrentIndex(next);
  combo->setEditText(next >= 0 ? combo->itemText(next) : QString());
}

void TCimtekercs_form::AddContactEntry(QComboBox* combo) {
  const QString text = combo->currentText();
  combo->addItem(text);
  combo->setEditText(text);
  // The number stays in view, but the next one typed replaces it.
  combo->lineEdit()->selectAll();
}

bool TCimtekercs_form::KeepTypedContacts() {
  const std::pair<QComboBox*, QString> boxes[] = {{tel, QStringLiteral("A Telefon")},
                                                  {email, QStringLiteral("Az eMail")},
                                                  {web, QStringLiteral("A WEB")}};
  for (const auto& [combo, name] : boxes) {
    const QString typed = combo->currentText();
    // Blank texts and texts already among the items are passed over. Only text typed and not added
    // is asked about.
    if (typed.trimmed().isEmpty() || ShownItemOf(combo) >= 0) continue;
    switch (prompts_.AskYesNoCancel(kUnaddedQuestion.arg(name, typed).toStdString(), "Kérdés")) {
      case TAnswer::Yes:
        AddContactEntry(combo);
        break;
      case TAnswer::No: {
        const int shown = combo->currentIndex();
        // No drops the typed text: the box shows its current entry again, or nothing when it has
        // none.
        combo->setEditText(shown >= 0 ? combo->itemText(shown) : QString());
        break;
      }
      case TAnswer::Cancel:
        // Cancel stops at this box, so any boxes after it are not asked about.
        combo->setFocus(Qt::OtherFocusReason);
        return false;
    }
  }
  return true;
}

void TCimtekercs_form::BitBtn1Click() {
  OpenContact(window(), TelUrl(tel->currentText()), ContactKind::Telephone, tel->currentText());
}

void TCimtekercs_form::BitBtn2Click() {
  OpenContact(window(), MailUrl({email->currentText()}), ContactKind::Mail, email->currentText());
}

void TCimtekercs_form::BitBtn3Click() {
  OpenContact(window(), WebUrl(web->currentText()), ContactKind::Web, web->currentText());
}

QStringList TCimtekercs_form::EmailAddresses() const {
  QStringList addresses;
  for (int i = 0; i < email->count(); ++i) {
    // Items are taken trimmed and in list order; blank ones are skipped.
    if (!email->itemText(i).trimmed().isEmpty()) addresses << email->itemText(i).trimmed();
  }
  const QString typed = email->currentText().trimmed();
  if (!typed.isEmpty() && !addresses.contains(typed)) addresses << typed;
  return addresses;
}

QString TCimtekercs_form::WebAddress() const {
  return web->currentText();
}

}  // namespace cimtekercs
