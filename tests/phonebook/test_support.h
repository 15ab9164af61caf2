// Helpers shared by the core tests: a scratch folder, file bytes, scripted prompts, child processes.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/bookprompts.h"

namespace cimtekercs::testing {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::vector<std::string> FolderEntries(const std::string& folder);

// A record with the given surname (and given name), as the window's commit would build it.
TAdatlap Person(const std::string& vnev, const std::string& knev = "");
// The file image of records, link words as a whole-list write leaves them.
std::string BookBytes(const std::vector<TAdatlap>& records);

// Answers the document's questions from a script and records what was asked.
class ScriptedPrompts : public TBookPrompts {
 public:
  std::deque<std::optional<std::string>> file_names;
  std::deque<TAnswer> answers;
  std::vector<std::string> asked;   // captions of questions, in order
  std::vector<std::string> errors;  // texts of errors shown

  std::optional<std::string> AskSaveFileName() override;
  TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  TAnswer AskYesNo(const std::string& text, const std::string& caption) override;
  void ShowError(const std::string& text, const std::string& caption) override;
  std::string last_text;
};

// Runs `body` in a child process (optionally under a file-size limit or as an unprivileged user)
// and returns its exit status; -1 when it did not exit normally.
struct ChildOptions {
  long file_size_limit = -1;
  bool drop_privileges = false;
};
int RunInChild(const std::function<int()>& body, ChildOptions options = {});

// Runs the built cimtekercs-cli with `args` and collects what it printed.
struct CliResult {
  int status;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};
CliResult RunCli(const std::vector<std::string>& args);

}  // namespace cimtekercs::testing
