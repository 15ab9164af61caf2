#include "widgets/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <deque>

namespace cimtekercs {

namespace {

struct Script {
  bool on = false;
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

std::optional<QString> ScriptedFileName(TDialogs::Kind kind, const QString& title) {
  Script& s = TheScript();
  TDialogs::Asked asked;
  asked.kind = kind;
  asked.title = title;
  std::optional<QString> name;
  if (s.file_names.empty()) {
    asked.answered = false;
  } else {
    name = s.file_names.front();
    s.file_names.pop_front();
  }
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

// The scripted file dialog: a name in a missing folder is refused as the real save dialog does.
std::optional<QString> ScriptedFileDialog(QWidget* parent, bool save, const QString& title = {}) {
  const auto kind = save ? TDialogs::Kind::SaveFile : TDialogs::Kind::OpenFile;
  auto name = ScriptedFileName(kind, title);
  while (save && name && !FolderExists(parent, *name)) name = ScriptedFileName(kind, title);
  return name;
}

std::optional<QString> RunFileDialog(QWidget* parent, bool save) {
  if (TDialogs::Scripted()) return ScriptedFileDialog(parent, save);
  QFileDialog dialog(parent);
  TDialogs::SetUpBookFileDialog(dialog, save);
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QString name = dialog.selectedFiles().constFirst();
    if (!save || FolderExists(parent, name)) return name;
  }
  return std::nullopt;
}

// The suffix a filter such as "CSV (*.csv *.txt)" names first: "csv".
QString FirstSuffix(const QString& filter) {
  const qsizetype star = filter.indexOf(QStringLiteral("*."));
  if (star < 0) return {};
  qsizetype end = star + 2;
  while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
  return filter.mid(star + 2, end - star - 2);
}

QMessageBox::StandardButton CancelAnswer(QMessageBox::StandardButtons buttons) {
  for (const auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
    if (buttons.testFlag(b)) return b;
  }
  return QMessageBox::NoButton;
}

}  // namespace

QString MessageText(const std::string& text) {
  QString shown = QString::fromUtf8(text);
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void TDialogs::SetUpBookFileDialog(QFileDialog& dialog, bool save) {
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(kBookSuffix);
  dialog.setNameFilter(kBookFilter);
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
}

std::optional<QString> TDialogs::AskOpenFileName(QWidget* parent) {
  return RunFileDialog(parent, false);
}

std::optional<QString> TDialogs::AskSaveFileName(QWidget* parent) {
  return RunFileDialog(parent, true);
}

std::optional<TDialogs::FileChoice> TDialogs::AskFile(QWidget* parent, bool save,
                                                      const QString& title,
                                                      const QStringList& filters,
                                                      const QString& default_suffix) {
  if (Scripted()) {
    const auto name = ScriptedFileDialog(parent, save, title);
    Script& s = TheScript();
    QString filter = filters.value(0);
    if (!s.filters.empty()) {
      filter = s.filters.front();
      s.filters.pop_front();
    }
    if (!name) return std::nullopt;
    return FileChoice{*name, filter};
  }
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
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
      asked.answered = false;
    }
    if (s.watcher) s.watcher(asked);
    s.log.push_back(asked);
    return answer;
  }
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TDialogs::StartScript() {
  Script& s = TheScript();
  s = Script{};
  s.on = true;
}

void TDialogs::StopScript() {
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
  for (const auto& a : TheScript().log) n += a.answered ? 0 : 1;
  return n;
}

int TDialogs::QueuedLeft() {
  const Script& s = TheScript();
  return static_cast<int>(s.file_names.size() + s.filters.size() + s.answers.size());
}

}  // namespace cimtekercs
