/*
 * Asks before a commit whether a record that pairs with another committed record should be kept,
 * or whether the user wants to go to that other record. The on/off setting for this question is
 * kept in the user's QSettings. AskAboutPartner reads the setting first, then FindPartner searches
 * the book, and a dialog appears only when a partner is found. Scripted runs go through
 * TDialogs::Message instead of a live QMessageBox.
 */
#include "duplicates/commitwarning.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "duplicates/duplicatefinder.h"
#include "duplicates/rulenames.h"
#include "phonebook/ansitext.h"
#include "widgets/dialogs.h"

namespace cimtekercs::duplicates {
namespace {

// The user's settings of the program, in the desktop's configuration folder.
QSettings UserSettings() {
  // Organisation and application name are both kSettingsOwner, so each call builds a new QSettings
  // object over the same store.
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kSettingsOwner),
                   QString::fromUtf8(kSettingsOwner));
}

}  // namespace

bool CommitWarningEnabled() {
  // A missing key reads as false, so the question stays off until SetCommitWarningEnabled(true)
  // has been stored.
  return UserSettings().value(QString::fromUtf8(kCommitWarningKey), false).toBool();
}

void SetCommitWarningEnabled(bool enabled) {
  UserSettings().setValue(QString::fromUtf8(kCommitWarningKey), enabled);
}

std::optional<std::size_t> AskAboutPartner(QWidget* parent, const TAdatlapLista& book,
                                           const TAdatlap& entered,
                                           std::optional<std::size_t> self) {
  if (!CommitWarningEnabled()) return std::nullopt;
  const auto partner = FindPartner(book, entered, self);
  if (!partner) return std::nullopt;
  QString name = QString::fromStdString(ansitext::ToUtf8(ShownName(book.Record(partner->index))));
  if (name.isEmpty()) name = QStringLiteral("(névtelen)");
  // The record number is shown 1-based: the record at index 4 appears as "5.".
  const QString text =
      QStringLiteral("Ez a személy már szerepel a címtekercsben: %1 (%2. adatlap; %3: %4).\n"
                     "Megtartja mindkettőt, vagy a másik adatlapra ugrik?")
          .arg(name)
          .arg(partner->index + 1)
          .arg(RuleNames(partner->match.rules))
          .arg(QString::fromStdString(ansitext::ToUtf8(partner->match.value)));
  const QString title = QString::fromUtf8(kPartnerCaption);
  // No: keep both, as a commit without the question does; Yes: go to the other record.
  QMessageBox::StandardButton answer = QMessageBox::No;
  if (TDialogs::Scripted()) {
    answer = TDialogs::Message(parent, QMessageBox::Information, title, text,
                               QMessageBox::Yes | QMessageBox::No);
  } else {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::No)->setText(QStringLiteral("&Mindkettő marad"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ugrás a másikhoz"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // exec returns the StandardButton that was clicked, and Escape yields No through
    // setEscapeButton.
    answer = static_cast<QMessageBox::StandardButton>(box.exec());
  }
  if (answer != QMessageBox::Yes) return std::nullopt;
  return partner->index;
}

}  // namespace cimtekercs::duplicates
