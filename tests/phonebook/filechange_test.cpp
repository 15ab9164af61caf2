// A book's file changed by another program: the document notices it, refuses to write over it
// until told to, and reads it again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/fileidentity.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"
#include "versions/versionstore.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

// What another program does to the book's file.
struct OtherWriter {
  const char* name;
  std::function<void(const std::string& path, const std::string& bytes)> write;
};

const OtherWriter kOtherWriters[] = {
    // A sync engine or an editor that writes a new file and renames it over the book.
    {"renamed over",
     [](const std::string& path, const std::string& bytes) {
       WriteBytes(path + ".new", bytes);
       ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
     }},
    // One that rewrites the same file in place, as long as it was.
    {"rewritten in place",
     [](const std::string& path, const std::string& bytes) {
       std::FILE* file = std::fopen(path.c_str(), "r+b");
       ASSERT_NE(file, nullptr);
       ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
       ASSERT_EQ(std::fclose(file), 0);
     }},
};

TEST(FileIdentity, TellsTheStatesOfAFileApart) {
  ScratchDir dir;
  const std::string path = dir.File("a.cir");
  EXPECT_FALSE(FileIdentityAt(path));
  WriteBytes(path, BookBytes({Person("Kovács")}));
  const auto first = FileIdentityAt(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(FileIdentityAt(path), first);
  const RecordFile open = RecordFile::OpenForReading(path);
  EXPECT_EQ(FileIdentityOf(open), first);
  // The same size and bytes, written again: only the time tells it.
  WriteBytes(path, BookBytes({Person("Kovács")}));
  ::usleep(2000);
  WriteBytes(path, BookBytes({Person("Nagy")}));
  EXPECT_NE(FileIdentityAt(path), first);
  EXPECT_EQ(FileIdentityAt(path)->size, first->size);
  EXPECT_FALSE(FileIdentityAt(dir.Path())) << "a folder is no book file";
}

TEST(FileChange, AWriteNeverGoesOverAFileAnotherProgramChanged) {
  for (const OtherWriter& other : kOtherWriters) {
    SCOPED_TRACE(other.name);
    ScratchDir dir;
    const std::string path = dir.File("book.cir");
    WriteBytes(path, BookBytes({Person("Kovács"), Person("Nagy")}));
    TAdatlapLista book;
    ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
    ScriptedPrompts prompts;
    // Its own writes are no change: a save, then an autosave append.
    book.ReplaceTexts(0, Person("Kovácsné"));
    ASSERT_TRUE(book.SaveBook(prompts));
    EXPECT_FALSE(book.FileChangedOnDisk());
    book.SetAutoSave(true);
    book.BeginRecord();
    ASSERT_TRUE(book.CommitRecord(Person("Szabó"), prompts));
    EXPECT_FALSE(book.FileChangedOnDisk());

    ::usleep(2000);
    const std::string theirs = BookBytes({Person("Tóth"), Person("Varga"), Person("Kiss")});
    other.write(path, theirs);
    EXPECT_TRUE(book.FileChangedOnDisk());
    // Neither a full save nor an append writes over it; the document keeps what it holds.
    book.ReplaceTexts(1, Person("Nagyné"));
    EXPECT_THROW(book.SaveBook(prompts), TBookChangedOnDisk);
    EXPECT_THROW(book.SaveAfterChange(), TBookChangedOnDisk);
    book.BeginRecord();
    EXPECT_THROW(book.CommitRecord(Person("Fehér"), prompts), TBookChangedOnDisk);
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_TRUE(book.Modified());
    EXPECT_EQ(book.Count(), 4);

    // Told to keep its own, it saves, and the other program's file stays as a version.
    book.AcceptFileOnDisk();
    EXPECT_FALSE(book.FileChangedOnDisk());
    ASSERT_TRUE(book.SaveBook(prompts));
    EXPECT_EQ(ReadBytes(path),
              BookBytes({Person("Kovácsné"), Person("Nagyné"), Person("Szabó"), Person("Fehér")}));
    const auto versions = versions::ListVersions(path);
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(ReadBytes(versions.front().path), theirs);
  }
}

TEST(FileChange, ReloadReadsTheFileAsItIsNowAndAMissingFileIsNoChange) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("Kovács")}));
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  book.SetAutoSave(true);
  book.ReplaceTexts(0, Person("Kovácsné"));

  // The document's changes are kept elsewhere first, as they are.
  book.WriteCopy(dir.File("copy.cir"));
  EXPECT_EQ(ReadBytes(dir.File("copy.cir")), BookBytes({Person("Kovácsné")}));
  EXPECT_THROW(book.WriteCopy(dir.File("copy.cir")), TIOError) << "never over a file";

  ::usleep(2000);
  kOtherWriters[0].write(path, BookBytes({Person("Tóth"), Person("Varga")}));
  ASSERT_TRUE(book.ReloadBook());
  EXPECT_EQ(book.Count(), 2);
  EXPECT_EQ(book.Record(1).vnev.Text(), "Varga");
  EXPECT_FALSE(book.Modified());
  EXPECT_TRUE(book.AutoSave()) << "the window's setting stays";
  EXPECT_FALSE(book.FileChangedOnDisk());
  // The book is held again, on the file it read.
  TAdatlapLista other;
  EXPECT_THROW(other.OpenBookToWrite(path, kNoLockWait), TBookInUse);

  // A file gone for a moment (a writer between its delete and its new file) is no change: the
  // document waits for the file to come, and a save makes it again.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(book.FileChangedOnDisk());
}

TEST(FileChange, AReloadThatFindsTheBookHeldLeavesTheDocumentAsItWas) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("Kovács")}));
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));

  // Another writer replaced the book and holds its new file.
  ::usleep(2000);
  kOtherWriters[0].write(path, BookBytes({Person("Tóth"), Person("Varga")}));
  {
    testing::LockHolder other(path);
    ASSERT_TRUE(other.Holding());
    EXPECT_THROW(book.ReloadBook(), TBookInUse);
    EXPECT_EQ(book.Count(), 1);
    EXPECT_EQ(book.Record(0).vnev.Text(), "Kovács");
    EXPECT_TRUE(book.FileOpen());
    EXPECT_TRUE(book.FileChangedOnDisk());
  }
  ASSERT_TRUE(book.ReloadBook());
  EXPECT_EQ(book.Count(), 2);
}

TEST(FileChange, ALentLockIsAnotherWritersUntilTakenBack) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("Kovács")}));
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  ScriptedPrompts prompts;

  book.LendLock();
  EXPECT_FALSE(book.HoldsLock());
  {
    testing::LockHolder borrower(path);
    ASSERT_TRUE(borrower.Holding());
    // Meanwhile the window's writes fail: the borrower is the book's writer.
    book.ReplaceTexts(0, Person("Kovácsné"));
    EXPECT_THROW(book.SaveBook(prompts), TBookInUse);
    EXPECT_FALSE(book.RetakeLock(kNoLockWait));
  }
  EXPECT_TRUE(book.RetakeLock(kNoLockWait));
  EXPECT_TRUE(book.HoldsLock());
  TAdatlapLista other;
  EXPECT_THROW(other.OpenBookToWrite(path, kNoLockWait), TBookInUse);

  // Given back on a book replaced meanwhile: only a reload binds the new file.
  book.LendLock();
  ::usleep(2000);
  kOtherWriters[0].write(path, BookBytes({Person("Tóth"), Person("Varga")}));
  EXPECT_FALSE(book.RetakeLock(kNoLockWait));
  ASSERT_TRUE(book.ReloadBook());
  EXPECT_TRUE(book.HoldsLock());
  EXPECT_EQ(book.Count(), 2);
}

}  // namespace
}  // namespace cimtekercs
