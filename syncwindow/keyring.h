// The account's password in the desktop keyring (Secret Service) through secret-tool, under the
// attributes the sync engine looks it up by. The password never goes into a file or a command
// line: secret-tool reads it from its standard input.
#pragma once

#include <QString>
#include <optional>

#include "sync/syncplaces.h"

namespace cimtekercs::syncwindow {

// Keeps `password` for the account; the Hungarian reason when the keyring took it not.
std::optional<QString> StorePassword(const sync::TSyncAccount& account, const QString& password);

// The account's password: the output of its password command when it has one, else the keyring's
// entry. None when there is none (or the keyring cannot be asked).
std::optional<QString> LookUpPassword(const sync::TSyncAccount& account);

}  // namespace cimtekercs::syncwindow
