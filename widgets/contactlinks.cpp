/*
 * Turns what the user typed into tel:, mailto: or http(s) addresses and hands them to the desktop.
 * TelUrl, MailUrl and WebUrl each check their text and give none when it cannot be used.
 * OpenContact takes that result, the kind and the original text, then either opens the address or
 * shows an information box saying why it could not.
 */
#include "widgets/contactlinks.h"

#include <QDesktopServices>
#include <QRegularExpression>

#include "widgets/dialogs.h"

namespace cimtekercs {

std::optional<QUrl> TelUrl(const QString& text) {
  QString number = text.trimmed();
  // A leading "tel:" of any case is dropped so it is not written twice: "TEL:+36 1 234" is checked
  // as "+36 1 234".
  if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
  QString dialled;
  bool has_digit = false;
  for (const QChar c : number) {
    if (c.isSpace() || c == QLatin1Char('/')) continue;  // "06-30/123 4567" is written so here
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      has_digit = true;
    } else if (!QStringLiteral("+-.()*#").contains(c)) {
      return std::nullopt;
    }
    // Spaces and slashes never reach this line, so "06-30/123 4567" is dialled as "06-301234567".
    dialled += c;
  }
  // Signs alone, such as "+-()", make no number.
  if (!has_digit) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("tel"));
  url.setPath(dialled);
  return url;
}

std::optional<QUrl> MailUrl(const QStringList& addresses) {
  QStringList to;
  for (const QString& a : addresses) {
    QString address = a.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) address = address.mid(7);
    // Empty entries, a bare "mailto:" among them, are skipped and do not refuse the list.
    if (address.isEmpty()) continue;
    for (const QChar c : address) {
      // A blank, comma or question mark would split the mailto address list or begin its header
      // part, so the whole list is refused, not just this address.
      if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('?')) return std::nullopt;
    }
    to << address;
  }
  if (to.isEmpty()) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(to.join(QLatin1Char(',')));
  return url;
}

std::optional<QUrl> WebUrl(const QString& text) {
  static const QRegularExpression with_authority(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://"));
  // "name:" not followed by a port number is a scheme of its own (mailto:, javascript:, file:...).
  static const QRegularExpression other_scheme(
      QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
  QString address = text.trimmed();
  if (address.isEmpty()) return std::nullopt;
  const auto match = with_authority.match(address);
  if (match.hasMatch()) {
    const QString scheme = match.captured(1).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  } else if (other_scheme.match(address).hasMatch()) {
    return std::nullopt;
  } else {
    address.prepend(QLatin1String("http://"));
  }
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  return url;
}

void OpenContact(QWidget* parent, const std::optional<QUrl>& url, ContactKind kind,
                 const QString& text) {
  QString why;
  if (!url) {
    switch (kind) {
      case ContactKind::Telephone:
        why = QStringLiteral("Ez a telefonszám nem hívható: ");
        break;
      case ContactKind::Mail:
        why = QStringLiteral("Ez az e-mail cím nem használható: ");
        break;
      case ContactKind::Web:
        why = QStringLiteral("Csak http vagy https webcím nyitható meg: ");
        break;
    }
    why += text.trimmed();
  } else if (!QDesktopServices::openUrl(*url)) {
    why = QStringLiteral("Nincs program a cím megnyitásához: ") + url->toDisplayString();
  } else {
    return;
  }
  TDialogs::Message(parent, QMessageBox::Information, QStringLiteral("Információ"), why,
                    QMessageBox::Ok);
}

}  // namespace cimtekercs
