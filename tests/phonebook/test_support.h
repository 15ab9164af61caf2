// Helpers shared by the core tests: a scratch folder, file bytes, scripted prompts, child processes.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/bookprompts.h"
#include "phonebook/recordstore.h"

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
// and returns its exit status; -1 when it did not exit normally. Under a file-size limit the child
// ignores SIGXFSZ, as both programs do, so that the library's writes meet EFBIG.
struct ChildOptions {
  long file_size_limit = -1;
  bool drop_privileges = false;
};
int RunInChild(const std::function<int()>& body, ChildOptions options = {});

// Runs the built cimtekercs-cli with `args` and collects what it printed. The limits apply to the
// command alone; it gets SIGXFSZ's default action, so a command that did not ignore it would die.
struct CliOptions {
  long file_size_limit = -1;      // RLIMIT_FSIZE, bytes
  long open_files_limit = -1;     // RLIMIT_NOFILE
  long address_space_limit = -1;  // RLIMIT_AS, bytes
  std::string stdout_path{};      // standard output goes here instead of being collected
};
struct CliResult {
  int status;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
  int signal = 0;  // the signal that ended it, 0 when it exited
};
CliResult RunCli(const std::vector<std::string>& args, const CliOptions& options = {});

// A command started and not yet waited for, so that many can run at once.
class RunningCli {
 public:
  RunningCli(const std::vector<std::string>& args, const CliOptions& options = {});
  ~RunningCli();
  RunningCli(const RunningCli&) = delete;
  RunningCli& operator=(const RunningCli&) = delete;
  CliResult Wait();

 private:
  std::string dir_;
  int pid_ = -1;
  bool stdout_collected_ = true;
};

// Another process holding the lock of the book at `path` (booklock.h) until Release or its end.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path);
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  // Whether the other process got the lock.
  bool Holding() const { return holding_; }
  void Release();

 private:
  int pid_ = -1;
  int release_fd_ = -1;
  bool holding_ = false;
};

// A store holding the texts of `records`, in order.
RecordStore StoreOf(const std::vector<TAdatlap>& records);

// The code of the TIOError that `action` throws; 0 when it throws none.
int ErrorCodeOf(const std::function<void()>& action);

}  // namespace cimtekercs::testing
