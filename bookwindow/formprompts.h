// The phone book window's answers to its document's questions: the save dialog and message boxes.
#pragma once

#include "phonebook/adatlaplista.h"
#include "phonebook/bookprompts.h"

class QWidget;

namespace cimtekercs {

class TFormPrompts : public TBookPrompts {
 public:
  // Dialogs are shown over `owner`'s window. The save dialog offers `book`'s own kind first.
  explicit TFormPrompts(QWidget* owner, const TAdatlapLista* book = nullptr)
      : owner_(owner), book_(book) {}

  std::optional<std::string> AskSaveFileName() override;
  TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  TAnswer AskYesNo(const std::string& text, const std::string& caption) override;
  void ShowError(const std::string& text, const std::string& caption) override;

 private:
  QWidget* Parent() const;
  QWidget* owner_;
  const TAdatlapLista* book_;
};

}  // namespace cimtekercs
