// The questions a phone book document asks its user, answered by whoever owns the document.
#pragma once

#include <optional>
#include <string>

namespace cimtekercs {

enum class TAnswer { Yes, No, Cancel };

// Texts are the program's own (UTF-8); two-line texts are joined by a carriage return.
class TBookPrompts {
 public:
  virtual ~TBookPrompts() = default;
  // The path to save to, or none when the user cancels.
  virtual std::optional<std::string> AskSaveFileName() = 0;
  virtual TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
  // Answers Yes or No.
  virtual TAnswer AskYesNo(const std::string& text, const std::string& caption) = 0;
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;
};

}  // namespace cimtekercs
