#include "sync/booksync.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/bookstorage.h"
#include "phonebook/booktexts.h"
#include "phonebook/fileidentity.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "sync/cardsplit.h"
#include "versions/keepversion.h"

namespace cimtekercs::sync {

namespace {

// A folder's card files by the UID they hold.
struct TCardFile {
  std::string name;
  std::string bytes;
};
using TCardFolder = std::map<std::string, TCardFile>;

std::string ReadWhole(const RecordFile& file) {
  std::string bytes(file.Size(), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

std::string ReadPath(const std::string& path) {
  return ReadWhole(RecordFile::OpenForReading(path));
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TCardFolder ReadCardFolder(const std::string& folder) {
  TCardFolder cards;
  for (const std::string& name : Entries(folder)) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".vcf") != 0) continue;
    std::string bytes = ReadPath(folder + "/" + name);
    std::string uid = CardUid(bytes);
    if (uid.empty()) uid = "file:" + name;
    cards[uid] = {name, std::move(bytes)};
  }
  return cards;
}

// A card file written whole or not at all.
void WriteCardFile(const std::string& path, const std::string& bytes) {
  TNewFile file(path);
  file.File().WriteAt(0, bytes.data(), bytes.size());
  file.File().Sync();
  file.Commit(/*replace=*/true);
}

// A file name for a card of the book: its UID where that is a safe name, else a hash of it.
std::string CardFileName(const std::string& uid) {
  const bool safe = !uid.empty() && uid.size() < 200 && uid[0] != '.' &&
                    std::all_of(uid.begin(), uid.end(), [](char c) {
                      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                             c == '.' || c == '@';
                    });
  return (safe ? uid : MadeUid(uid, 1)) + ".vcf";
}

void RemoveFolder(const std::string& folder) {
  for (const std::string& name : Entries(folder)) ::unlink((folder + "/" + name).c_str());
  ::rmdir(folder.c_str());
}

// A copy of the folder (hard links: the engine replaces files, it never writes into them).
void CopyFolder(const std::string& from, const std::string& to) {
  RemoveFolder(to);
  MakeFolders(to);
  for (const std::string& name : Entries(from)) {
    const std::string source = from + "/" + name;
    const std::string target = to + "/" + name;
    if (::link(source.c_str(), target.c_str()) != 0) WriteCardFile(target, ReadPath(source));
  }
}

void RestoreFolder(const std::string& saved, const std::string& folder) {
  RemoveFolder(folder);
  if (::rename(saved.c_str(), folder.c_str()) != 0) throw TIOError::FromErrno(errno);
}

// A card changed on both sides, as the engine's resolver kept it.
struct TConflict {
  std::string book;
  std::string server;
};

std::vector<TConflict> ReadConflicts(const std::string& folder) {
  std::vector<TConflict> conflicts;
  for (const std::string& name : Entries(folder)) {
    const std::string suffix = ".book";
    if (name.size() <= suffix.size() || name.compare(name.size() - 5, 5, suffix) != 0) continue;
    const std::string stem = folder + "/" + name.substr(0, name.size() - 5);
    conflicts.push_back({ReadPath(stem + ".book"), ReadPath(stem + ".server")});
  }
  return conflicts;
}

// A changed book is written as a new file put in its place, never in place (as a vCard book's full
// save): asked before the engine runs, so that a folder that takes no new file leaves both sides
// as they were.
void CheckFolderTakesNewFile(const std::string& book_path) {
  try {
    TNewFile probe(ResolvedPath(book_path));
  } catch (const TIOError& error) {
    if (error.Code() != kFileAccessDenied) throw;
    throw TIOError(kFileAccessDenied, booktexts::kNoNewFileInFolder);
  }
}

bool MoreThanHalf(std::size_t part, std::size_t whole) {
  return whole > 0 && part * 2 > whole;
}

[[noreturn]] void NeedForce(const std::string& reason) {
  throw TSyncNeedsForce(reason + ". Ha ez így jó, adja meg a --force kapcsolót", reason);
}

TSyncCounts SyncLockedBook(RecordFile file, const std::string& book_path,
                           const TSyncAccount& account, const TSyncOptions& options);

}  // namespace

std::string CountsText(const TSyncCounts& counts) {
  return "Küldve: " + std::to_string(counts.sent) +
         ", fogadva: " + std::to_string(counts.received) +
         ", törölve: " + std::to_string(counts.deleted) +
         ", ütközés: " + std::to_string(counts.conflicts);
}

TSyncCounts SyncBook(const std::string& book_path, const TSyncAccount& account,
                     const TSyncOptions& options) {
  return SyncLockedBook(OpenLockedBook(book_path, kCliLockWait), book_path, account, options);
}

TSyncCounts SyncBook(const std::string& book_path, const TSyncAccount& account,
                     const TSyncOptions& options, RecordFile held) {
  if (!held.TryLock()) throw TBookInUse();
  if (!held.IsFileAt(book_path)) {
    throw TSyncError(
        "A címtekercs file-ját egy másik program megváltoztatta, amióta az ablak beolvasta; "
        "nyissa meg újra, és szinkronizáljon azután");
  }
  return SyncLockedBook(std::move(held), book_path, account, options);
}

namespace {

TSyncCounts SyncLockedBook(RecordFile file, const std::string& book_path,
                           const TSyncAccount& account, const TSyncOptions& options) {
  if (!StorageForFile(book_path)->KeepsExtras()) {
    throw TSyncError(
        "Egy .cir címtekercs nem szinkronizálható: előbb mentse vCard címtekercsként (File ▸ "
        "Save As..., .vcf), vagy alakítsa át: cimtekercs-cli convert");
  }
  CheckFolderTakesNewFile(book_path);
  const std::optional<TFileIdentity> read_as = FileIdentityOf(file);
  TSplitBook book = SplitBook(ReadWhole(file));

  // Every card gets a UID before it first goes up (a second card with the same UID too): the only
  // change sync makes to a card.
  TSyncCounts counts;
  bool book_changed = false;
  std::vector<std::string> uids;
  std::set<std::string> seen;
  for (std::string& card : book.cards) {
    std::string uid = CardUid(card);
    if (uid.empty() || seen.count(uid) > 0) {
      unsigned salt = 0;
      do {
        uid = MadeUid(card, salt++);
      } while (seen.count(uid) > 0);
      card = WithUid(WithoutProperty(card, "UID"), uid);
      book_changed = true;
    }
    seen.insert(uid);
    uids.push_back(uid);
  }

  const std::string folder = SyncFolder(book_path);
  const std::string cards = folder + "/cards";
  const std::string status = folder + "/status";
  const std::string conflicts = folder + "/conflicts";
  MakeFolders(cards);
  MakeFolders(status);
  RemoveFolder(conflicts);
  MakeFolders(conflicts);

  // The folder holds the book as the last sync left it: what differs is the book's own change.
  const TCardFolder last = ReadCardFolder(cards);
  std::size_t gone = 0;
  for (const auto& [uid, card] : last) gone += seen.count(uid) == 0 ? 1 : 0;
  if (!options.force && MoreThanHalf(gone, last.size())) {
    NeedForce("A címtekercsből " + std::to_string(gone) + " kártya törlődött a legutóbbi " +
              std::to_string(last.size()) + "-ból/ből: a kiszolgálóról is törlődnének");
  }
  for (const auto& [uid, card] : last) {
    if (seen.count(uid) > 0) continue;
    ::unlink((cards + "/" + card.name).c_str());
    ++counts.deleted;
  }
  for (std::size_t i = 0; i < book.cards.size(); ++i) {
    const auto was = last.find(uids[i]);
    if (was != last.end() && was->second.bytes == book.cards[i]) continue;
    const std::string name = was != last.end() ? was->second.name : CardFileName(uids[i]);
    WriteCardFile(cards + "/" + name, book.cards[i]);
    ++counts.sent;
  }
  const TCardFolder before = ReadCardFolder(cards);

  // Kept to go back to when the server's side would empty more than half of the book.
  CopyFolder(cards, folder + "/cards.before");
  CopyFolder(status, folder + "/status.before");
  TEngineSetup setup{folder, account, options.conflict};
  RunEngine(setup, options.force);

  TCardFolder after = ReadCardFolder(cards);
  std::size_t deleted_there = 0;
  for (const auto& [uid, card] : before) deleted_there += after.count(uid) == 0 ? 1 : 0;
  if (!options.force && MoreThanHalf(deleted_there, before.size())) {
    RestoreFolder(folder + "/cards.before", cards);
    RestoreFolder(folder + "/status.before", status);
    NeedForce("A kiszolgálóról " + std::to_string(deleted_there) + " kártya törlődött a " +
              std::to_string(before.size()) + "-ból/ből: a címtekercsből is törlődnének");
  }
  RemoveFolder(folder + "/cards.before");
  RemoveFolder(folder + "/status.before");

  // The server's side into the book: changed cards in their places, deleted ones out, new ones
  // at the end.
  TSplitBook synced;
  synced.head = book.head;
  synced.tail = book.tail;
  for (std::size_t i = 0; i < book.cards.size(); ++i) {
    const auto now = after.find(uids[i]);
    if (now == after.end()) {
      ++counts.deleted;
      book_changed = true;
      continue;
    }
    if (now->second.bytes != book.cards[i]) {
      ++counts.received;
      book_changed = true;
    }
    synced.cards.push_back(now->second.bytes);
    synced.between.push_back(book.between[i]);
  }
  for (const auto& [uid, card] : after) {
    if (seen.count(uid) > 0) continue;
    synced.cards.push_back(card.bytes);
    synced.between.emplace_back();
    ++counts.received;
    book_changed = true;
  }

  const std::vector<TConflict> found = ReadConflicts(conflicts);
  counts.conflicts = static_cast<int>(found.size());
  std::vector<std::string> lost;
  for (const TConflict& conflict : found) {
    if (options.conflict == TConflictChoice::Both) {
      // The server's version beside the book's, with a UID of its own, marked as its pair.
      const std::string uid = CardUid(conflict.book);
      std::string copy =
          WithoutProperty(WithoutProperty(conflict.server, "UID"), kConflictProperty);
      copy = WithLine(WithUid(copy, MadeUid(conflict.server, 99)),
                      std::string(kConflictProperty) + ":" + uid);
      WriteCardFile(cards + "/" + CardFileName(CardUid(copy)), copy);
      synced.cards.push_back(copy);
      synced.between.emplace_back();
      book_changed = true;
    } else {
      lost.push_back(options.conflict == TConflictChoice::Book ? conflict.server : conflict.book);
    }
  }
  if (options.conflict == TConflictChoice::Both && !found.empty()) {
    RunEngine(setup, false);
    counts.sent += counts.conflicts;
  }

  if (book_changed) {
    // Another program that wrote the book meanwhile ignored its lock: its book is not overwritten.
    if (FileIdentityAt(book_path) != read_as) {
      throw TSyncError(
          "A címtekercset egy másik program megváltoztatta a szinkronizálás közben; a következő "
          "szinkronizálás hozza rendbe");
    }
    const std::string bytes = JoinBook(synced);
    // Never in place, as a vCard book's full save: a write stopped part-way there would join one
    // card's start to another's end.
    ReplaceBook(
        file, book_path,
        [&](RecordFile& out, bool) -> std::uint64_t {
          out.WriteAt(0, bytes.data(), bytes.size());
          return bytes.size();
        },
        0666, TNoNewFile::kRefuse);
  }
  // The losing side of a conflict decided for one side: the book as it is with that card as the
  // losing side had it, kept as a previous version.
  if (!lost.empty()) {
    TSplitBook version = synced;
    for (const std::string& card : lost) {
      const std::string uid = CardUid(card);
      for (std::string& kept : version.cards) {
        if (CardUid(kept) == uid) kept = card;
      }
    }
    const std::string bytes = JoinBook(version);
    versions::KeepAsVersion(book_path, [&](const std::string& path) {
      TNewFile out(path);
      out.File().WriteAt(0, bytes.data(), bytes.size());
      out.File().Sync();
      out.Commit(/*replace=*/false);
    });
  }
  return counts;
}

}  // namespace

}  // namespace cimtekercs::sync
