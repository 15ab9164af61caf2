// Every failure path made safe, each through a real fault where the machine allows it: file-size,
// descriptor and memory limits, a full device, a killed writer, an injected failing call.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "phonebook/adatlaplista.h"
#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "tests/phonebook/sanitizer.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::ErrorCodeOf;
using testing::FolderEntries;
using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

using testing::kUnderAddressSanitizer;

// Every record gets the same surname, so the size of a written book alone shows whether the save
// took place.
RecordStore StoreOf(std::size_t count, const char* name) {
  RecordStore store;
  for (std::size_t i = 0; i < count; ++i) {
    TAdatlap& slot = store.AppendZeroed();
    slot.vnev.Store(name);
  }
  return store;
}

// Sorting makes folder listings comparable whatever order FolderEntries gives.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The two-record book restored before each case, so every failed save is checked against the same
// bytes.
const std::string kOld = BookBytes({Person("old"), Person("older")});

TEST(FullSave, ANewFileThatCannotBeMadeFailsTheSaveAndKeepsTheBook) {
  struct Case {
    int error;
    int code;
  };
  // Each errno injected into making the new file must turn into its own error code from the save:
  // a full disk or quota, too many open files, or a name too long.
  const Case cases[] = {{ENOSPC, kDiskFull},          {EDQUOT, kDiskFull},
                        {EMFILE, kTooManyOpenFiles},   {ENFILE, kTooManyOpenFiles},
                        {ENAMETOOLONG, kInvalidFilename}};
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  for (const Case& c : cases) {
    WriteBytes(path, kOld);
    RecordFile file = OpenLockedBook(path, kNoLockWait);
    // Makes TNewFile fail with c.error; it is reset to 0, 0 right after the save so later cases
    // and tests run without faults.
    TNewFile::SetFaultsForTest(c.error, 1, false);
    EXPECT_EQ(ErrorCodeOf([&] { WriteWholeList(file, path, StoreOf(3, "new")); }), c.code) << c.error;
    TNewFile::SetFaultsForTest(0, 0, false);
    // The failed save leaves the old bytes and no leftover file in the folder.
    EXPECT_TRUE(ReadBytes(path) == kOld) << c.error;
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"book.cir"});
  }
  // A folder that takes no new file: the book, open for writing, is written in place.
  WriteBytes(path, kOld);
  RecordFile file = OpenLockedBook(path, kNoLockWait);
  // Unlike the errors above, EACCES does not fail the save: the book ends up holding all three new
  // records.
  TNewFile::SetFaultsForTest(EACCES, 1, false);
  WriteWholeList(file, path, StoreOf(3, "new"));
  TNewFile::SetFaultsForTest(0, 0, false);
  EXPECT_EQ(ReadBytes(path).size(), 3 * kRecordSize);
}

TEST(FullSave, NoDescriptorLeftFailsTheSave) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, kOld);
  // The lambda's return value comes back as status, so the lowered limits apply only inside it.
  const int status = testing::RunInChild([&] {
    RecordFile file = OpenLockedBook(path, kNoLockWait);
    // The undefined-behaviour sanitizer checks an error object's type the first time through a
    // pipe, which it cannot open with no descriptor left: let it see the type while it can.
    ErrorCodeOf([] { throw TIOError(kTooManyOpenFiles); });
    const rlimit limit{64, 64};
    // Returns 120 when the limit cannot be lowered, which fails the check below.
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 120;
    // Duplicates standard input until dup fails, using up every descriptor under the limit of 64,
    // so the save can open nothing new.
    while (::dup(0) >= 0) {
    }
    return ErrorCodeOf([&] { WriteWholeList(file, path, StoreOf(3, "new")); });
  });
  EXPECT_EQ(status, kTooManyOpenFiles);
  EXPECT_TRUE(ReadBytes(path) == kOld);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"book.cir"});
}

TEST(FullSave, ALongNameAndEitherKindOfNewFileLeaveOnlyTheBook) {
  ScratchDir dir;
  // A name of 251 bytes, so a longer name built from it, such as the dot-and-tilde leftovers in
  // the next test, would pass the usual 255-byte limit.
  const std::string path = dir.File(std::string(247, 'k') + ".cir");  // 251 bytes
  // named_only switches TNewFile to its other kind of new file; both must end with only the book
  // in the folder.
  for (const bool named_only : {false, true}) {
    TNewFile::SetFaultsForTest(0, 0, named_only);
    std::filesystem::remove(path);
    RecordFile file;
    // A RecordFile that holds no file: the save creates the book and leaves it locked.
    WriteWholeList(file, path, StoreOf(2, "first"));  // a new book
    EXPECT_TRUE(file.Locked());
    WriteWholeList(file, path, StoreOf(3, "second"));  // over the book
    // After writing over the book, the RecordFile holds the file now at path.
    EXPECT_TRUE(file.IsFileAt(path));
    EXPECT_EQ(ReadBytes(path).size(), 3 * kRecordSize) << named_only;
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{std::string(247, 'k') + ".cir"})
        << named_only;
  }
  TNewFile::SetFaultsForTest(0, 0, false);
}

TEST(FullSave, RemovesTheBooksLeftoversThatNoWriterHolds) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, kOld);
  WriteBytes(dir.File(".book.cir~AbC123"), "left by a killed save");
  WriteBytes(dir.File(".book.cir~Live99"), "being written");
  WriteBytes(dir.File("book.cir.backup"), "the user's own");
  WriteBytes(dir.File(".other.cir~AbC123"), "another book's");
  // Keeps the live file locked like a writer still at work; only this book's unheld leftover may
  // be removed, not the user's backup or another book's file.
  testing::LockHolder writer(dir.File(".book.cir~Live99"));
  ASSERT_TRUE(writer.Holding());
  RecordFile file = OpenLockedBook(path, kNoLockWait);
  WriteWholeList(file, path, StoreOf(1, "new"));
  EXPECT_EQ(Sorted(FolderEntries(dir.Path())),
            (std::vector<std::string>{".book.cir~Live99", ".other.cir~AbC123", "book.cir",
                                      "book.cir.backup"}));
}

TEST(FullSave, AKilledSaveLeavesTheOldBookOrTheNewOneAndNothingElse) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  // 20000 records make a save long enough to be killed at several points.
  const RecordStore big = StoreOf(20000, "new");
  for (const int delay_ms : {2, 15, 40, 80}) {
    WriteBytes(path, kOld);
    // Flushes stdio buffers before fork so the parent and the child do not both write the same
    // buffered output.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      RecordFile file = OpenLockedBook(path, kNoLockWait);
      // The child leaves with _exit so it never returns into the test framework.
      WriteWholeList(file, path, big);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string bytes = ReadBytes(path);
    // Wherever the kill lands, the path holds either the complete old book or the complete new
    // one, and no other file remains.
    EXPECT_TRUE(bytes == kOld || bytes.size() == 20000 * kRecordSize) << delay_ms;
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"book.cir"}) << delay_ms;
  }
}

TEST(Autosave, AFailedAppendLeavesTheBookModified) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, kOld);
  const int status = testing::RunInChild(
      [&] {
        TAdatlapLista book;
        testing::ScriptedPrompts prompts;
        book.OpenBookToWrite(path, kNoLockWait);
        book.SetAutoSave(true);
        book.BeginRecord();
        const int code = ErrorCodeOf([&] { book.CommitRecord(Person("new"), prompts); });
        // Under a limit of 500 bytes past the old book, the append of an 896-byte record fails
        // with kDiskFull, yet the record stays in the list as the third and the book is marked
        // modified.
        return code == kDiskFull && book.Modified() && book.Count() == 3 ? 0 : 1;
      },
      {.file_size_limit = static_cast<long>(kOld.size()) + 500});
  EXPECT_EQ(status, 0);
  // The file on disk is unchanged: the failed append left no partial record.
  EXPECT_TRUE(ReadBytes(path) == kOld);
}

TEST(CliFaults, AddUnderAFileSizeLimitFailsWholeAndCleanly) {
  ScratchDir dir;
  const std::string book = dir.File("book.cir");
  WriteBytes(book, kOld);
  const auto existing =
      RunCli({"add", book, "--vnev", "x"}, {.file_size_limit = static_cast<long>(kOld.size()) + 512});
  // The size limit must be reported as a full disk, not end the program with a signal.
  EXPECT_EQ(existing.signal, 0) << "killed by its own file-size limit";
  EXPECT_EQ(existing.status, 1);
  EXPECT_EQ(existing.err, "Disk full.\n");
  EXPECT_TRUE(ReadBytes(book) == kOld);
  EXPECT_EQ(RunCli({"add", book, "--vnev", "x"}).status, 0) << "the book still takes records";

  // A new book appears only with its first whole record.
  const auto fresh = RunCli({"add", dir.File("new.cir"), "--vnev", "x"}, {.file_size_limit = 500});
  // Under a 500-byte limit a new book is not created at all.
  EXPECT_EQ(fresh.signal, 0);
  EXPECT_EQ(fresh.status, 1);
  EXPECT_EQ(fresh.err, "Disk full.\n");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"book.cir"});
}

TEST(CliFaults, OutputThatCannotBeWrittenIsAnError) {
  ScratchDir dir;
  const std::string book = dir.File("book.cir");
  // 3000 records give enough output to pass a 10000-byte limit.
  std::vector<TAdatlap> many(3000, Person("Kiss", "Anna"));
  WriteBytes(book, BookBytes(many));
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // dump exits 1, search and detailed exit 2 when their output cannot be written.
  const Case cases[] = {
      {{"dump", book}, 1},
      {{"search", book, "Kiss"}, 2},
      {{"detailed", book, "--vnev", "Kiss"}, 2},
  };
  for (const Case& c : cases) {
    // /dev/full is used only where it exists and can be written.
    if (::access("/dev/full", W_OK) == 0) {
      const auto full = RunCli(c.args, {.stdout_path = "/dev/full"});
      EXPECT_EQ(full.status, c.status) << c.args[0];
      EXPECT_EQ(full.err, "Disk full.\n") << c.args[0];
    }
    const auto limited =
        RunCli(c.args, {.file_size_limit = 10000, .stdout_path = dir.File("out.txt")});
    EXPECT_EQ(limited.signal, 0) << c.args[0];
    EXPECT_EQ(limited.status, c.status) << c.args[0];
    EXPECT_EQ(limited.err, "Disk full.\n") << c.args[0];
  }
  if (::access("/dev/full", W_OK) == 0) {
    // Even --help whose output cannot be written exits 1.
    EXPECT_EQ(RunCli({"add", "--help"}, {.stdout_path = "/dev/full"}).status, 1);
  }
}

TEST(CliFaults, ABookBiggerThanMemoryIsAnErrorWithItsText) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space";
  ScratchDir dir;
  struct Case {
    long book_mb;  // a sparse book: all-zero records
    long limit_mb;
  };
  // Refused before reading, and out of memory on the way.
  const Case cases[] = {{300, 200}, {250, 256}};
  for (const Case& c : cases) {
    const std::string book = dir.File("big.cir");
    std::filesystem::remove(book);
    WriteBytes(book, "");
    // The size is rounded down to a whole number of records.
    std::filesystem::resize_file(book, static_cast<std::uintmax_t>(c.book_mb) * 1024 * 1024 /
                                           kRecordSize * kRecordSize);
    // A named first record: the empty ones go before it, so the book must be written anew.
    {
      RecordFile file = RecordFile::OpenExisting(book);
      const TAdatlap named = testing::Person("Nagy");
      // Writes a named record over the first, leaving the rest all zero.
      file.WriteAt(0, &named, kRecordSize);
    }
    const auto size = std::filesystem::file_size(book);
    // sort maps the whole book to write it in its new order: the book takes room in memory.
    const auto result =
        RunCli({"sort", book}, {.address_space_limit = c.limit_mb * 1024 * 1024});
    EXPECT_EQ(result.signal, 0) << c.book_mb;
    EXPECT_EQ(result.status, 1) << c.book_mb;
    EXPECT_EQ(result.err, "Out of memory.\n") << c.book_mb;
    // Running out of memory leaves the book's size unchanged.
    EXPECT_EQ(std::filesystem::file_size(book), size) << c.book_mb;
  }
}

// The commands that change a few records never hold the book: they work on one bigger than the
// memory they may have.
TEST(CliFaults, ABookBiggerThanMemoryTakesAddEditAndDelete) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space";
  ScratchDir dir;
  const std::string book = dir.File("big.cir");
  WriteBytes(book, "");
  // 160 MB of all-zero records, run under a 128 MB address-space limit.
  const std::uintmax_t records = 160 * 1024 * 1024 / kRecordSize;
  std::filesystem::resize_file(book, records * kRecordSize);
  const testing::CliOptions limit{.address_space_limit = 128 * 1024 * 1024};
  const struct {
    std::vector<std::string> args;
    std::uintmax_t records_after;
  } cases[] = {
      {{"add", book, "--vnev", "x"}, records + 1},
      {{"edit", book, "2", "--vnev", "y"}, records + 1},
      {{"delete", book, "1"}, records},
  };
  for (const auto& c : cases) {
    const auto result = RunCli(c.args, limit);
    EXPECT_EQ(result.status, 0) << c.args[0] << ": " << result.err;
    // add grows the book by one record, edit keeps the count and delete drops one.
    EXPECT_EQ(std::filesystem::file_size(book), c.records_after * kRecordSize) << c.args[0];
  }
  // The edited record 2 is the first once record 1 is gone.
  TAdatlap first;
  const RecordFile file = RecordFile::OpenForReading(book);
  ASSERT_EQ(file.ReadAt(0, &first, kRecordSize), kRecordSize);
  EXPECT_EQ(first.vnev.View(), "y");
}

TEST(OpenBook, ABookThatDoesNotFitLeavesTheDocumentEmpty) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space";
  ScratchDir dir;
  const std::string book = dir.File("big.cir");
  WriteBytes(book, "");
  std::filesystem::resize_file(book, 200 * 1024 * 1024 / kRecordSize * kRecordSize);
  const int status = testing::RunInChild([&] {
    // 150 MB of address space for a 200 MB book.
    const rlimit limit{150u << 20, 150u << 20};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 120;
    TAdatlapLista doc;
    const int code = ErrorCodeOf([&] { doc.OpenBook(book); });
    // Opening fails with kOutOfMemory and leaves no records and no open file.
    return code == kOutOfMemory && doc.ListSize() == 0 && !doc.FileOpen() ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace cimtekercs
