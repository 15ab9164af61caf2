/*
 * Exercises the phone book's record-file layer on real files in scratch folders: whole-list saves,
 * reading every record, appending one, and turning open and I/O failures into the program's error
 * codes and texts. Each test builds a book with BookBytes, acts through a RecordFile and the save,
 * read or append functions, then compares the bytes on disk. Faults that the test process should
 * not suffer itself, such as a file size limit or dropped privileges, run in a child through
 * RunInChild, and the child returns the error code it caught.
 */
#include "phonebook/bookfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "phonebook/bookreplace.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"
#include "versions/keepversion.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::ErrorCodeOf;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::StoreOf;
using testing::WriteBytes;

// Three records of 896 bytes each, so their book is 2688 bytes; several tests compare against
// BookBytes(kThree) or its slices at multiples of 896.
const std::vector<TAdatlap> kThree = {Person("Kiss", "Anna"), Person("Nagy", "Béla"),
                                      Person("Szabó", "Ede")};

TEST(WholeListWrite, WritesTheListAndEndsTheFile) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  // Five records to start with, so the save must shrink the file from 4480 to 2688 bytes, not just
  // overwrite its head.
  WriteBytes(path, BookBytes({Person("a"), Person("b"), Person("c"), Person("d"), Person("e")}));
  RecordFile file = RecordFile::OpenExisting(path);

  WriteWholeList(file, path, StoreOf(kThree));

  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 2688u);
  EXPECT_TRUE(bytes == BookBytes(kThree));
  TAdatlap first, third;
  std::memcpy(&first, bytes.data(), 896);
  std::memcpy(&third, bytes.data() + 2 * 896, 896);
  // Only the end links are checked by value: the first record has no previous link and the third
  // no next one, while the first's next link is merely nonzero.
  EXPECT_EQ(first.PrevLink(), 0u);
  EXPECT_EQ(third.NextLink(), 0u);
  EXPECT_NE(first.NextLink(), 0u);
  // Only the book remains in the folder, and the bound handle is the new file.
  EXPECT_EQ(testing::FolderEntries(dir.Path()), std::vector<std::string>{"book.cir"});
  EXPECT_EQ(file.Size(), 2688u);
}

TEST(WholeListWrite, ReplacesTheBookThroughTheKeeperGivenAtStart) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({Person("a")}));
  std::vector<std::string> kept;
  // Only the first save runs with this keeper, because it is cleared before the second save, which
  // is why exactly one old book is recorded.
  SetReplaceKeeper([&](const std::string& book, const TBookReplacement& replace) {
    // The keeper sees the old book just before the new file takes its place.
    kept.push_back(ReadBytes(book));
    replace();
  });
  RecordFile file = RecordFile::OpenExisting(path);
  WriteWholeList(file, path, StoreOf(kThree));
  SetReplaceKeeper({});
  WriteWholeList(file, path, StoreOf({Person("b")}));
  // Runs only after both saves, so nothing checked below depends on it.
  versions::InstallVersionKeeping();

  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0] == BookBytes({Person("a")}));
  EXPECT_TRUE(ReadBytes(path) == BookBytes({Person("b")}));
}

TEST(WholeListWrite, AnEmptyListLeavesAnEmptyFile) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes(kThree));
  RecordFile file = RecordFile::OpenExisting(path);
  // A default-constructed store holds no records, so the three-record book is cut to zero bytes.
  WriteWholeList(file, path, RecordStore{});
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(WholeListWrite, KeepsPermissionsAndWritesThroughALink) {
  ScratchDir dir;
  const std::string target = dir.File("real.cir");
  const std::string link = dir.File("link.cir");
  WriteBytes(target, BookBytes({Person("old")}));
  ::chmod(target.c_str(), 0640);
  std::filesystem::create_symlink(target, link);
  RecordFile file = RecordFile::OpenExisting(link);

  // The save goes through the link path. The checks show that the link is resolved: the target
  // gets the new contents, the link stays a symlink, and the target keeps mode 0640.
  WriteWholeList(file, link, StoreOf(kThree));

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(ReadBytes(target) == BookBytes(kThree));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WholeListWrite, AFailedSaveLeavesTheOldFileWhole) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  const std::string old_bytes = BookBytes({Person("old")});
  WriteBytes(path, old_bytes);

  // The new list does not fit under the size limit; the save must fail as a full disk.
  const int status = testing::RunInChild(
      [&] {
        RecordFile file = RecordFile::OpenExisting(path);
        return ErrorCodeOf([&] { WriteWholeList(file, path, StoreOf(kThree)); });
      },
      {.file_size_limit = 2 * 896 + 100});

  // The 1892-byte limit fits two records but not the 2688 bytes of three. The old book must
  // survive byte for byte, and no half-written file may stay beside it.
  EXPECT_EQ(status, kDiskFull);
  EXPECT_TRUE(ReadBytes(path) == old_bytes);
  EXPECT_EQ(testing::FolderEntries(dir.Path()), std::vector<std::string>{"book.cir"});
}

TEST(WholeListWrite, NeverReplacesAFileThatIsNoRegularFile) {
  // Skipped where /dev/full is missing or not writable; every write to that device fails with
  // ENOSPC, which maps to kDiskFull.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  RecordFile file = RecordFile::OpenExisting("/dev/full");
  EXPECT_EQ(ErrorCodeOf([&] { WriteWholeList(file, "/dev/full", StoreOf(kThree)); }), kDiskFull);
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  // The path must still be the character device, so the failed save did not put a regular file in
  // its place.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(WholeListWrite, WritesInPlaceWhereTheFolderTakesNoNewFile) {
  ScratchDir dir;
  const std::string folder = dir.File("locked");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/book.cir";
  // Four records, so the in-place save must also shorten the file, to three.
  WriteBytes(path, BookBytes({Person("a"), Person("b"), Person("c"), Person("d")}));
  ::chmod(path.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  ::chmod(dir.Path().c_str(), 0755);

  // No new file can be made in a 0555 folder without root, so the child drops privileges; it can
  // still write the 0666 book and must save over it in place.
  const int status = testing::RunInChild(
      [&] {
        RecordFile file = RecordFile::OpenExisting(path);
        WriteWholeList(file, path, StoreOf(kThree));
        return 0;
      },
      {.drop_privileges = true});

  ::chmod(folder.c_str(), 0755);
  // Restored before any assertion, so an ASSERT that ends the test early still leaves the folder
  // writable.
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(ReadBytes(path) == BookBytes(kThree));
}

TEST(ReadAll, ReadsEveryRecordAndIgnoresStoredLinks) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  std::string bytes = BookBytes(kThree);
  // Offsets 888, 1784 and 2680 are the last 8 bytes of each record, where the link words sit. The
  // checks show that the reader sets the links from record order, not from these bytes.
  for (std::size_t i = 888; i < bytes.size(); i += 896)
    bytes.replace(i, 8, "\xFF\xFF\xFF\xFF\x01\x02\x03\x04");
  WriteBytes(path, bytes);

  RecordStore store;
  ReadAllRecords(RecordFile::OpenExisting(path), store);

  ASSERT_EQ(store.Size(), 3u);
  EXPECT_EQ(store[1].vnev.Text(), "Nagy");
  EXPECT_EQ(store[0].PrevLink(), 0u);
  EXPECT_EQ(store[2].NextLink(), 0u);
}

TEST(ReadAll, ShortFilesFailAfterTheirWholeRecords) {
  struct Case {
    std::size_t size, whole_records;
  };
  // Cut from a four-record book: 1 and 895 bytes hold no whole record, 1000 holds one plus 104
  // bytes, and 2689 holds three plus one byte. Each read throws, but it keeps the whole records
  // read before the torn tail.
  const Case cases[] = {{1, 0}, {1000, 1}, {895, 0}, {3 * 896 + 1, 3}};
  ScratchDir dir;
  const std::string full = BookBytes({Person("a"), Person("b"), Person("c"), Person("d")});
  for (const Case& c : cases) {
    const std::string path = dir.File("short.cir");
    WriteBytes(path, full.substr(0, c.size));
    RecordStore store;
    EXPECT_EQ(ErrorCodeOf([&] { ReadAllRecords(RecordFile::OpenExisting(path), store); }),
              kReadBeyondEnd)
        << c.size;
    EXPECT_EQ(store.Size(), c.whole_records) << c.size;
  }
}

TEST(ReadAll, ManyRecordsCrossChunkBoundaries) {
  ScratchDir dir;
  const std::string path = dir.File("big.cir");
  constexpr std::size_t kChunk = RecordStore::kChunkRecords;
  std::vector<TAdatlap> records;
  // kChunk + 904 records span two store chunks; the checks cover the last record of the first
  // chunk, the first of the next, and the very last.
  for (std::size_t i = 0; i < kChunk + 904; ++i) records.push_back(Person("N" + std::to_string(i)));
  WriteBytes(path, BookBytes(records));

  RecordStore store;
  ReadAllRecords(RecordFile::OpenExisting(path), store);
  ASSERT_EQ(store.Size(), kChunk + 904);
  EXPECT_EQ(store[kChunk - 1].vnev.Text(), "N" + std::to_string(kChunk - 1));
  EXPECT_EQ(store[kChunk].vnev.Text(), "N" + std::to_string(kChunk));
  EXPECT_EQ(store[kChunk + 903].vnev.Text(), "N" + std::to_string(kChunk + 903));

  // Saving the store back must give the original bytes, so records survive a round trip across the
  // chunk boundary.
  RecordFile file = RecordFile::OpenExisting(path);
  WriteWholeList(file, path, store);
  EXPECT_TRUE(ReadBytes(path) == BookBytes(records));
}

TEST(Append, AddsOneRecordAfterTheLast) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  WriteBytes(path, BookBytes({kThree[0], kThree[1]}));
  RecordFile file = RecordFile::OpenExisting(path);
  TAdatlap added = kThree[2];
  // The record carries the links of the third of three, previous 2 and next 0, so it matches the
  // third record of BookBytes(kThree).
  added.SetPrevLink(2);
  added.SetNextLink(0);
  AppendRecord(file, added);
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 3 * 896u);
  // The first two records are unchanged, so appending rewrites none of the records already in the
  // file.
  EXPECT_TRUE(bytes.substr(0, 2 * 896) == BookBytes({kThree[0], kThree[1]}));
  EXPECT_TRUE(bytes.substr(2 * 896) == BookBytes(kThree).substr(2 * 896));
}

TEST(Append, AFailedAppendLeavesWholeRecords) {
  ScratchDir dir;
  const std::string path = dir.File("book.cir");
  const std::string two = BookBytes({kThree[0], kThree[1]});
  WriteBytes(path, two);

  // The 2292-byte limit leaves room for 500 of the record's 896 bytes, yet the file must still end
  // at two whole records.
  const int status = testing::RunInChild(
      [&] {
        RecordFile file = RecordFile::OpenExisting(path);
        return ErrorCodeOf([&] { AppendRecord(file, kThree[2]); });
      },
      {.file_size_limit = 2 * 896 + 500});

  EXPECT_EQ(status, kDiskFull);
  EXPECT_TRUE(ReadBytes(path) == two);
}

TEST(OpenErrors, MapToTheProgramsTexts) {
  ScratchDir dir;
  const std::string readonly = dir.File("readonly.cir");
  WriteBytes(readonly, BookBytes({kThree[0]}));
  ::chmod(readonly.c_str(), 0444);
  ::chmod(dir.Path().c_str(), 0755);

  // A missing file, and a folder given to either opener, map to their own codes.
  EXPECT_EQ(ErrorCodeOf([&] { RecordFile::OpenExisting(dir.File("missing.cir")); }), kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { RecordFile::OpenExisting(dir.Path()); }), kInvalidFilename);
  EXPECT_EQ(ErrorCodeOf([&] { RecordFile::OpenOrCreate(dir.Path()); }), kInvalidFilename);
  // Permission bits do not stop root, so the read-only case runs in a child that drops privileges;
  // the 0755 folder above lets that child reach the file.
  EXPECT_EQ(
      testing::RunInChild([&] { return ErrorCodeOf([&] { RecordFile::OpenExisting(readonly); }); },
                          {.drop_privileges = true}),
      kFileAccessDenied);
}

TEST(IoErrorTexts, FollowTheErrorNumbers) {
  struct Case {
    int err;
    const char* text;
  };
  const Case cases[] = {
      {ENOENT, "File not found"},
      {EISDIR, "Invalid filename"},
      {ENAMETOOLONG, "Invalid filename"},
      {EMFILE, "Too many open files"},
      {EACCES, "File access denied"},
      {EROFS, "File access denied"},
      {ENOSPC, "Disk full"},
      {EFBIG, "Disk full"},
      {EIO, "I/O error 5"},
  };
  // Several errno values share one text, and an errno with no text of its own gets the generic
  // form with its number, as EIO does.
  for (const Case& c : cases) EXPECT_STREQ(TIOError::FromErrno(c.err).what(), c.text) << c.err;
  // Codes with no errno behind them are built directly from the program's own constants.
  EXPECT_STREQ(TIOError(kReadBeyondEnd).what(), "Read beyond end of file");
  EXPECT_STREQ(TIOError(kInvalidNumericInput).what(), "Invalid numeric input");
}

}  // namespace
}  // namespace cimtekercs
