/*
 * Test helpers: a scratch folder removed on destruction, whole-file reads and writes, book bytes
 * built from records with their links set, scripted dialog answers, running code or the
 * command-line program in a forked child under resource limits, and a process that holds a book's
 * flock. Children carry the limits, privilege drops and locks so they end with that process and
 * leave the test runner untouched. Every forking helper flushes stdio first so output buffered in
 * the parent is not printed twice.
 */
#include "tests/phonebook/test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "phonebook/ioerror.h"

namespace cimtekercs::testing {

ScratchDir::ScratchDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/cimtekercs-test-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Owner rights are added back to the scratch folder first so remove_all can empty it after a
  // test took them away; errors are ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The file is created or truncated; a failure to open or write is not reported.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Only the names are kept, in the iterator's unspecified order.
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TAdatlap Person(const std::string& vnev, const std::string& knev) {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(vnev);
  r.knev.Store(knev);
  return r;
}

std::string BookBytes(const std::vector<TAdatlap>& records) {
  std::string bytes;
  for (std::size_t i = 0; i < records.size(); ++i) {
    TAdatlap r = records[i];
    // Links are one-based positions with 0 for none: three records get previous links 0, 1, 2 and
    // next links 2, 3, 0.
    r.SetPrevLink(static_cast<std::uint32_t>(i));
    r.SetNextLink(i + 1 < records.size() ? static_cast<std::uint32_t>(i + 2) : 0);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

std::optional<std::string> ScriptedPrompts::AskSaveFileName() {
  asked.push_back("save dialog");
  // An empty queue acts as a cancelled dialog.
  if (file_names.empty()) return std::nullopt;
  auto name = file_names.front();
  file_names.pop_front();
  return name;
}

TAnswer ScriptedPrompts::AskYesNoCancel(const std::string& text, const std::string& caption) {
  asked.push_back(caption);
  last_text = text;
  // Running out of answers is taken as Cancel here and as No in AskYesNo.
  if (answers.empty()) return TAnswer::Cancel;
  const TAnswer a = answers.front();
  answers.pop_front();
  return a;
}

TAnswer ScriptedPrompts::AskYesNo(const std::string& text, const std::string& caption) {
  asked.push_back(caption);
  last_text = text;
  if (answers.empty()) return TAnswer::No;
  const TAnswer a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedPrompts::ShowError(const std::string& text, const std::string& caption) {
  asked.push_back(caption);
  errors.push_back(text);
}

int RunInChild(const std::function<int()>& body, ChildOptions options) {
  std::fflush(nullptr);  // the child must not print what the parent had buffered
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (options.file_size_limit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                   static_cast<rlim_t>(options.file_size_limit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(120);
    }
    if (options.drop_privileges && ::geteuid() == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(121);
    }
    int status = 122;
    try {
      // Exit codes 120 and 121 mark a failed limit or privilege drop, 123 an escaping exception;
      // _exit skips the parent's exit handlers in the child.
      status = body();
    } catch (...) {
      status = 123;
    }
    ::_exit(status);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // -1 covers a failed fork or wait and a child that did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RunningCli::RunningCli(const std::vector<std::string>& args, const CliOptions& options) {
  std::string pattern =
      std::filesystem::temp_directory_path().string() + "/cimtekercs-cli-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  const std::string out_path = options.stdout_path.empty() ? dir_ + "/out" : options.stdout_path;
  // A caller-given stdout file is left in place and not read back by Wait.
  stdout_collected_ = options.stdout_path.empty();
  const std::string err_path = dir_ + "/err";
  std::fflush(nullptr);  // the child must not print what the parent had buffered
  pid_ = ::fork();
  // The parent returns at once and collects the child in Wait; the rest runs only in the child.
  if (pid_ != 0) return;
  if (!std::freopen(out_path.c_str(), "w", stdout) || !std::freopen(err_path.c_str(), "w", stderr)) {
    ::_exit(124);
  }
  ::signal(SIGXFSZ, SIG_DFL);
  const auto limit = [](int resource, long value) {
    if (value < 0) return;
    const rlimit l{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    if (::setrlimit(resource, &l) != 0) ::_exit(120);
  };
  limit(RLIMIT_FSIZE, options.file_size_limit);
  limit(RLIMIT_NOFILE, options.open_files_limit);
  limit(RLIMIT_AS, options.address_space_limit);
  std::vector<char*> argv;
  static std::string program = CIMTEKERCS_CLI;
  argv.push_back(program.data());
  // execv needs non-const char pointers, so the arguments are copied into writable strings.
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(125);
}

RunningCli::~RunningCli() {
  if (pid_ > 0) Wait();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

CliResult RunningCli::Wait() {
  CliResult result{-1, "", "", 0};
  if (pid_ <= 0) return result;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Clearing pid_ makes a second Wait, and the destructor, return the empty result instead of
  // waiting again.
  pid_ = -1;
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (stdout_collected_) result.out = ReadBytes(dir_ + "/out");
  result.err = ReadBytes(dir_ + "/err");
  return result;
}

CliResult RunCli(const std::vector<std::string>& args, const CliOptions& options) {
  RunningCli running(args, options);
  return running.Wait();
}

LockHolder::LockHolder(const std::string& path) {
  int ready[2];
  int release[2];
  // Commands started later must not keep the pipes open, or the holder would never hear the end.
  if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    // The child reports whether its non-blocking exclusive flock succeeded, then blocks until the
    // release pipe reaches end of file and exits, dropping the lock.
    const int fd = ::open(path.c_str(), O_RDWR);
    const char got = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
    if (::write(ready[1], &got, 1) != 1) ::_exit(1);
    char ignored;
    while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  char got = '0';
  if (::read(ready[0], &got, 1) != 1) got = '0';
  ::close(ready[0]);
  // A failed open, lock or pipe read all leave holding_ false.
  holding_ = got == '1';
}

void LockHolder::Release() {
  if (pid_ <= 0) return;
  ::close(release_fd_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  holding_ = false;
}

RecordStore StoreOf(const std::vector<TAdatlap>& records) {
  RecordStore store;
  for (const TAdatlap& r : records) {
    TAdatlap& slot = store.AppendZeroed();
    // Only the bytes before prev are copied, so the link fields stay as AppendZeroed left them.
    std::memcpy(&slot, &r, offsetof(TAdatlap, prev));
  }
  return store;
}

int ErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const TIOError& error) {
    // Any other exception propagates; no exception gives 0.
    return error.Code();
  }
  return 0;
}

}  // namespace cimtekercs::testing
