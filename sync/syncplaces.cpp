/*
 * Places each book's sync account file and sync folder under the user's XDG configuration and data
 * folders, named after a hash of the book's real path, and reads and writes the account as
 * key=value lines. AccountPath and SyncFolder both go through BaseFolder and BookName, and throw
 * TIOError(kFileNotFound) when neither the variable nor HOME gives an absolute folder.
 */
#include "sync/syncplaces.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "versions/versionstore.h"

namespace cimtekercs::sync {

namespace {

std::string BaseFolder(const char* variable, const char* fallback) {
  const char* set = std::getenv(variable);
  // Only an absolute value counts; a relative one falls back to HOME, and a missing or relative
  // HOME leaves the base empty for Required to reject.
  if (set != nullptr && set[0] == '/') return set;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + fallback;
}

// A name for the book that no other book shares: a hash of its real path, then its own name.
std::string BookName(const std::string& book_path) {
  const std::string real = versions::RealBookPath(book_path);
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : real) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  // For /home/u/book.vcf the name is sixteen hex digits of the path's FNV-1a hash, a dash and
  // book.vcf, so two books with one file name in different folders differ.
  return std::string(hex) + "-" + real.substr(real.rfind('/') + 1);
}

std::string Required(const std::string& base) {
  if (base.empty()) throw TIOError(kFileNotFound);
  return base;
}

}  // namespace

std::string AccountPath(const std::string& book_path) {
  return Required(BaseFolder("XDG_CONFIG_HOME", "/.config")) + "/cimtekercs/sync/" +
         BookName(book_path) + ".account";
}

std::string SyncFolder(const std::string& book_path) {
  return Required(BaseFolder("XDG_DATA_HOME", "/.local/share")) + "/cimtekercs/sync/" +
         BookName(book_path);
}

void MakeFolders(const std::string& folder) {
  // Starting the search at index 1 skips the root: for /a/b, /a and then /a/b are made, an
  // existing one passing as EEXIST, and the npos round makes the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) throw TIOError::FromErrno(errno);
    if (slash == std::string::npos) break;
  }
}

std::optional<TSyncAccount> LoadAccount(const std::string& book_path) {
  std::ifstream in(AccountPath(book_path));
  if (!in) return std::nullopt;
  TSyncAccount account;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    // Lines without = or starting with # are skipped, unknown keys are ignored, a repeated key
    // keeps its last value, and a non-numeric every-minutes becomes 0 through atoi.
    if (eq == std::string::npos || line[0] == '#') continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "url") account.url = value;
    if (key == "user") account.user = value;
    if (key == "password-command") account.password_command = value;
    if (key == "every-minutes") account.every_minutes = std::atoi(value.c_str());
  }
  if (in.bad()) throw TIOError::FromErrno(EIO);
  return account;
}

void SaveAccount(const std::string& book_path, const TSyncAccount& account) {
  const std::string path = AccountPath(book_path);
  MakeFolders(path.substr(0, path.rfind('/')));
  std::ostringstream text;
  text << "# The CardDAV account of " << versions::RealBookPath(book_path)
       << " (kept by cimtekercs; never the password)\n"
       << "url=" << account.url << "\nuser=" << account.user
       << "\npassword-command=" << account.password_command
       << "\nevery-minutes=" << account.every_minutes << "\n";
  const std::string bytes = text.str();
  struct stat mode {};
  mode.st_mode = S_IFREG | 0600;
  TNewFile file(path, &mode);
  file.File().WriteAt(0, bytes.data(), bytes.size());
  // The bytes are synced before Commit(replace=true) puts the new file, mode 0600, in place of any
  // earlier account file.
  file.File().Sync();
  file.Commit(/*replace=*/true);
}

}  // namespace cimtekercs::sync
