/*
 * Shows the book and other file dialogs and message boxes, or, while scripting is on, answers them
 * from queues kept in one static Script. Each public entry point first checks Scripted(). Scripted
 * file dialogs pop the next queued name and filter, message boxes the next button, and every
 * request goes to the watcher and then the log before its answer is returned. Real and scripted
 * save dialogs both refuse a name in a missing folder and ask again. StartScript and StopScript
 * replace the whole script, queues, log and watcher together.
 */
#include "widgets/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <deque>

namespace cimtekercs {

namespace {

// Each queue is read from the front, one entry per dialog asked; the log only grows until the
// struct is replaced.
struct Script {
  bool on = false;
  // A queued nullopt answers a file dialog as cancelled, yet the dialog still counts as answered.
  std::deque<std::optional<QString>> file_names;
  std::deque<QString> filters;
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<TDialogs::Asked> log;
  std::function<void(const TDialogs::Asked&)> watcher;
};

Script& TheScript() {
  static Script script;
  return script;
}

std::optional<QString> ScriptedFileName(TDialogs::Kind kind, const QString& title,
                                        const QStringList& filters = {},
                                        const QString& first_filter = {}) {
  Script& s = TheScript();
  TDialogs::Asked asked;
  asked.kind = kind;
  asked.title = title;
  asked.filters = filters;
  asked.first_filter = first_filter;
  std::optional<QString> name;
  // An empty queue means cancel: none is returned and the request is logged as unanswered.
  if (s.file_names.empty()) {
    asked.answered = false;
  } else {
    name = s.file_names.front();
    s.file_names.pop_front();
  }
  // The watcher sees the request before it is logged and before the caller gets the answer.
  if (s.watcher) s.watcher(asked);
  s.log.push_back(asked);
  return name;
}

// A book is saved only into a folder that exists: a name in a missing one is refused with a
// message and the dialog asks again.
bool FolderExists(QWidget* parent, const QString& name) {
  const QDir folder = QFileInfo(name).absoluteDir();
  if (folder.exists()) return true;
  TDialogs::Message(parent, QMessageBox::Critical, QStringLiteral("Hiba"),
                    QStringLiteral("A mappa nem létezik !\n") +
                        QDir::toNativeSeparators(folder.absolutePath()) +
                        QStringLiteral("\nKérem válasszon létező mappát !"),
                    QMessageBox::Ok);
  return false;
}

// The suffix a filter such as "CSV (*.csv *.txt)" names first: "csv".
QString FirstSuffix(const QString& filter) {
  // Only letters and digits after "*." are taken; a filter without "*.", such as "All (*)", gives
  // an empty suffix.
  const qsizetype star = filter.indexOf(QStringLiteral("*."));
  if (star < 0) return {};
  qsizetype end = star + 2;
  while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
  return filter.mid(star + 2, end - star - 2);
}

// The queued filter of a scripted dialog, or the one it chooses at first.
QString ScriptedFilter(const QString& first_filter) {
  Script& s = TheScript();
  if (s.filters.empty()) return first_filter;
  QString filter = s.filters.front();
  s.filters.pop_front();
  return filter;
}

// The scripted file dialog: a name in a missing folder is refused as the real save dialog does.
std::optional<QString> ScriptedFileDialog(QWidget* parent, bool save, const QString& title = {},
                                          const QStringList& filters = {},
                                          const QString& first_filter = {}) {
  const auto kind = save ? TDialogs::Kind::SaveFile : TDialogs::Kind::OpenFile;
  auto name = ScriptedFileName(kind, title, filters, first_filter);
  // Each refused name uses up another queued name; once the queue is empty the result is none, so
  // the loop ends.
  while (save && name && !FolderExists(parent, *name)) {
    name = ScriptedFileName(kind, title, filters, first_filter);
  }
  return name;
}

// A saved name without a suffix takes the chosen filter's, as the dialog's default suffix gives it.
QString WithFilterSuffix(const QString& name, const QString& filter) {
  // A name that already has a suffix keeps it, even another filter's: "a.txt" saved under the
  // vCard filter stays "a.txt".
  if (!QFileInfo(name).suffix().isEmpty()) return name;
  const QString suffix = FirstSuffix(filter);
  return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

std::optional<QString> RunFileDialog(QWidget* parent, bool save, bool vcard_book) {
  const QStringList filters = TDialogs::BookFilters(save);
  // Only the save dialog of a vCard book starts on the vCard filter; every other case starts on
  // the first filter offered, the book filter.
  const QString first_filter = save && vcard_book ? TDialogs::kVCardBookFilter : filters.front();
  if (TDialogs::Scripted()) {
    auto name = ScriptedFileDialog(parent, save, {}, filters, first_filter);
    // A filter is taken from its queue for every scripted dialog, including open and cancelled
    // ones.
    const QString filter = ScriptedFilter(first_filter);
    if (save && name) name = WithFilterSuffix(*name, filter);
    return name;
  }
  QFileDialog dialog(parent);
  TDialogs::SetUpBookFileDialog(dialog, save, vcard_book);
  // A refused folder shows its message and the dialog runs again; Cancel or an empty selection
  // ends with none.
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    QString name = dialog.selectedFiles().constFirst();
    if (save) name = WithFilterSuffix(name, dialog.selectedNameFilter());
    if (!save || FolderExists(parent, name)) return name;
  }
  return std::nullopt;
}

QMessageBox::StandardButton CancelAnswer(QMessageBox::StandardButtons buttons) {
  // Preference is Cancel, then No, then Ok, so a Yes|No box answers No; a box with none of the
  // three gives NoButton.
  for (const auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
    if (buttons.testFlag(b)) return b;
  }
  return QMessageBox::NoButton;
}

}  // namespace

QString MessageText(const std::string& text) {
  QString shown = QString::fromUtf8(text);
  // Each carriage return becomes a newline, so "a\rb" shows on two lines and a "\r\n" pair gives
  // an empty line between.
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QStringList TDialogs::BookFilters(bool save) {
  if (save) return {kBookFilter, kVCardBookFilter};
  return {kBookFilter, kVCardBookFilter, kAnyBookFilter};
}

void TDialogs::SetUpBookFileDialog(QFileDialog& dialog, bool save, bool vcard_book) {
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(BookFilters(save));
  const bool vcard_first = save && vcard_book;
  dialog.selectNameFilter(vcard_first ? kVCardBookFilter : kBookFilter);
  dialog.setDefaultSuffix(vcard_first ? FirstSuffix(kVCardBookFilter) : kBookSuffix);
  if (save) {
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The kind chosen gives a name typed without a suffix its own.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                       const QString suffix = FirstSuffix(filter);
                       if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
                     });
  }
}

std::optional<QString> TDialogs::AskOpenFileName(QWidget* parent) {
  return RunFileDialog(parent, false, false);
}

std::optional<QString> TDialogs::AskSaveFileName(QWidget* parent, bool vcard_book) {
  return RunFileDialog(parent, true, vcard_book);
}

std::optional<TDialogs::FileChoice> TDialogs::AskFile(QWidget* parent, bool save,
                                                      const QString& title,
                                                      const QStringList& filters,
                                                      const QString& default_suffix) {
  if (Scripted()) {
    // value(0) gives an empty first filter when none is offered.
    const auto name = ScriptedFileDialog(parent, save, title, filters, filters.value(0));
    // Taken before the cancel check, so a cancelled scripted AskFile still uses up one queued
    // filter.
    const QString filter = ScriptedFilter(filters.value(0));
    if (!name) return std::nullopt;
    // The scripted AskFile returns the name as queued, with no suffix added.
    return FileChoice{*name, filter};
  }
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Unlike the book open dialog, this one accepts only an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (save) {
    dialog.setDefaultSuffix(default_suffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                       const QString suffix = FirstSuffix(filter);
                       if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
                     });
  }
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QString name = dialog.selectedFiles().constFirst();
    if (!save || FolderExists(parent, name)) return FileChoice{name, dialog.selectedNameFilter()};
  }
  return std::nullopt;
}

QMessageBox::StandardButton TDialogs::Message(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons) {
  if (Scripted()) {
    Script& s = TheScript();
    Asked asked;
    asked.kind = Kind::Message;
    asked.icon = icon;
    asked.title = title;
    asked.text = text;
    asked.buttons = buttons;
    QMessageBox::StandardButton answer;
    if (buttons == QMessageBox::Ok) {
      answer = QMessageBox::Ok;  // a report needs no answer and takes none from the queue
    } else if (!s.answers.empty()) {
      answer = s.answers.front();
      s.answers.pop_front();
    } else {
      answer = CancelAnswer(buttons);
      // Counted by Unanswered(); reports with only OK never reach this branch.
      asked.answered = false;
    }
    if (s.watcher) s.watcher(asked);
    s.log.push_back(asked);
    return answer;
  }
  QMessageBox box(icon, title, text, buttons, parent);
  // Plain text, so a file name or error text holding < or & shows as written.
  box.setTextFormat(Qt::PlainText);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TDialogs::StartScript() {
  Script& s = TheScript();
  // Earlier queues, log and watcher are dropped before scripting is switched on.
  s = Script{};
  s.on = true;
}

void TDialogs::StopScript() {
  // Dialogs are shown for real again and the log is emptied.
  TheScript() = Script{};
}

bool TDialogs::Scripted() {
  return TheScript().on;
}

void TDialogs::SetNextFileName(std::optional<QString> name) {
  TheScript().file_names.push_back(std::move(name));
}

void TDialogs::SetNextFilter(const QString& filter) {
  TheScript().filters.push_back(filter);
}

void TDialogs::SetNextAnswer(QMessageBox::StandardButton answer) {
  TheScript().answers.push_back(answer);
}

void TDialogs::SetWatcher(std::function<void(const Asked&)> watcher) {
  TheScript().watcher = std::move(watcher);
}

const std::vector<TDialogs::Asked>& TDialogs::Log() {
  return TheScript().log;
}

int TDialogs::Unanswered() {
  int n = 0;
  // Counts dialogs answered by default because their queue was empty.
  for (const auto& a : TheScript().log) n += a.answered ? 0 : 1;
  return n;
}

int TDialogs::QueuedLeft() {
  const Script& s = TheScript();
  // Entries not yet used in any queue; zero means every queued answer was taken.
  return static_cast<int>(s.file_names.size() + s.filters.size() + s.answers.size());
}

}  // namespace cimtekercs
