// cimtekercs-cli sync: keeps a vCard book in step with a CardDAV address book.
#include <limits.h>
#include <stdlib.h>

#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/lineoutput.h"
#include "handover/booklending.h"
#include "phonebook/ioerror.h"
#include "sync/booksync.h"
#include "sync/syncplaces.h"

namespace cimtekercs::cli {
namespace {

using namespace sync;

// --conflict defaults to "both"; any other spelling throws UsageError before the book or the
// server is touched.
TConflictChoice ReadConflict(const Args& args) {
  const std::string choice = args.Value("conflict", "both");
  if (choice == "both") return TConflictChoice::Both;
  if (choice == "book") return TConflictChoice::Book;
  if (choice == "server") return TConflictChoice::Server;
  throw UsageError("--conflict takes both, book or server, not '" + choice + "'");
}

// realpath resolves relative parts and symbolic links, so the same book is found however it was
// named; if it fails, for example because the file is missing, the path is used as given.
std::string AbsolutePath(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
}

int RunSync(const std::vector<std::string>& raw) {
  // --url, --user, --password-command and --conflict take values; --force is a flag.
  const Args args(raw, {"url", "user", "password-command", "conflict"}, {"force"});
  if (args.Positionals().size() != 1) throw UsageError("sync takes exactly one BOOK");
  const std::string& book = args.Positionals()[0];
  TSyncOptions options;
  options.conflict = ReadConflict(args);
  options.force = args.Flag("force");
  try {
    // The account given now is kept for the next time; one given before is used as it was.
    TSyncAccount account = LoadAccount(book).value_or(TSyncAccount{});
    // The copy made before the options are applied lets the account be saved only when the command
    // line actually changed it.
    const TSyncAccount kept = account;
    if (args.Has("url")) account.url = args.Value("url");
    if (args.Has("user")) account.user = args.Value("user");
    if (args.Has("password-command")) account.password_command = args.Value("password-command");
    // The check follows the merge, so a later sync of the same book needs neither option.
    if (account.url.empty() || account.user.empty()) {
      throw UsageError(
          "the first sync of a book needs --url and --user (they are kept for the next ones)");
    }
    // A window of the running program that holds the book lends it for the sync, and reads it
    // again afterwards; one with unsaved changes keeps it.
    handover::TBookLoan loan = handover::BorrowBook(AbsolutePath(book));
    // A window with unsaved changes refuses the loan; the sync does not start and the status is
    // kExitFailure.
    if (loan.refused) {
      std::cerr << "A címtekercs nyitva van egy ablakban, mentetlen változásokkal: mentse "
                   "őket, és próbálja újra.\n";
      return kExitFailure;
    }
    // Sync errors and a book held by another program surface as exceptions and are caught below,
    // so the loan is released and the account saved only after a sync that succeeded.
    const TSyncCounts counts = SyncBook(book, account, options);
    loan.Release();
    // A first sync that fails therefore keeps no account, and its --url and --user must be given
    // again.
    if (!(account == kept)) SaveAccount(book, account);
    LineOutput out;
    // The counts are the command's only output on standard output: one line.
    out.Line(CountsText(counts));
    out.Flush();
    return kExitOk;
  } catch (const TSyncError& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  } catch (const TBookInUse&) {
    std::cerr << "A címtekercset egy másik program használja (egy ablak vagy parancs): "
                 "zárja be, és próbálja újra.\n";
    return kExitFailure;
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
}

}  // namespace

const Command& SyncCommand() {
  static const Command command{
      "sync", "keeps a vCard book in step with a CardDAV address book (through vdirsyncer)",
      "usage: cimtekercs-cli sync BOOK [--url URL] [--user NAME] [--password-command CMD]\n"
      "                           [--conflict both|book|server] [--force]\n"
      "\n"
      "Syncs the vCard book BOOK with the CardDAV address book at URL both ways, through\n"
      "the vdirsyncer program: cards added, changed or deleted on either side reach the\n"
      "other. The first sync of a book needs --url (the address book's own address) and\n"
      "--user; they are kept for the book under $XDG_CONFIG_HOME/cimtekercs/sync/, the\n"
      "password never. The password is the standard output of --password-command (run\n"
      "by sh, kept with the account), or else the desktop keyring's entry with the\n"
      "attributes service cimtekercs, url URL, user NAME (secret-tool store ...).\n"
      "A card changed on both sides: --conflict both (the default) keeps both versions\n"
      "in the book, the server's marked X-CIMTEKERCS-SYNC-CONFLICT so the duplicates\n"
      "window pairs them; book or server keeps that side's and the other as a previous\n"
      "version of the book. A sync that would delete more than half of a side's cards\n"
      "stops and asks for --force. Cards without a UID get one first: the only change\n"
      "sync makes to a card. The book is held (locked) while it runs; a window of the\n"
      "running program that has it open lends it and reads it again afterwards, unless\n"
      "it holds unsaved changes (then the sync stops, exit status 1).\n"
      "Prints one line: Küldve: N, fogadva: N, törölve: N, ütközés: N.\n"
      "Exit status: 0 when synced, 1 on an error (said on standard error in Hungarian,\n"
      "with the server's words; the book stays as it was), 2 on bad usage.\n",
      RunSync, kExitFailure};
  return command;
}

}  // namespace cimtekercs::cli
