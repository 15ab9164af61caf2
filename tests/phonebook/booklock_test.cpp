// One book, one writer: the book lock, its survival across a full save, and many writers at once.
#include "phonebook/booklock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "phonebook/adatlaplista.h"
#include "phonebook/bookfile.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using std::chrono::milliseconds;
using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::StoreOf;
using testing::WriteBytes;
using Clock = std::chrono::steady_clock;

// Collects the surname of each whole record in file order; the loop bound skips a trailing partial
// record instead of reading it.
std::vector<std::string> Surnames(const std::string& bytes) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    TAdatlap r;
    std::memcpy(&r, bytes.data() + at, kRecordSize);
    names.push_back(r.vnev.Text());
  }
  return names;
}

TEST(BookLock, OneWriterAtATime) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("a")}));

  RecordFile first = OpenLockedBook(path, kNoLockWait);
  EXPECT_TRUE(first.Locked());
  // Every open file is a writer of its own, in this process as in another.
  const auto started = Clock::now();
  // The second open must spend its whole 300 ms waiting before it throws TBookInUse, rather than
  // give up at once.
  EXPECT_THROW(OpenLockedBook(path, milliseconds(300)), TBookInUse);
  EXPECT_GE(Clock::now() - started, milliseconds(300));
  // A separate LockHolder cannot take the lock either while the first file holds it.
  testing::LockHolder other(path);
  EXPECT_FALSE(other.Holding());
  other.Release();

  // A reader never waits.
  RecordStore store;
  ReadAllRecords(RecordFile::OpenExisting(path), store);
  EXPECT_EQ(store.Size(), 1u);

  // Closing the file frees the lock, so an open that does not wait succeeds.
  first.Close();
  EXPECT_TRUE(OpenLockedBook(path, kNoLockWait).Locked());
}

TEST(BookLock, AnotherProcessHoldsItUntilItLetsGo) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("a")}));
  // Kept in a unique_ptr so the release thread can call Release while this thread is blocked in
  // OpenLockedBook.
  auto holder = std::make_unique<testing::LockHolder>(path);
  ASSERT_TRUE(holder->Holding());
  EXPECT_THROW(OpenLockedBook(path, kNoLockWait), TBookInUse);

  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(200));
    holder->Release();
  });
  const auto started = Clock::now();
  RecordFile file = OpenLockedBook(path, milliseconds(5000));
  // The holder lets go after 200 ms; the 150 ms lower bound leaves room for scheduling and still
  // shows that the open waited.
  EXPECT_GE(Clock::now() - started, milliseconds(150));
  EXPECT_TRUE(file.Locked());
  release.join();
}

TEST(BookLock, AFullSaveKeepsTheLockAndAWaiterFindsTheNewBook) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("old")}));
  RecordFile held = OpenLockedBook(path, kNoLockWait);

  // The waiter opens the old file and waits for its lock.
  RecordFile got;
  std::thread waiter([&] { got = OpenLockedBook(path, milliseconds(5000)); });
  // The pause lets the waiter open the old file and start waiting before the save replaces it.
  std::this_thread::sleep_for(milliseconds(150));

  WriteWholeList(held, path, StoreOf({Person("new"), Person("newer")}));
  EXPECT_TRUE(held.Locked());
  // After the save, the held handle is the file now at path, and it is still locked.
  EXPECT_TRUE(held.IsFileAt(path));
  // The renamed-in book is still held: no other writer gets it.
  EXPECT_THROW(OpenLockedBook(path, kNoLockWait), TBookInUse);
  std::this_thread::sleep_for(milliseconds(150));
  EXPECT_FALSE(got.IsOpen()) << "the waiter went on while the new book was held";

  held.Close();
  waiter.join();
  ASSERT_TRUE(got.IsOpen());
  // Once the holder closes, the waiter holds the new book, not the replaced file it first opened,
  // and reads its two records.
  EXPECT_TRUE(got.IsFileAt(path)) << "the waiter holds the old, replaced file";
  RecordStore store;
  ReadAllRecords(got, store);
  ASSERT_EQ(store.Size(), 2u);
  EXPECT_EQ(store[0].vnev.Text(), "new");
}

TEST(BookLock, TheDocumentHoldsItWhileTheBookIsBound) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("a")}));
  TAdatlapLista book;
  book.OpenBookToWrite(path, kNoLockWait);
  EXPECT_TRUE(book.IsBoundTo(path));
  // While the document has the book bound, an outside open is refused.
  EXPECT_THROW(OpenLockedBook(path, kNoLockWait), TBookInUse);

  TAdatlapLista second;
  EXPECT_THROW(second.OpenBookToWrite(path, kNoLockWait), TBookInUse);
  // A refused open leaves the second document untouched, with no file and no records.
  EXPECT_FALSE(second.FileOpen());
  EXPECT_EQ(second.ListSize(), 0u);

  // Clearing the first document releases the lock.
  book.ClearBook();
  EXPECT_NO_THROW(second.OpenBookToWrite(path, kNoLockWait));
}

TEST(BookLock, AReadersDocumentTakesTheLockBeforeItWrites) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("a")}));
  TAdatlapLista reader;
  // OpenBook binds the book without taking the lock, so another writer can hold it.
  reader.OpenBook(path);
  testing::LockHolder writer(path);
  ASSERT_TRUE(writer.Holding());
  testing::ScriptedPrompts prompts;
  reader.SetModified(true);
  // Saving a modified document must first take the lock; since another writer holds it,
  // SaveCommand throws and the file stays as it was.
  EXPECT_THROW(SaveCommand(reader, prompts), TBookInUse);
  EXPECT_TRUE(ReadBytes(path) == BookBytes({Person("a")}));
}

// Many `add` commands at once, on a book that does not exist yet and then on one that does: the
// book holds exactly the records of the commands that reported success, every one whole.
TEST(BookLock, ManyConcurrentAddsLoseNothingAndTearNothing) {
  ScratchDir dir;
  const std::string path = dir.File("busy.cir");
  constexpr int kRounds = 2;
  constexpr int kWriters = 16;
  std::map<std::string, int> succeeded;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::unique_ptr<testing::RunningCli>> running;
    for (int i = 0; i < kWriters; ++i) {
      // Each name is unique per round and writer, so it can be counted once; the 30-character knev
      // and the phone number reveal a torn record.
      const std::string name = "R" + std::to_string(round) + "W" + std::to_string(i);
      running.push_back(std::make_unique<testing::RunningCli>(
          std::vector<std::string>{"add", path, "--vnev", name, "--knev", std::string(30, 'k'),
                                   "--tel", "06 1 234 5678"}));
    }
    // All 16 commands of a round are started before any is waited on, so they run at once; only
    // those that exit 0 count as succeeded.
    for (int i = 0; i < kWriters; ++i) {
      const auto result = running[i]->Wait();
      EXPECT_EQ(result.status, 0) << result.err;
      if (result.status == 0) ++succeeded["R" + std::to_string(round) + "W" + std::to_string(i)];
    }
  }
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size() % kRecordSize, 0u) << "a torn record";
  std::map<std::string, int> found;
  for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
    TAdatlap r;
    std::memcpy(&r, bytes.data() + at, kRecordSize);
    EXPECT_EQ(r.knev.Text(), std::string(30, 'k')) << "record " << at / kRecordSize << " is not whole";
    EXPECT_EQ(r.Tel(1), "06 1 234 5678");
    ++found[r.vnev.Text()];
  }
  // Equal maps mean each successful add left exactly one record, and no failed add left any.
  EXPECT_EQ(found, succeeded);
  // No file but the book is left in the folder after all the writers.
  EXPECT_EQ(testing::FolderEntries(dir.Path()), std::vector<std::string>{"busy.cir"});
}

// Every command that writes a book waits for its writer, touches nothing meanwhile, then does its
// work on the book as the writer left it.
TEST(BookLock, EveryWriterWaitsForTheWriterThenWrites) {
  struct Writer {
    std::string command;
    std::vector<std::string> rest;
    std::vector<std::string> surnames;
  };
  ScratchDir dir;
  const std::string contacts = dir.File("c.vcf");
  WriteBytes(contacts, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:c;;;;\r\nFN:c\r\nEND:VCARD\r\n");
  // Expected surnames on the book a, b: add and import append c, edit 2 changes the second record,
  // and delete 1 removes the first.
  const std::vector<Writer> writers = {
      {"add", {"--vnev", "c"}, {"a", "b", "c"}},
      {"edit", {"2", "--vnev", "x"}, {"a", "x"}},
      {"delete", {"1"}, {"b"}},
      {"import", {contacts}, {"a", "b", "c"}},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.command);
    const std::string path = dir.File(writer.command + ".cir");
    const std::string before = BookBytes({Person("a"), Person("b")});
    WriteBytes(path, before);
    auto holder = std::make_unique<testing::LockHolder>(path);
    ASSERT_TRUE(holder->Holding());
    std::vector<std::string> args = {writer.command, path};
    args.insert(args.end(), writer.rest.begin(), writer.rest.end());
    testing::RunningCli running(args);
    // The command gets 400 ms in which it could touch the book while the lock is held.
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_TRUE(ReadBytes(path) == before) << "wrote without the lock";
    holder->Release();
    const auto result = running.Wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Surnames(ReadBytes(path)), writer.surnames);
  }
}

TEST(BookLock, SortWaitsForTheWriterAndReadsTheBookOnlyThen) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("b"), Person("c")}));
  auto holder = std::make_unique<testing::LockHolder>(path);
  ASSERT_TRUE(holder->Holding());
  testing::RunningCli sort({"sort", path});
  // The pause lets sort start waiting for the lock before the book is changed under it; WriteBytes
  // takes no lock.
  std::this_thread::sleep_for(milliseconds(400));
  // What the other writer saves meanwhile is what the sort reads.
  WriteBytes(path, BookBytes({Person("b"), Person("c"), Person("a")}));
  holder->Release();
  const auto result = sort.Wait();
  EXPECT_EQ(result.status, 0) << result.err;
  // Getting a, b, c shows that sort read the book only after the lock was released.
  EXPECT_EQ(Surnames(ReadBytes(path)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(BookLock, AddGivesUpAfterTenSeconds) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  const std::string bytes = BookBytes({Person("a")});
  WriteBytes(path, bytes);
  testing::LockHolder holder(path);
  ASSERT_TRUE(holder.Holding());
  const auto started = Clock::now();
  // The holder never lets go, so add must wait, give up, exit 1 with the in-use message and leave
  // the book unchanged.
  const auto result = testing::RunCli({"add", path, "--vnev", "b"});
  const auto waited = Clock::now() - started;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "File in use by another program.\n");
  EXPECT_GE(waited, milliseconds(9000)) << "add gave up without waiting";
  EXPECT_TRUE(ReadBytes(path) == bytes);
}

}  // namespace
}  // namespace cimtekercs
