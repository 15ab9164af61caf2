// The application's modal dialogs: the book file dialogs and message boxes, scriptable for tests.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace cimtekercs {

// A program text (UTF-8, two lines joined by a carriage return) as a message box shows it.
QString MessageText(const std::string& text);

class TDialogs {
 public:
  enum class Kind { OpenFile, SaveFile, Message };
  // One dialog as it was asked for.
  struct Asked {
    Kind kind = Kind::Message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    bool answered = true;
    // A file dialog's filters, in the order offered, and the one chosen at first.
    QStringList filters;
    QString first_filter;
  };

  static inline const QString kBookSuffix = QStringLiteral("cir");
  static inline const QString kBookFilter = QStringLiteral("Címtekercs File (*.cir)");
  // Beside it, vCard books, and in the open dialog both kinds at once.
  static inline const QString kVCardBookFilter = QStringLiteral("vCard címtekercs (*.vcf)");
  static inline const QString kAnyBookFilter = QStringLiteral("Minden címtekercs (*.cir *.vcf)");

  // The open and save dialogs of book files. None when the user cancels. The book filter comes
  // first and is chosen at first; the save dialog chooses the vCard one instead for a vCard book
  // (`vcard_book`). A name saved without a suffix takes the chosen filter's.
  static std::optional<QString> AskOpenFileName(QWidget* parent);
  static std::optional<QString> AskSaveFileName(QWidget* parent, bool vcard_book = false);
  // The filters and default suffix. The save dialog replaces a file without asking (a name in a
  // missing folder is refused by AskSaveFileName); the open dialog takes any typed name (a missing
  // file fails at opening).
  static void SetUpBookFileDialog(QFileDialog& dialog, bool save, bool vcard_book = false);
  static QStringList BookFilters(bool save);

  // A file dialog for other files than books: `title`, the `filters` offered (the first chosen at
  // first) and, when saving, the suffix of the chosen filter (`default_suffix` before one is chosen)
  // added to a name without one. The save dialog asks before it replaces a file and refuses a name
  // in a missing folder. None when the user cancels.
  struct FileChoice {
    QString name;
    QString filter;
  };
  static std::optional<FileChoice> AskFile(QWidget* parent, bool save, const QString& title,
                                           const QStringList& filters,
                                           const QString& default_suffix);

  // A modal message box; returns the button pressed.
  static QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons);

  // Scripting: while on, no dialog is shown; file dialogs and message boxes take the queued answers
  // in order and everything asked is logged. A dialog with no queued answer is cancelled (a message
  // box answers Cancel, or No, or OK, whichever it has) and logged as unanswered. The save dialog
  // refuses a name in a missing folder as the real one does and takes the next queued name.
  static void StartScript();
  static void StopScript();
  static bool Scripted();
  static void SetNextFileName(std::optional<QString> name);
  // The filter AskFile's next answer comes with; without one it is the first filter offered.
  static void SetNextFilter(const QString& filter);
  static void SetNextAnswer(QMessageBox::StandardButton answer);
  // Runs when a scripted dialog is asked, before it is answered: a test looks at the windows then.
  static void SetWatcher(std::function<void(const Asked&)> watcher);
  static const std::vector<Asked>& Log();
  static int Unanswered();
  static int QueuedLeft();
};

}  // namespace cimtekercs
