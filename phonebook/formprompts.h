// The phone book window's answers to its document's questions: the save dialog and message boxes.
#pragma once

#include "phonebook/bookprompts.h"

class QWidget;

namespace cimtekercs {

class TFormPrompts : public TBookPrompts {
 public:
  // Dialogs are shown over `owner`'s window.
  explicit TFormPrompts(QWidget* owner) : owner_(owner) {}

  std::optional<std::string> AskSaveFileName() override;
  TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  TAnswer AskYesNo(const std::string& text, const std::string& caption) override;
  void ShowError(const std::string& text, const std::string& caption) override;

 private:
  QWidget* Parent() const;
  QWidget* owner_;
};

}  // namespace cimtekercs
