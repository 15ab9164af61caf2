#include "tests/phonebook/test_support.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cimtekercs::testing {

ScratchDir::ScratchDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/cimtekercs-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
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
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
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
    r.SetPrevLink(static_cast<std::uint32_t>(i));
    r.SetNextLink(i + 1 < records.size() ? static_cast<std::uint32_t>(i + 2) : 0);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

std::optional<std::string> ScriptedPrompts::AskSaveFileName() {
  asked.push_back("save dialog");
  if (file_names.empty()) return std::nullopt;
  auto name = file_names.front();
  file_names.pop_front();
  return name;
}

TAnswer ScriptedPrompts::AskYesNoCancel(const std::string& text, const std::string& caption) {
  asked.push_back(caption);
  last_text = text;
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
      status = body();
    } catch (...) {
      status = 123;
    }
    ::_exit(status);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CliResult RunCli(const std::vector<std::string>& args) {
  ScratchDir scratch;
  const std::string out_path = scratch.File("out");
  const std::string err_path = scratch.File("err");
  std::fflush(nullptr);  // the child must not print what the parent had buffered
  const pid_t pid = ::fork();
  if (pid < 0) return {-1, "", ""};
  if (pid == 0) {
    if (!std::freopen(out_path.c_str(), "w", stdout) || !std::freopen(err_path.c_str(), "w", stderr)) {
      ::_exit(124);
    }
    std::vector<char*> argv;
    static std::string program = CIMTEKERCS_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(125);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out_path), ReadBytes(err_path)};
}

}  // namespace cimtekercs::testing
