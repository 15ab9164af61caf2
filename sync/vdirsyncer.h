// The sync engine, vdirsyncer, run as a program: its configuration for one book's folder of cards
// and its server, a run, and its failures told in Hungarian with the engine's own words.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sync/syncplaces.h"

namespace cimtekercs::sync {

// A sync that did not go through; the text is the user's, in Hungarian.
class TSyncError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A sync that stopped because it would delete more than half of one side's cards, or empty one:
// it goes through only when forced (TSyncOptions::force).
class TSyncNeedsForce : public TSyncError {
 public:
  // `reason`: what would be deleted, without the command line's advice.
  TSyncNeedsForce(const std::string& text, std::string reason)
      : TSyncError(text), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// Which side a card changed on both sides keeps.
enum class TConflictChoice { Both, Book, Server };

struct TEngineSetup {
  std::string folder;  // the book's sync folder (SyncFolder)
  TSyncAccount account;
  TConflictChoice conflict = TConflictChoice::Both;
};

// The engine's configuration: the folder's cards/ as one side, the server's address book as the
// other, its status in status/, the password fetched by the folder's `password` script
// (PasswordScript), a card changed on both sides handed to a small script that keeps both
// versions in conflicts/ and gives the engine the side that wins (the book's for Both).
std::string EngineConfig(const TEngineSetup& setup);

// The script that prints the account's password: the account's command run by sh, or the
// keyring's entry (secret-tool lookup) under KeyringAttributes, each word as it is.
std::string PasswordScript(const TSyncAccount& account);

// The attributes under which the keyring holds the password of the account.
std::vector<std::string> KeyringAttributes(const TSyncAccount& account);

// Writes the configuration and runs the engine over it: once to find the address book (the first
// time), then the sync itself, `force_delete` letting it empty a side. TSyncError on failure.
void RunEngine(const TEngineSetup& setup, bool force_delete);

// The engine program run: "vdirsyncer" on the PATH, or CIMTEKERCS_VDIRSYNCER when set.
std::string EngineProgram();

// The user's text for the engine's failure, from what it printed (`log`) and its exit status.
std::string EngineFailureText(const std::string& log, int status, const std::string& url);

}  // namespace cimtekercs::sync
