/*
 * Drives the vdirsyncer program for one book. RunEngine writes the configuration from EngineConfig
 * and the password script from PasswordScript into the sync folder, runs discover when either
 * changed, then sync, each through Run with all output in vdirsyncer.log. A failed run is turned
 * into Hungarian text by EngineFailureText from that log and thrown as TSyncError, or as
 * TSyncNeedsForce when the engine refuses to empty a side. Cards changed on both sides go to the
 * kResolver shell script named in the configuration.
 */
#include "sync/vdirsyncer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "phonebook/ioerror.h"

namespace cimtekercs::sync {

namespace {

// The engine's configuration values are JSON.
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", c);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Json(items[i]);
  return out + "]";
}

// Given the conflicts folder, the choice, the book's version and the server's: keeps both, then
// makes both files the winner's, as the engine wants them back.
constexpr const char* kResolver =
    "n=\"$1/$(date +%s%N)-$$\"; cp \"$3\" \"$n.book\" && cp \"$4\" \"$n.server\" || exit 1; "
    "if [ \"$2\" = server ]; then cp \"$4\" \"$3\"; else cp \"$3\" \"$4\"; fi";

// Any value but server makes the resolver keep the book's card, so Both and Book give the engine
// the same winner and differ only in the word passed as $2.
const char* ChoiceName(TConflictChoice choice) {
  switch (choice) {
    case TConflictChoice::Book:
      return "book";
    case TConflictChoice::Server:
      return "server";
    case TConflictChoice::Both:
      break;
  }
  return "both";
}

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string, which RunEngine then sees as a changed
  // file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the engine with `args`, what it prints going to `log_path`; its exit status (127: it
// could not be started).
int Run(const std::vector<std::string>& args, const std::string& log_path) {
  const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (log < 0) throw TIOError::FromErrno(errno);
  std::vector<char*> argv;
  // argv points into the strings of args, which stay alive until the child has called execvp.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(log);
    throw TIOError::FromErrno(errno);
  }
  if (child == 0) {
    // The child reads from /dev/null and writes both output streams to the log; the dup2 copies do
    // not carry O_CLOEXEC, so they stay open across execvp.
    const int none = ::open("/dev/null", O_RDONLY);
    if (none >= 0) ::dup2(none, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(log);
  int status = 0;
  // waitpid is retried when a signal interrupts it; a killed child reports 128 plus its signal,
  // such as 137 for signal 9.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw TIOError::FromErrno(errno);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // A failed write that left errno unset still throws, as EIO.
  if (!out) throw TIOError::FromErrno(errno ? errno : EIO);
}

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s', which sh reads back as the same word.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::vector<std::string> KeyringAttributes(const TSyncAccount& account) {
  // Three name and value pairs, in the order secret-tool lookup takes them.
  return {"service", "cimtekercs", "url", account.url, "user", account.user};
}

std::string PasswordScript(const TSyncAccount& account) {
  std::string script =
      "#!/bin/sh\n# Made by cimtekercs: prints the account's password (it holds none).\nexec ";
  if (!account.password_command.empty()) {
    // exec replaces the script's shell, so the engine gets the command's or secret-tool's output
    // and exit status directly.
    script += "sh -c " + ShellQuoted(account.password_command);
  } else {
    script += "secret-tool lookup";
    for (const std::string& attribute : KeyringAttributes(account))
      script += " " + ShellQuoted(attribute);
  }
  return script + "\n";
}

std::string EngineConfig(const TEngineSetup& setup) {
  // The engine takes each word of a fetch command for a path and normalises it ("http://h/b/"
  // becomes "http:/h/b"): the words go into a script of the folder's, whose path it keeps.
  const std::vector<std::string> password = {"command", setup.folder + "/password"};
  std::ostringstream config;
  // cimtekercs-conflict fills $0 of sh -c, so the conflicts folder and the choice become $1 and $2
  // of kResolver and the two card paths the engine adds become $3 and $4.
  config << "# Made by cimtekercs for one book; made again before every sync.\n"
         << "[general]\nstatus_path = " << Json(setup.folder + "/status") << "\n\n"
         << "[pair cimtekercs]\na = \"kartyak\"\nb = \"kiszolgalo\"\ncollections = null\n"
         << "conflict_resolution = "
         << JsonList({"command", "sh", "-c", kResolver, "cimtekercs-conflict",
                      setup.folder + "/conflicts", ChoiceName(setup.conflict)})
         << "\n\n[storage kartyak]\ntype = \"filesystem\"\npath = " << Json(setup.folder + "/cards")
         << "\nfileext = \".vcf\"\n\n"
         << "[storage kiszolgalo]\ntype = \"carddav\"\nurl = " << Json(setup.account.url)
         << "\nusername = " << Json(setup.account.user)
         << "\npassword.fetch = " << JsonList(password) << "\n";
  return config.str();
}

std::string EngineProgram() {
  const char* set = std::getenv("CIMTEKERCS_VDIRSYNCER");
  // An empty CIMTEKERCS_VDIRSYNCER counts as unset.
  return set != nullptr && set[0] != '\0' ? set : "vdirsyncer";
}

std::string EngineFailureText(const std::string& log, int status, const std::string& url) {
  if (status == 127)
    return "A vdirsyncer program nem indítható el (Debian: apt install vdirsyncer)";
  // The engine's own words: its error lines.
  std::string words;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    // Only lines beginning with error: or critical: are quoted, from the character after the colon
    // and its space.
    if (line.rfind("error:", 0) == 0 || line.rfind("critical:", 0) == 0) {
      const std::string text = line.substr(line.find(':') + 2);
      std::string said = text;
      // "Unknown error occurred for PAIR: 400, message='Bad Request', url=..." says it after the
      // pair's name.
      const std::string unknown = "Unknown error occurred for cimtekercs: ";
      if (said.rfind(unknown, 0) == 0) said = said.substr(unknown.size());
      // Empty text, the engine's advice to rerun with -vdebug, and text already quoted are left
      // out; kept parts are joined with " / ".
      if (said.empty() || Contains(said, "Use `-vdebug`") || Contains(words, said.c_str()))
        continue;
      words += (words.empty() ? "" : " / ") + said;
    }
  }
  if (words.empty()) words = "kilépési kód " + std::to_string(status);
  std::string what = "A szinkronizálás nem sikerült";
  // The kind of failure is judged from the whole log, tested in this order with the first match
  // winning: a log holding both 401 and 404 reads as rejected credentials.
  if (Contains(log, "401") || Contains(log, "Unauthorized")) {
    what = "A kiszolgáló nem fogadta el a felhasználónevet vagy a jelszót (" + url + ")";
  } else if (Contains(log, "Cannot connect") || Contains(log, "Connection refused") ||
             Contains(log, "ClientConnectorError") || Contains(log, "Name or service not known")) {
    what = "A kiszolgáló nem érhető el (" + url + ")";
  } else if (Contains(log, "completely emptied")) {
    what =
        "Az egyik oldalról minden kártya eltűnt; a másikról csak a --force kapcsolóval törlődnek";
  } else if (Contains(log, "Failed to execute command") || Contains(log, "secret-tool")) {
    what = "A jelszó nem kérhető le (jelszóparancs vagy kulcstartó)";
  } else if (Contains(log, "404") || Contains(log, "Not Found")) {
    what = "A kiszolgálón nincs ilyen címjegyzék (" + url + ")";
  } else if (Contains(log, "403") || Contains(log, "400") || Contains(log, "Bad Request") ||
             Contains(log, "415")) {
    what = "A kiszolgáló visszautasított egy kártyát (" + url + ")";
  }
  return what + ": " + words;
}

void RunEngine(const TEngineSetup& setup, bool force_delete) {
  const std::string config = setup.folder + "/vdirsyncer.conf";
  const std::string text = EngineConfig(setup);
  const std::string password = setup.folder + "/password";
  const std::string script = PasswordScript(setup.account);
  // The engine finds its address book again whenever its configuration changed, the password it
  // fetches included (as it demands).
  struct stat st {};
  // The comparison has to come before WriteText overwrites both files; a file that is missing
  // reads empty and so counts as changed.
  const bool discover = ReadAll(config) != text || ReadAll(password) != script ||
                        ::stat((setup.folder + "/status/cimtekercs.collections").c_str(), &st) != 0;
  WriteText(config, text);
  WriteText(password, script);
  // The engine runs this script, so it must be executable, and it is kept to the user alone.
  if (::chmod(password.c_str(), 0700) != 0) throw TIOError::FromErrno(errno);
  const std::string log = setup.folder + "/vdirsyncer.log";
  const std::string program = EngineProgram();
  if (discover) {
    const int status = Run({program, "-c", config, "discover", "cimtekercs"}, log);
    if (status != 0) throw TSyncError(EngineFailureText(ReadAll(log), status, setup.account.url));
  }
  std::vector<std::string> args = {program, "-c", config, "sync"};
  // --force-delete goes among the sync command's options, before the pair name.
  if (force_delete) args.push_back("--force-delete");
  args.push_back("cimtekercs");
  const int status = Run(args, log);
  if (status == 0) return;
  const std::string said = ReadAll(log);
  // The refusal to empty a side is told apart from other failures, so the caller can offer to
  // force it.
  if (Contains(said, "completely emptied")) {
    throw TSyncNeedsForce(EngineFailureText(said, status, setup.account.url),
                          "Az egyik oldalról minden kártya eltűnt, így a másikról is törlődnének");
  }
  throw TSyncError(EngineFailureText(said, status, setup.account.url));
}

}  // namespace cimtekercs::sync
