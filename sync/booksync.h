// A vCard book kept in step with a CardDAV address book: the engine (vdirsyncer) syncs a folder of
// one file per card with the server; this keeps that folder in step with the book before and
// after, and counts what went each way. No card is compared or merged here beyond that.
#pragma once

#include <string>

#include "phonebook/recordfile.h"
#include "sync/syncplaces.h"
#include "sync/vdirsyncer.h"

namespace cimtekercs::sync {

struct TSyncOptions {
  TConflictChoice conflict = TConflictChoice::Both;
  // Lets a sync delete more than half of a side's cards.
  bool force = false;
};

struct TSyncCounts {
  int sent = 0;
  int received = 0;
  int deleted = 0;
  int conflicts = 0;
  bool operator==(const TSyncCounts&) const = default;
};

// "Küldve: 1, fogadva: 2, törölve: 0, ütközés: 0"
std::string CountsText(const TSyncCounts& counts);

// The property that marks the server's version of a card changed on both sides, kept beside the
// book's (TConflictChoice::Both): its value is the UID of the book's version.
inline constexpr const char* kConflictProperty = "X-CIMTEKERCS-SYNC-CONFLICT";

// Syncs the vCard book at `book_path` with the account's address book, holding the book's lock
// (waiting as a command-line writer does). The book is written only when the sync went through,
// and only with what it brought: cards without a UID get one, cards the server changed or added
// come in whole, cards deleted on the server go; every other card keeps its bytes. The replaced
// file is kept as a previous version, and so is the losing side's card of a conflict decided for
// one side. TSyncError (Hungarian text) on failure, the book as it was; TBookInUse when another
// writer holds the book.
TSyncCounts SyncBook(const std::string& book_path, const TSyncAccount& account,
                     const TSyncOptions& options);
// The same through `held`, an open file of the book that holds its lock already (a window's,
// shared with it): the sync works under that lock and never waits for it. TSyncError when `held`
// is no longer the book's file.
TSyncCounts SyncBook(const std::string& book_path, const TSyncAccount& account,
                     const TSyncOptions& options, RecordFile held);

}  // namespace cimtekercs::sync
