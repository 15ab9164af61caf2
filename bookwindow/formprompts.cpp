/*
 * Answers the book's questions with modal Qt dialogs. Each dialog is parented to the owner
 * widget's top-level window, or to nothing when there is no owner. The answer is the button
 * pressed, mapped onto TAnswer, and errors are shown in a critical box with a single OK button.
 */
#include "bookwindow/formprompts.h"

#include <QFile>
#include <QWidget>

#include "widgets/dialogs.h"

namespace cimtekercs {

QWidget* TFormPrompts::Parent() const {
  return owner_ ? owner_->window() : nullptr;
}

std::optional<std::string> TFormPrompts::AskSaveFileName() {
  // The second argument is true only when a book is attached and that book keeps extras. A
  // cancelled dialog gives no name.
  const auto name = TDialogs::AskSaveFileName(Parent(), book_ != nullptr && book_->KeepsExtras());
  if (!name) return std::nullopt;
  // encodeName turns the chosen name into the local file system's 8-bit form before it is returned
  // as a std::string.
  return QFile::encodeName(*name).toStdString();
}

// The questions carry the information icon, as the program always showed them.
TAnswer TFormPrompts::AskYesNoCancel(const std::string& text, const std::string& caption) {
  switch (TDialogs::Message(Parent(), QMessageBox::Information, MessageText(caption),
                            MessageText(text),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    // Cancel, and any other result such as a closed box, counts as Cancel.
    default:
      return TAnswer::Cancel;
  }
}

TAnswer TFormPrompts::AskYesNo(const std::string& text, const std::string& caption) {
  // Any result other than Yes, including a closed box, counts as No.
  return TDialogs::Message(Parent(), QMessageBox::Information, MessageText(caption),
                           MessageText(text),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
             ? TAnswer::Yes
             : TAnswer::No;
}

void TFormPrompts::ShowError(const std::string& text, const std::string& caption) {
  TDialogs::Message(Parent(), QMessageBox::Critical, MessageText(caption), MessageText(text),
                    QMessageBox::Ok);
}

}  // namespace cimtekercs
