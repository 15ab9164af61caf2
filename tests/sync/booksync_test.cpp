// The sync of a book as the window runs it and where its folder is closed, with a stand-in engine
// (a script in place of vdirsyncer that only says whether it ran): no server is needed to see
// what the sync does to the book's file and lock.
#include "sync/booksync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/writehold.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::testing {
namespace {

using namespace sync;

// One card with a UID, one without: the sync gives it one, so the book must be written.
const std::string kBook =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-1\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Éva;;;\r\nFN:Tóth Éva\r\nEND:VCARD\r\n";

const TSyncAccount kAccount{"http://127.0.0.1:9/kata/konyv/", "kata", "echo titok"};

class StandInEngine {
 public:
  // The engine writes `ran` when it runs and exits 0: a sync in which the server had nothing new.
  explicit StandInEngine(const ScratchDir& dir) : ran_(dir.File("ran/engine")) {
    std::filesystem::create_directory(dir.File("ran"));
    ::chmod(dir.File("ran").c_str(), 0777);
    const std::string script = dir.File("engine.sh");
    WriteBytes(script, "#!/bin/sh\ntouch '" + ran_ + "'\n");
    ::chmod(script.c_str(), 0755);
    ::setenv("CIMTEKERCS_VDIRSYNCER", script.c_str(), 1);
  }
  ~StandInEngine() { ::unsetenv("CIMTEKERCS_VDIRSYNCER"); }
  bool Ran() const { return std::filesystem::exists(ran_); }

 private:
  std::string ran_;
};

TEST(BookSync, AWindowsSyncWorksThroughTheWindowsLockAndTheWindowSeesTheNewFile) {
  interchange::InstallBookKinds();
  ScratchDir dir;
  StandInEngine engine(dir);
  const std::string path = dir.File("kartyak.vcf");
  WriteBytes(path, kBook);
  TAdatlapLista window;
  window.OpenBookToWrite(path, kNoLockWait);
  // Any other writer is refused while the window holds the book...
  EXPECT_THROW(OpenLockedBook(path, kNoLockWait), TBookInUse);
  // ...but the window's own sync works under its lock, and the window writes nothing meanwhile.
  RecordFile shared = ShareHeldLock(path);
  HoldWrites(shared, true);
  window.SetModified(true);
  ScriptedPrompts prompts;
  try {
    window.SaveBook(prompts);
    ADD_FAILURE() << "a save while the sync runs";
  } catch (const TIOError& error) {
    EXPECT_EQ(error.Code(), kFileInUse);
    EXPECT_EQ(std::string(error.what()), kWritesHeldText);
  }
  EXPECT_EQ(ReadBytes(path), kBook);
  HoldWrites(shared, false);
  const TSyncCounts counts = SyncBook(path, kAccount, {}, std::move(shared));
  EXPECT_TRUE(engine.Ran());
  EXPECT_EQ(counts.sent, 2);
  const std::string synced = ReadBytes(path);
  const std::size_t first_card = kBook.find("BEGIN:VCARD", 1);
  EXPECT_EQ(synced.substr(0, first_card), kBook.substr(0, first_card))
      << "the first card keeps its bytes";
  EXPECT_NE(synced.find("N:Tóth;Éva;;;\r\nFN:Tóth Éva\r\nUID:"), std::string::npos) << synced;
  // The window's file is no longer the book: it reads the book again, holding its lock anew.
  EXPECT_TRUE(window.FileChangedOnDisk());
  window.ReloadBook();
  EXPECT_THROW(OpenLockedBook(path, kNoLockWait), TBookInUse);
  EXPECT_FALSE(window.FileChangedOnDisk());
}

TEST(BookSync, ABookWhoseFolderTakesNoNewFileIsRefusedBeforeTheEngineRuns) {
  interchange::InstallBookKinds();
  ScratchDir dir;
  StandInEngine engine(dir);
  const std::string folder = dir.File("zart");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/kartyak.vcf";
  WriteBytes(path, kBook);
  const std::string data = dir.File("adat");
  std::filesystem::create_directory(data);
  ::chmod(data.c_str(), 0777);
  ::chmod(path.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  ::chmod(dir.Path().c_str(), 0755);
  // A user who may write the book but not its folder: a vCard book's full save is refused there,
  // and so is the sync, which would write the book whole (the card without a UID gets one).
  const int status = RunInChild(
      [&] {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        try {
          SyncBook(path, kAccount, {});
          return 1;
        } catch (const TIOError& error) {
          return error.Code() == kFileAccessDenied &&
                         std::string(error.what()) == booktexts::kNoNewFileInFolder
                     ? 0
                     : 2;
        }
      },
      {.drop_privileges = true});
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(path), kBook);
  EXPECT_FALSE(engine.Ran()) << "the server's side would have moved while the book could not";
}

}  // namespace
}  // namespace cimtekercs::testing
