// cimtekercs-cli versions and restore: a book's previous versions, listed and written back.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/json.h"
#include "cli/lineoutput.h"
#include "phonebook/alignedbuffer.h"
#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/bookstorage.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "phonebook/recordfile.h"
#include "versions/versionstore.h"

namespace cimtekercs::cli {
namespace {

// Local time, "2026-12-17 12:43:55"; with `iso`, "2026-12-17T12:43:55+01:00".
std::string LocalTime(std::int64_t time_us, bool iso) {
  // Integer division drops the fraction, so 1,500,000 µs gives 1 second.
  const std::time_t seconds = static_cast<std::time_t>(time_us / 1'000'000);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char text[40];
  std::strftime(text, sizeof text, iso ? "%Y-%m-%dT%H:%M:%S%z" : "%Y-%m-%d %H:%M:%S", &local);
  std::string out = text;
  // %z writes "+0100"; a colon inserted before the last two characters turns it into ISO's
  // "+01:00".
  if (iso && out.size() >= 5) out.insert(out.size() - 2, ":");  // +0100 -> +01:00
  return out;
}

int RunVersions(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {"json"});
  if (args.Positionals().size() != 1) throw UsageError("versions takes exactly one BOOK");
  const std::string& book = args.Positionals()[0];
  // Listed newest first, so index 0 is version 1, the numbering that restore takes.
  const auto versions = versions::ListVersions(book);
  // A book that is not there and has no versions is most likely a mistyped name. One that was
  // deleted still lists the versions it left, to be restored.
  struct stat st {};
  // stat runs only when no version is listed. A missing book with no versions is an error with
  // kExitFailure; an existing book with none gets a note and still ends with kExitOk.
  if (versions.empty() && ::stat(book.c_str(), &st) != 0) {
    std::cerr << book << ": " << TIOError::FromErrno(errno).what() << ".\n";
    return kExitFailure;
  }
  if (versions.empty()) std::cerr << book << ": nincs korábbi változata.\n";
  LineOutput out;
  for (std::size_t i = 0; i < versions.size(); ++i) {
    const versions::TVersion& version = versions[i];
    // Numbers start at 1, newest first, the same numbers restore takes.
    const std::string number = std::to_string(i + 1);
    const std::string records = std::to_string(version.Records());
    const std::string size = std::to_string(version.size);
    if (args.Flag("json")) {
      // Strings go through JsonString, while numbers are written as plain digits, one object per
      // line.
      out.Line("{\"number\":" + number + ",\"time\":" +
               JsonString(LocalTime(version.time_us, true)) + ",\"records\":" + records +
               ",\"size\":" + size + ",\"path\":" + JsonString(version.path) + "}");
    } else {
      out.Line(number + "\t" + LocalTime(version.time_us, false) + "\t" + records + "\t" + size);
    }
  }
  return kExitOk;
}

// from_chars into size_t rejects "0", "-1", "2a" and an empty text, so every accepted value is at
// least 1.
std::size_t VersionNumber(const std::string& text) {
  std::size_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 1) {
    throw UsageError("'" + text + "' is no version number");
  }
  return n;
}

// The version's bytes as the whole file at `target`, as a full save writes a book: under its lock,
// keeping what it replaces as a version of its own. A version is a whole book file of either kind,
// so it goes back byte for byte.
void WriteBack(const std::string& book, const std::string& target, const std::string& version_path) {
  const RecordFile from = RecordFile::OpenForReading(version_path);
  // Copies the version into `out` in 4 MiB blocks at the same offsets, and returns the number of
  // bytes written as the content's size.
  const BookContent copy = [&](RecordFile& out, bool) {
    TAlignedBuffer block(std::size_t{4} << 20);
    const std::uint64_t size = from.Size();
    std::uint64_t done = 0;
    while (done < size) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(block.Size(), size - done));
      // A short read means the version file shrank during the copy; the error stops the write
      // before anything is replaced.
      if (from.ReadAt(done, block.Data(), want) != want) throw TIOError(kReadBeyondEnd);
      out.WriteAt(done, block.Data(), want);
      done += want;
    }
    return size;
  };
  struct stat st {};
  // Only a target that does not exist takes this path; any other stat failure goes on to the
  // locked replace below.
  if (::stat(target.c_str(), &st) != 0 && errno == ENOENT) {
    // A copy of a private book stays private: the version's bits, and no more than the book's.
    RecordFile file;
    // The two modes are ANDed, so a version with 0644 and a book with 0600 give a new file with
    // 0600.
    WriteNewContent(file, target, copy, CopyModeOf(version_path) & CopyModeOf(book));
    return;
  }
  // An existing target is written under its lock, waiting up to kCliLockWait for another writer.
  RecordFile file = OpenLockedBook(target, kCliLockWait);
  // A vCard book is never written in place, where a stopped write would tear a card.
  ReplaceBook(file, target, copy, 0666,
              StorageForFile(target)->KeepsExtras() ? TNoNewFile::kRefuse
                                                    : TNoNewFile::kWriteInPlace);
}

int RunRestore(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  const auto& positionals = args.Positionals();
  // Either two or three positionals: BOOK, N and an optional OUT.
  if (positionals.size() < 2 || positionals.size() > 3) {
    throw UsageError("restore takes a BOOK, a version number N and at most one OUT");
  }
  const std::string& book = positionals[0];
  const std::size_t n = VersionNumber(positionals[1]);
  // Without OUT, the version is written back over BOOK itself.
  const std::string& target = positionals.size() == 3 ? positionals[2] : book;
  const auto versions = versions::ListVersions(book);
  // VersionNumber guarantees n is at least 1, so once this check passes, n - 1 is a valid index.
  if (n > versions.size()) {
    std::cerr << "cimtekercs-cli restore: " << book << " has no version " << n << " (it has "
              << versions.size() << ")\n";
    return kExitFailure;
  }
  const versions::TVersion& version = versions[n - 1];
  try {
    WriteBack(book, target, version.path);
    // The success message goes to standard error, leaving standard output empty.
    std::cerr << target << ": a " << n << ". változat (" << LocalTime(version.time_us, false)
              << ") visszaállítva, " << version.Records() << " adatlap.\n";
  } catch (const TIOError& error) {
    // Any read, write or lock error ends with kExitFailure.
    std::cerr << target << ": " << error.what() << ".\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

// The command is built once, on first use, and the same object is returned on every call.
const Command& VersionsCommand() {
  static const Command command{
      "versions", "list the previous versions of a book",
      "usage: cimtekercs-cli versions BOOK [--json]\n"
      "\n"
      "Lists the versions of BOOK that its full saves replaced, newest first, one line\n"
      "each: number<TAB>time<TAB>records<TAB>bytes (1 is the newest; the time, local,\n"
      "is when a save replaced it). With --json one object per line:\n"
      "  {\"number\":1,\"time\":\"2026-12-17T12:43:55+01:00\",\"records\":12,\"size\":10752,\n"
      "   \"path\":...}\n"
      "Every save that writes a book whole (the program's Save and Save As, edit,\n"
      "delete, sort, import, restore) keeps the file it replaces in\n"
      "$XDG_DATA_HOME/cimtekercs/versions (~/.local/share when unset): a hard link on\n"
      "the same file system, else a copy, not made for a book over the copy limit\n"
      "(CIMTEKERCS_VERSION_COPY_LIMIT_MB, 256 by default). Autosave appends (add) keep\n"
      "none. The last 20 versions of a book are kept, and all younger than 7 days.\n"
      "Exit status 0 (also when there is none: said on standard error), 1 when BOOK\n"
      "is not there and has no versions either, 2 on bad usage.\n",
      RunVersions};
  return command;
}

const Command& RestoreCommand() {
  static const Command command{
      "restore", "write a previous version of a book back, or to another file",
      "usage: cimtekercs-cli restore BOOK N [OUT]\n"
      "\n"
      "Writes version N of BOOK (the number 'versions' lists; 1 is the newest) to OUT,\n"
      "or without OUT back over BOOK. Either is written as a full save writes a book:\n"
      "whole or not at all, under the file's lock (another writer is waited for up to\n"
      "10 seconds), and the file it replaces is kept as a version itself, so a\n"
      "restore is undone by restoring version 1. Exit status 0, 1 when there is no\n"
      "version N or a file cannot be read or written (nothing is written then), 2 on\n"
      "bad usage.\n",
      RunRestore};
  return command;
}

}  // namespace cimtekercs::cli
