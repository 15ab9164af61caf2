// Addresses that hand a telephone number, e-mail addresses or a web address to the user's own
// programs.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace cimtekercs {

// "tel:" and the number without blanks and slashes; none when the text holds no digit or other
// characters than a dialler takes (digits, + - . ( ) * #, blanks and slashes).
std::optional<QUrl> TelUrl(const QString& text);
// "mailto:" and the addresses, comma separated; none when there is none or one holds a blank.
std::optional<QUrl> MailUrl(const QStringList& addresses);
// Only http and https; "http://" is put in front of an address given without a scheme. None for
// any other scheme and for an address without a host.
std::optional<QUrl> WebUrl(const QString& text);

enum class ContactKind { Telephone, Mail, Web };

// Hands the address to the desktop (its telephone, mail or web program). When there is no usable
// address (`url` none), or the desktop has no program for it, an information box says so, naming
// `text`, what the user gave.
void OpenContact(QWidget* parent, const std::optional<QUrl>& url, ContactKind kind,
                 const QString& text);

}  // namespace cimtekercs
