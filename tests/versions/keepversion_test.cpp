// Keeping the file a full save replaces: which saves keep one, link or copy, the copy limit, the
// clean-up, the permission bits, and failures that never touch the save.
#include "versions/keepversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "phonebook/adatlaplista.h"
#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "tests/phonebook/test_support.h"
#include "tests/versions/versions_support.h"
#include "versions/versionstore.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::FolderEntries;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::StoreOf;
using testing::VersionsHome;
using testing::WriteBytes;
using versions::TVersion;

// Builds n people named by prefix and index, so People(2, "Import") gives "Import0" and "Import1";
// the default prefix gives "P0", "P1" and so on.
std::vector<TAdatlap> People(std::size_t n, const std::string& prefix = "P") {
  std::vector<TAdatlap> people;
  for (std::size_t i = 0; i < n; ++i) people.push_back(Person(prefix + std::to_string(i)));
  return people;
}

// Gives 0 when stat fails, so a missing path reads as inode 0 rather than failing the call.
ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class KeepVersionTest : public ::testing::Test {
 protected:
  // Lists the versions kept for this fixture's book; the other tests show the list comes newest
  // first.
  std::vector<TVersion> Versions() const { return versions::ListVersions(book); }
  // Saves `store` over the book as the command-line writers do.
  void SaveWhole(const RecordStore& store) {
    // Locks and writes the whole list as one file. This is the replacing write whose old file each
    // test expects to find among the versions.
    RecordFile file = OpenLockedBook(book, kCliLockWait);
    WriteWholeList(file, book, store);
  }

  ScratchDir dir;
  // Declared after dir because it names a path inside it. It points XDG_DATA_HOME at that path,
  // resets the settings and gathers the notices said; its destructor undoes this.
  VersionsHome home{dir.File("data")};
  std::string book = dir.File("konyv.cir");
  // Three unsorted records, so a reorder, an edit, a delete or an append each changes the bytes
  // and the saved book can be told apart from its kept version.
  const std::string before = BookBytes({Person("Cukor"), Person("Nagy"), Person("Alma")});
};

// Each case starts from the same three-record book and may leave exactly one version, holding the
// old bytes, with no notice said.
TEST_F(KeepVersionTest, EveryKindOfFullSaveKeepsTheFileItReplaces) {
  struct Case {
    const char* save;
    std::function<void(TAdatlapLista&, ScriptedPrompts&)> run;
  };
  const Case cases[] = {
      {"Save",
       [](TAdatlapLista& b, ScriptedPrompts& p) {
         b.DeleteRecord(0);
         SaveCommand(b, p);
       }},
      {"Save As over its own file",
       [this](TAdatlapLista& b, ScriptedPrompts& p) {
         b.ReplaceTexts(1, Person("Kiss"));
         p.file_names.push_back(book);
         SaveAsCommand(b, p);
       }},
      {"a sort under autosave",
       [](TAdatlapLista& b, ScriptedPrompts&) {
         b.SetAutoSave(true);
         b.Reorder({2, 0, 1});
         b.SaveAfterChange();
       }},
      {"a commit after a change, under autosave",
       [](TAdatlapLista& b, ScriptedPrompts& p) {
         b.SetAutoSave(true);
         b.ReplaceTexts(0, Person("Kiss"));
         b.BeginRecord();
         // Unlike the append in the next test, this commit follows the ReplaceTexts change on
         // record 0, so the write under autosave is a whole save that replaces the file.
         b.CommitRecord(Person("Új"), p);
       }},
      {"an import",
       [](TAdatlapLista& b, ScriptedPrompts& p) {
         b.AppendCommittedRecords(People(2, "Import"));
         SaveCommand(b, p);
       }},
  };
  for (const Case& c : cases) {
    WriteBytes(book, before);
    // Versions from the previous case are removed so that the count below is this case's alone.
    for (const TVersion& old : Versions()) ::unlink(old.path.c_str());
    TAdatlapLista document;
    ScriptedPrompts prompts;
    document.OpenBookToWrite(book, kNoLockWait);
    c.run(document, prompts);
    // Not modified after the run shows the save went through, so the version must come from that
    // save and not from a write still pending.
    EXPECT_FALSE(document.Modified()) << c.save;
    EXPECT_NE(ReadBytes(book), before) << c.save;

    const auto kept = Versions();
    ASSERT_EQ(kept.size(), 1u) << c.save;
    EXPECT_EQ(ReadBytes(kept[0].path), before) << c.save;
    EXPECT_EQ(kept[0].Records(), 3u) << c.save;
    EXPECT_TRUE(home.notices.empty()) << c.save;
  }
}

// Writes that create or extend a file keep no version. The first case extends an existing book;
// the other two start with the book unlinked.
TEST_F(KeepVersionTest, AppendsAndNewBooksKeepNone) {
  struct Case {
    const char* write;
    std::function<void(TAdatlapLista&, ScriptedPrompts&)> run;
  };
  const Case cases[] = {
      {"an autosave commit appends",
       [this](TAdatlapLista& b, ScriptedPrompts& p) {
         // This case rewrites the book after the loop has unlinked it, because an append needs a
         // file to append to.
         WriteBytes(book, before);
         b.OpenBookToWrite(book, kNoLockWait);
         b.SetAutoSave(true);
         b.BeginRecord();
         b.CommitRecord(Person("Új"), p);
       }},
      {"a new book's first save",
       [this](TAdatlapLista& b, ScriptedPrompts& p) {
         b.AppendCommittedRecords(People(2));
         p.file_names.push_back(book);
         SaveCommand(b, p);
       }},
      {"a book made at once",
       [this](TAdatlapLista& b, ScriptedPrompts&) {
         b.AppendCommittedRecords(People(2));
         b.CreateBook(book);
       }},
  };
  for (const Case& c : cases) {
    ::unlink(book.c_str());
    TAdatlapLista document;
    ScriptedPrompts prompts;
    c.run(document, prompts);
    EXPECT_FALSE(document.Modified()) << c.write;
    // At least the two records each case writes reach the book; the append case ends with four
    // (three plus "Új").
    EXPECT_GE(ReadBytes(book).size(), 2 * kRecordSize) << c.write;
    EXPECT_TRUE(Versions().empty()) << c.write;
  }
}

TEST_F(KeepVersionTest, ALinkOrACopyHoldsTheBytesAndPermissionBitsOfTheReplacedFile) {
  struct Case {
    bool always_copy;
    mode_t mode;
  };
  // Two link cases and two copy cases, each with its own mode. Versions are not cleared between
  // cases, so they add up to the four entries checked after the loop.
  for (const Case c : {Case{false, 0600}, Case{false, 0644}, Case{true, 0600}, Case{true, 0640}}) {
    versions::TVersionSettings settings;
    settings.always_copy = c.always_copy;
    versions::SetVersionSettings(settings);
    WriteBytes(book, before);
    // The kept file must carry these exact bits, whether it is the old inode itself or a new copy.
    ASSERT_EQ(::chmod(book.c_str(), c.mode), 0);
    const ino_t replaced = Inode(book);
    SaveWhole(StoreOf({Person("Kiss")}));

    // The newest version comes first, so kept[0] is the one this iteration made, even with the
    // earlier ones still present.
    const auto kept = Versions();
    ASSERT_FALSE(kept.empty());
    const std::string label = (c.always_copy ? "copy " : "link ") + std::to_string(c.mode);
    EXPECT_EQ(ReadBytes(kept[0].path), before) << label;
    struct stat st {};
    ASSERT_EQ(::stat(kept[0].path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << label;
    // A link is the replaced file itself; a copy is a file of its own.
    EXPECT_EQ(st.st_ino == replaced, !c.always_copy) << label;
    EXPECT_EQ(ReadBytes(book), BookBytes({Person("Kiss")})) << label;
  }
  // Nothing but the versions is left in the folder: no half-made copy.
  EXPECT_EQ(FolderEntries(versions::VersionsFolder()).size(), 4u);
}

TEST_F(KeepVersionTest, OnlyCopiesHaveASizeLimitAndASkippedOneIsSaid) {
  struct Case {
    bool always_copy;
    std::size_t records;
    bool kept;
  };
  // 1 MiB holds 1170 records.
  for (const Case c : {Case{true, 1171, false}, Case{true, 1170, true}, Case{false, 1171, true}}) {
    versions::TVersionSettings settings;
    settings.always_copy = c.always_copy;
    // The limit is 1 << 20 = 1048576 bytes. It is checked only when always_copy is set, so the
    // linked case with 1171 records still keeps a version.
    settings.copy_limit = std::uint64_t{1} << 20;
    versions::SetVersionSettings(settings);
    for (const TVersion& old : Versions()) ::unlink(old.path.c_str());
    // Cleared so that the one expected notice is this case's own.
    home.notices.clear();
    WriteBytes(book, BookBytes(People(c.records)));
    SaveWhole(StoreOf({Person("Kiss")}));

    const std::string label = std::to_string(c.records) + (c.always_copy ? " copied" : " linked");
    EXPECT_EQ(Versions().size(), c.kept ? 1u : 0u) << label;
    EXPECT_EQ(ReadBytes(book), BookBytes({Person("Kiss")})) << label;
    if (c.kept) {
      EXPECT_TRUE(home.notices.empty()) << label;
    } else {
      ASSERT_EQ(home.notices.size(), 1u) << label;
      EXPECT_EQ(home.notices[0],
                "Nem készült korábbi változat (konyv.cir): 1,1 MB, nagyobb a másolás határánál "
                "(1 MB).");
    }
  }
}

TEST_F(KeepVersionTest, ASaveKeepsTheNewestTwentyAndAllYoungerThanAWeek) {
  using std::chrono::hours;
  // Gives a time age in the past, in microseconds, on the same clock as the versions' time_us.
  const auto ago = [](hours age) {
    return versions::NowMicroseconds() -
           std::chrono::duration_cast<std::chrono::microseconds>(age).count();
  };
  struct Case {
    int young;         // versions younger than a week
    int old;           // versions older than a week
    std::size_t left;  // after a save, which adds one young version
  };
  const std::string other = dir.File("sub/konyv.cir");
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0700), 0);
  // After the save adds one young version: {0,25} has 26 and keeps 20; {3,22} keeps the 4 young
  // and the 16 newest old; {25,3} keeps all 26 young and drops every old one; {0,19} has exactly
  // 20 and keeps them all.
  for (const Case c : {Case{0, 25, 20}, Case{3, 22, 20}, Case{25, 3, 26}, Case{0, 19, 20}}) {
    for (const TVersion& old : Versions()) ::unlink(old.path.c_str());
    WriteBytes(book, before);
    SaveWhole(StoreOf({Person("Elso")}));  // makes the folder, and one version to start from
    ::unlink(Versions()[0].path.c_str());
    const std::string folder = versions::VersionsFolder() + "/";
    // Version names are built from the resolved path, so the hand-made files must use it to count
    // as this book's.
    const std::string real = versions::RealBookPath(book);
    for (int i = 0; i < c.young; ++i)
      WriteBytes(folder + versions::VersionName(real, ago(hours(1 + i))), "");
    for (int i = 0; i < c.old; ++i) {
      WriteBytes(folder + versions::VersionName(real, ago(hours(24 * 8 + i))), "");
      // Another book of the same name: its versions are its own.
      WriteBytes(
          folder + versions::VersionName(versions::RealBookPath(other), ago(hours(24 * 9 + i))),
          "");
    }
    SaveWhole(StoreOf({Person("Masodik")}));

    const auto kept = Versions();
    const std::string label = std::to_string(c.young) + " young, " + std::to_string(c.old) + " old";
    EXPECT_EQ(kept.size(), c.left) << label;
    // The ones that went are the oldest.
    const std::size_t old_kept = c.left - static_cast<std::size_t>(c.young) - 1;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      // Newest first, indices 0 through c.young are the young ones (the hand-made ones plus the
      // new save), and every later index must be older than a week.
      EXPECT_EQ(kept[i].time_us<ago(hours(24 * 7)), i> static_cast<std::size_t>(c.young)) << label;
    }
    if (old_kept > 0) {
      // Old versions were made at 24*8+i hours for i counting up. Keeping the old_kept newest
      // means the last kept one is younger than 24*8+old_kept hours.
      EXPECT_GT(kept.back().time_us, ago(hours(24 * 8 + static_cast<int>(old_kept)))) << label;
    }
    // The other book's versions, made in the same folder, are neither counted nor pruned by this
    // book's save; they are removed here before the next case.
    EXPECT_EQ(versions::ListVersions(other).size(), static_cast<std::size_t>(c.old)) << label;
    for (const TVersion& v : versions::ListVersions(other)) ::unlink(v.path.c_str());
  }
}

TEST_F(KeepVersionTest, VersionsListNewestFirstAndAreFoundByTheBooksRealPath) {
  WriteBytes(book, BookBytes(People(1)));
  const std::string link = dir.File("link.cir");
  ASSERT_EQ(::symlink(book.c_str(), link.c_str()), 0);
  // Each write goes through the symlink and replaces a book of n-1 records, so the three versions
  // hold 1, 2 and 3 records.
  for (std::size_t n = 2; n <= 4; ++n) {
    RecordFile file = OpenLockedBook(link, kCliLockWait);
    WriteWholeList(file, link, StoreOf(People(n)));
  }
  const auto kept = versions::ListVersions(link);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].Records(), 3u);
  EXPECT_EQ(kept[1].Records(), 2u);
  EXPECT_EQ(kept[2].Records(), 1u);
  EXPECT_GT(kept[0].time_us, kept[1].time_us);
  EXPECT_GT(kept[1].time_us, kept[2].time_us);
  // Listing by the link and by the target finds the same versions, because both resolve to one
  // real path.
  EXPECT_EQ(versions::ListVersions(book).size(), 3u);
  // The names group a book's versions and show its name.
  for (const TVersion& version : kept) {
    const std::string name = version.path.substr(version.path.rfind('/') + 1);
    EXPECT_EQ(name.substr(name.size() - 10), "-konyv.cir");
    // The first 17 characters of the file name are the same for all of this book's versions, and
    // the name ends with the book's own name.
    EXPECT_EQ(name.substr(0, 17), kept[0].path.substr(kept[0].path.rfind('/') + 1, 17));
  }
  // The link is still a link to the book.
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(KeepVersionTest, AVersionThatCannotBeKeptLeavesTheSaveWholeAndIsSaidOnce) {
  // No folder: a file stands where it should be made.
  WriteBytes(dir.File("in-the-way"), "");
  ::setenv("XDG_DATA_HOME", dir.File("in-the-way/data").c_str(), 1);
  WriteBytes(book, before);
  // Both saves must still write the book even though the versions folder cannot be made.
  for (const char* name : {"Kiss", "Nagy"}) {
    SaveWhole(StoreOf({Person(name)}));
    EXPECT_EQ(ReadBytes(book), BookBytes({Person(name)}));
  }
  // Two failed attempts, yet only one notice was said.
  EXPECT_EQ(home.notices, std::vector<std::string>{
                              "Nem készült korábbi változat (konyv.cir): Invalid filename."});
  ::setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);

  // A full disk under the copy: the file-size limit stops it where the book's new file fits.
  WriteBytes(book, BookBytes(People(4)));
  // The file-size limit applies only to this run. A check that fails returns 1, 2 or 3 to say
  // which one; 0 means all passed.
  const int status = testing::RunInChild(
      [&] {
        // Cleared because the first part of the test left its own notice behind.
        home.notices.clear();
        versions::TVersionSettings settings;
        settings.always_copy = true;
        versions::SetVersionSettings(settings);
        SaveWhole(StoreOf({Person("Kiss")}));
        if (ReadBytes(book) != BookBytes({Person("Kiss")})) return 1;
        if (home.notices !=
            std::vector<std::string>{"Nem készült korábbi változat (konyv.cir): Disk full."}) {
          return 2;
        }
        // The half-made copy is gone.
        return FolderEntries(versions::VersionsFolder()).empty() ? 0 : 3;
      },
      {.file_size_limit = 2000});
  EXPECT_EQ(status, 0);
}

TEST_F(KeepVersionTest, AReplacementThatFailsTakesItsVersionBackAndFailsAsItWould) {
  WriteBytes(book, before);
  // The replacement throws before touching the book. The error must come out unchanged, and the
  // version made for it must be removed again.
  EXPECT_THROW(versions::ReplaceKeepingVersion(book, [] { throw TIOError(kFileAccessDenied); }),
               TIOError);
  EXPECT_TRUE(Versions().empty());
  EXPECT_EQ(ReadBytes(book), before);

  // A rename that goes through keeps it.
  WriteBytes(dir.File("new.cir"), BookBytes({Person("Kiss")}));
  // The replacement here is a rename over the book. Once it succeeds, the version stays and holds
  // the bytes the rename replaced.
  versions::ReplaceKeepingVersion(
      book, [&] { ASSERT_EQ(::rename(dir.File("new.cir").c_str(), book.c_str()), 0); });
  ASSERT_EQ(Versions().size(), 1u);
  EXPECT_EQ(ReadBytes(Versions()[0].path), before);
}

}  // namespace
}  // namespace cimtekercs
