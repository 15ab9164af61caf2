// Changing a book by streaming its file: the bytes a loaded book saves after the same change.
#include "phonebook/bookrewrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include "phonebook/adatlaplista.h"
#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "phonebook/mappedbook.h"
#include "phonebook/newfile.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::ErrorCodeOf;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Past one block of the loaded book's reading (a store chunk), every byte arbitrary, link words
// too: a book from another writer.
constexpr std::size_t kRecords = RecordStore::kChunkRecords + 37;

std::string NoiseBook(std::size_t records, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(records * kRecordSize, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

TAdatlap Texts(const std::string& surname) {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(surname);
  r.SetPrevLink(0xDEADBEEF);  // never written: the record's place decides its words
  r.SetNextLink(0xDEADBEEF);
  return r;
}

// What a loaded book writes after `change`, saved whole as a changed book is.
std::string SavedByDocument(const std::string& path, const std::function<void(TAdatlapLista&)>& change) {
  TAdatlapLista book;
  book.OpenBookToWrite(path, kNoLockWait);
  change(book);
  book.SetAutoSave(true);
  book.SaveAfterChange();
  book.ClearBook();
  return ReadBytes(path);
}

struct Case {
  const char* name;
  TRecordChanges changes;
};

std::vector<Case> Cases() {
  const std::size_t block = RecordStore::kChunkRecords;
  std::vector<Case> cases = {
      {"edit the first", {{{0, Texts("Kiss")}}, {}}},
      {"edit the last of a block", {{{block - 1, Texts("Nagy")}}, {}}},
      {"edit the first of a block", {{{block, Texts("Nagy")}}, {}}},
      {"edit the last", {{{kRecords - 1, Texts("Szab\xF3")}}, {}}},
      {"delete the first", {{}, {0}}},
      {"delete the second", {{}, {1}}},
      {"delete across a block's end", {{}, {3, block - 1, block, block + 5}}},
      {"delete the last", {{}, {kRecords - 1}}},
      {"edit and delete", {{{2, Texts("T\xF3th")}, {block + 2, Texts("Kov\xE1" "cs")}}, {7, block + 1}}},
  };
  return cases;
}

void ChangeDocument(TAdatlapLista& book, const TRecordChanges& changes) {
  for (const auto& [index, texts] : changes.replaced) book.ReplaceTexts(index, texts);
  for (auto d = changes.deleted.rbegin(); d != changes.deleted.rend(); ++d) book.DeleteRecord(*d);
}

TEST(BookRewrite, WritesWhatTheLoadedBookSavesInANewFileAndInPlace) {
  ScratchDir dir;
  const std::string original = NoiseBook(kRecords, 2026);
  const std::string expected_path = dir.File("expected.cir");
  const std::string path = dir.File("book.cir");
  // Unchanged blocks are copied by the kernel, or by the program where the file system refuses.
  enum Way { kNewFile, kInPlace, kNoKernelCopy };
  for (const Way way : {kNewFile, kInPlace, kNoKernelCopy}) {
    const bool in_place = way == kInPlace;
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + (in_place ? ", in place" : "") +
                   (way == kNoKernelCopy ? ", no kernel copy" : ""));
      WriteBytes(expected_path, original);
      const std::string expected =
          SavedByDocument(expected_path, [&](TAdatlapLista& book) { ChangeDocument(book, c.changes); });
      WriteBytes(path, original);
      RecordFile file = OpenLockedBook(path, kNoLockWait);
      // A folder that takes no new file: the book is written over itself.
      if (in_place) TNewFile::SetFaultsForTest(EACCES, 1, false);
      RecordFile::SetKernelCopyRefusedForTest(way == kNoKernelCopy);
      RewriteBook(file, path, c.changes);
      RecordFile::SetKernelCopyRefusedForTest(false);
      TNewFile::SetFaultsForTest(0, 0, false);
      EXPECT_TRUE(ReadBytes(path) == expected);
      EXPECT_EQ(file.Size(), expected.size());
      EXPECT_TRUE(file.Locked());
    }
  }
}

TEST(BookRewrite, DeletingEveryRecordLeavesAnEmptyBook) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, NoiseBook(3, 7));
  RecordFile file = OpenLockedBook(path, kNoLockWait);
  RewriteBook(file, path, {{}, {0, 1, 2}});
  EXPECT_EQ(ReadBytes(path), "");
}

TEST(BookRewrite, RefusesABookNotWholeOrARecordItLacksAndWritesNothing) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  const std::string whole = NoiseBook(3, 9);
  const struct {
    std::string bytes;
    TRecordChanges changes;
    int code;
  } cases[] = {
      {"", {{}, {0}}, kReadBeyondEnd},
      {whole + "xyz", {{}, {0}}, kReadBeyondEnd},
      {whole, {{}, {3}}, kReadBeyondEnd},
      {whole, {{{5, Texts("Kiss")}}, {}}, kReadBeyondEnd},
  };
  for (const auto& c : cases) {
    WriteBytes(path, c.bytes);
    RecordFile file = OpenLockedBook(path, kNoLockWait);
    EXPECT_EQ(ErrorCodeOf([&] { RewriteBook(file, path, c.changes); }), c.code);
    EXPECT_TRUE(ReadBytes(path) == c.bytes);
  }
}

TEST(BookRewrite, InOrderWritesWhatASortedBookSaves) {
  ScratchDir dir;
  const std::string original = NoiseBook(kRecords, 11);
  std::vector<std::size_t> order(kRecords);
  for (std::size_t i = 0; i < kRecords; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  const std::string expected_path = dir.File("expected.cir");
  WriteBytes(expected_path, original);
  const std::string expected =
      SavedByDocument(expected_path, [&](TAdatlapLista& book) { book.Reorder(order); });

  const std::string path = dir.File("book.cir");
  // The records in memory, or read from the book's own file as they are written; in a new file
  // and over the book itself.
  for (const bool from_memory : {true, false}) {
    for (const bool in_place : {false, true}) {
      SCOPED_TRACE(std::string(from_memory ? "from memory" : "from the file") +
                   (in_place ? ", in place" : ""));
      WriteBytes(path, original);
      RecordFile file = OpenLockedBook(path, kNoLockWait);
      if (in_place) TNewFile::SetFaultsForTest(EACCES, 1, false);
      if (from_memory) {
        RecordStore records;
        ReadAllRecords(file, records);
        WriteBookInOrder(file, path, records, order);
      } else {
        WriteBookInOrder(file, path, order);
      }
      TNewFile::SetFaultsForTest(0, 0, false);
      EXPECT_TRUE(ReadBytes(path) == expected);
    }
  }
}

TEST(BookRewrite, RecordsReadFromAMappedBookCutShortAreAReadError) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  const std::string original = NoiseBook(3000, 4);
  WriteBytes(path, original);
  RecordFile file = OpenLockedBook(path, kNoLockWait);
  const TMappedBook mapped(file, 3000);
  std::vector<TAdatlap> out(2);
  const std::size_t indices[] = {2999, 1};
  mapped.Gather(indices, 2, out.data());
  EXPECT_EQ(std::memcmp(&out[0], original.data() + 2999 * kRecordSize, kRecordSize), 0);
  EXPECT_EQ(std::memcmp(&out[1], original.data() + kRecordSize, kRecordSize), 0);
  // Another program cuts the file under the mapping: its lost pages fault, and the fault is an
  // error of the read, not the end of the process.
  file.Truncate(kRecordSize);
  EXPECT_EQ(ErrorCodeOf([&] { mapped.Gather(indices, 2, out.data()); }), kReadBeyondEnd);
  const std::size_t beyond[] = {3000};
  EXPECT_EQ(ErrorCodeOf([&] { mapped.Gather(beyond, 1, out.data()); }), kReadBeyondEnd);
  // Records still in the file are read as before.
  const std::size_t first[] = {0};
  mapped.Gather(first, 1, out.data());
  EXPECT_EQ(std::memcmp(&out[0], original.data(), kRecordSize), 0);
}

TEST(BookRewrite, AppendWritesWhatAnAutosavedCommitWrites) {
  ScratchDir dir;
  const std::string original = NoiseBook(kRecords, 13);
  const TAdatlap entered = Texts("\xC1rp\xE1" "d");
  const std::string expected_path = dir.File("expected.cir");
  WriteBytes(expected_path, original);
  TAdatlapLista book;
  book.OpenBookToWrite(expected_path, kNoLockWait);
  book.SetAutoSave(true);
  book.BeginRecord();
  testing::ScriptedPrompts prompts;
  book.CommitRecord(entered, prompts);
  book.ClearBook();

  const std::string path = dir.File("book.cir");
  for (const std::string& bytes : {original, original + "torn end"}) {
    WriteBytes(path, bytes);
    RecordFile file = OpenLockedBook(path, kNoLockWait);
    if (bytes.size() % kRecordSize != 0) {
      // A book that is not whole is never written to.
      EXPECT_EQ(ErrorCodeOf([&] { AppendToBook(file, entered); }), kReadBeyondEnd);
      EXPECT_TRUE(ReadBytes(path) == bytes);
    } else {
      AppendToBook(file, entered);
      EXPECT_TRUE(ReadBytes(path) == ReadBytes(expected_path));
    }
  }
}

}  // namespace
}  // namespace cimtekercs
