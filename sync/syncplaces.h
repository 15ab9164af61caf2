// Where a book's sync keeps its things: the account (server address, user name, how the password
// is had; never the password) under the user's configuration folder, and the sync engine's
// configuration, status and card folder under the user's data folder. One of each per book.
#pragma once

#include <optional>
#include <string>

namespace cimtekercs::sync {

struct TSyncAccount {
  std::string url;
  std::string user;
  // A command whose standard output is the password; empty: the desktop's keyring.
  std::string password_command;
  // The window syncs the book every this many minutes while it is open; 0: only when asked.
  int every_minutes = 0;
  bool operator==(const TSyncAccount&) const = default;
};

// The book's account file: $XDG_CONFIG_HOME/cimtekercs/sync/NAME.account ($HOME/.config when
// that is unset or not absolute).
std::string AccountPath(const std::string& book_path);
// The book's sync folder: $XDG_DATA_HOME/cimtekercs/sync/NAME ($HOME/.local/share likewise).
std::string SyncFolder(const std::string& book_path);

// The account kept for the book; none when there is none. TIOError when it cannot be read.
std::optional<TSyncAccount> LoadAccount(const std::string& book_path);
// Keeps the account for the book (the file private to the user). TIOError when it cannot.
void SaveAccount(const std::string& book_path, const TSyncAccount& account);

// Makes the folder and those above it that are missing, private to the user. TIOError.
void MakeFolders(const std::string& folder);

}  // namespace cimtekercs::sync
