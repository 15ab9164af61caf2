/*
 * Stores and reads an account's password through child processes: secret-tool for the keyring, or
 * the account's own shell command for a lookup. Both use the attribute list the sync engine builds
 * for the account, and every wait blocks for up to a minute so a keyring unlock prompt can be
 * answered.
 */
#include "syncwindow/keyring.h"

#include <QProcess>
#include <QStringList>

#include "sync/vdirsyncer.h"

namespace cimtekercs::syncwindow {

namespace {

constexpr int kWaitMs = 60'000;  // the keyring may ask the user to unlock it first

// Converts the engine's attribute strings into the arguments secret-tool takes after its verb,
// keeping the engine's order.
QStringList Attributes(const sync::TSyncAccount& account) {
  QStringList attributes;
  for (const std::string& attribute : sync::KeyringAttributes(account))
    attributes << QString::fromStdString(attribute);
  return attributes;
}

}  // namespace

std::optional<QString> StorePassword(const sync::TSyncAccount& account, const QString& password) {
  QProcess tool;
  tool.start(QStringLiteral("secret-tool"),
             QStringList{QStringLiteral("store"),
                         QStringLiteral("--label=Címtekercs: %1 (%2)")
                             .arg(QString::fromStdString(account.user),
                                  QString::fromStdString(account.url))} +
                 Attributes(account));
  if (!tool.waitForStarted(kWaitMs)) {
    return QStringLiteral(
        "A jelszó nem tehető a kulcstartóba: a secret-tool program nem indítható el (Debian: "
        "apt install libsecret-tools)");
  }
  // The password goes only to standard input. Closing the channel lets secret-tool see the end of
  // its input.
  tool.write(password.toUtf8());
  tool.closeWriteChannel();
  if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    // Whatever secret-tool wrote to its error stream is added after a colon. An empty stream
    // leaves the bare reason.
    const QString said = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    return QStringLiteral("A jelszó nem tehető a kulcstartóba") +
           (said.isEmpty() ? QString() : QStringLiteral(": ") + said);
  }
  return std::nullopt;
}

std::optional<QString> LookUpPassword(const sync::TSyncAccount& account) {
  QProcess tool;
  // A password command takes precedence over the keyring. It runs through sh -c, and its standard
  // output is the password.
  if (!account.password_command.empty()) {
    tool.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                      QString::fromStdString(account.password_command)});
  } else {
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} +
                                                  Attributes(account));
  }
  // A failure to start, a timeout, a crash and a nonzero exit all give none, so a missing entry
  // cannot be told from an unreachable keyring.
  if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    return std::nullopt;
  }
  // Output "abc\r\n" becomes "abc" after the loop. Empty output gives an empty password, not a
  // missing one.
  QString password = QString::fromUtf8(tool.readAllStandardOutput());
  // A command's output ends with a line end that is no part of the password, as the engine takes it.
  while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
    password.chop(1);
  return password;
}

}  // namespace cimtekercs::syncwindow
