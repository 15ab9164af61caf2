// A vCard book as safe as a .cir book: against writers stopped part-way (the book keeps its whole
// cards, names what a stopped writer left, and the next save writes over it), and its copies as
// private as the book.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interchange/tornend.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kThreeCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nFN:Kiss Anna\r\nUID:u-1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Péter;;;\r\nFN:Nagy Péter\r\nTEL:+36 1 234 5678\r\n"
    "UID:u-2\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tóth;Éva;;;\r\nFN:Tóth Éva\r\nUID:u-3\r\nEND:VCARD\r\n";

// Runs `body` in a child process that the system stops once the file it writes would pass `limit`
// bytes: SIGXFSZ's default action kills it there, in the middle of its write, as a kill at that
// moment would. True when it was stopped so.
bool StoppedAtByte(long limit, const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(120);
    try {
      body();
    } catch (...) {
      ::_exit(121);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// A commit with autosave of a card with a 100 KB note, as `add --note` makes it.
void CommitBigCard(const std::string& path) {
  testing::ScriptedPrompts prompts;
  TAdatlapLista book;
  book.OpenBookToWrite(path, kNoLockWait);
  book.SetAutoSave(true);
  book.BeginRecord();
  TExtras extras;
  extras.Set("NOTE", std::string(100'000, 'j'));
  book.ReplaceExtras(book.ListSize() - 1, std::make_shared<const TExtras>(std::move(extras)));
  book.CommitRecord(Person("Hosszú", "Jegyzet"), prompts);
}

class VCardBookTornEnd : public ::testing::Test {
 protected:
  void SetUp() override { InstallBookKinds(); }
  void TearDown() override { SetBookStorageChooser({}); }
  ScratchDir dir_;
};

TEST_F(VCardBookTornEnd, AKilledCommitLeavesTheWholeCardsOpenAndTheNextSaveWritesOverItsCard) {
  const std::string path = dir_.File("telefon.vcf");
  WriteBytes(path, kThreeCards);
  CommitBigCard(path);
  const std::size_t card = ReadBytes(path).size() - kThreeCards.size();
  ASSERT_GT(card, 100'000u);
  // Stopped in the card's first line, in its note, before and in its END line.
  const std::size_t stops[] = {1,        6,         11,        13,       40,
                               card / 2, card - 12, card - 11, card - 6, card - 3};
  for (std::size_t i = 0; i < std::size(stops); ++i) {
    const std::size_t stop = stops[i];
    const std::string what =
        "stopped at byte " + std::to_string(stop) + " of " + std::to_string(card);
    WriteBytes(path, kThreeCards);
    ASSERT_TRUE(StoppedAtByte(static_cast<long>(kThreeCards.size() + stop), [&] {
      CommitBigCard(path);
    })) << what;
    const std::string torn = ReadBytes(path);
    ASSERT_EQ(torn.size(), kThreeCards.size() + stop) << what;
    ASSERT_EQ(torn.substr(0, kThreeCards.size()), kThreeCards) << what;

    // The whole cards open bound, and the torn one is named.
    {
      TAdatlapLista book;
      ASSERT_NO_THROW(book.OpenBookToWrite(path, kNoLockWait)) << what;
      EXPECT_TRUE(book.FileOpen()) << what;
      EXPECT_EQ(book.ListSize(), 3u) << what;
      ASSERT_EQ(book.OpenWarnings().size(), 1u) << what;
      EXPECT_NE(book.OpenWarnings()[0].find("4. névjegy: csonka"), std::string::npos)
          << book.OpenWarnings()[0];
    }
    // Readers read them.
    const auto search = RunCli({"search", path, "Nagy"});
    EXPECT_EQ(search.status, 0) << what << ": " << search.err;
    const auto dump = RunCli({"dump", path});
    EXPECT_EQ(dump.status, 0) << what << ": " << dump.err;
    EXPECT_NE(dump.err.find("csonka"), std::string::npos) << what << ": " << dump.err;

    // The next commit writes over the torn card; a full save leaves it out, saying so.
    const bool commit = i % 2 == 0;
    const auto next = commit ? RunCli({"add", path, "--vnev", "Utolsó"})
                             : RunCli({"edit", path, "1", "--knev", "Anikó"});
    EXPECT_EQ(next.status, 0) << what << ": " << next.err;
    EXPECT_NE(next.err.find("csonka"), std::string::npos) << what << ": " << next.err;
    const std::string after = ReadBytes(path);
    EXPECT_FALSE(TornCardAt(after)) << what;
    const ImportResult read = ReadVCardBook(after);
    EXPECT_TRUE(read.damage.empty()) << what;
    ASSERT_EQ(read.records.size(), commit ? 4u : 3u) << what;
    EXPECT_EQ(read.records.back().vnev.Text(), ansitext::FromUtf8(commit ? "Utolsó" : "Tóth"))
        << what;
    if (commit) {
      EXPECT_EQ(after.substr(0, kThreeCards.size()), kThreeCards) << what;
    }
  }
}

TEST_F(VCardBookTornEnd, AFullSaveWhereTheFolderTakesNoNewFileIsRefusedAndTearsNothing) {
  const std::string folder = dir_.File("zart");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/telefon.vcf";
  WriteBytes(path, kThreeCards);
  ::chmod(path.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  ::chmod(dir_.Path().c_str(), 0755);
  // A user who may write the book but not its folder.
  const int status = testing::RunInChild(
      [&] {
        TAdatlapLista book;
        book.OpenBookToWrite(path, kNoLockWait);
        book.SetAutoSave(true);
        TAdatlap edited = book.Record(0);
        edited.utca.Store(ansitext::FromUtf8("Fő utca 1"));
        book.ReplaceTexts(0, edited);
        try {
          book.SaveAfterChange();
          return 1;  // written in place
        } catch (const TIOError& error) {
          if (error.Code() != kFileAccessDenied || error.what() != std::string(booktexts::kNoNewFileInFolder)) return 2;
        }
        return 0;
      },
      {.drop_privileges = true});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(path), kThreeCards);
  // A commit appends its card as ever.
  const int commit = testing::RunInChild(
      [&] {
        testing::ScriptedPrompts prompts;
        TAdatlapLista book;
        book.OpenBookToWrite(path, kNoLockWait);
        book.SetAutoSave(true);
        book.BeginRecord();
        book.CommitRecord(Person("Új"), prompts);
        return book.Modified() ? 1 : 0;
      },
      {.drop_privileges = true});
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(commit, 0);
  const ImportResult read = ReadVCardBook(ReadBytes(path));
  EXPECT_TRUE(read.damage.empty());
  EXPECT_EQ(read.records.size(), 4u);
}

TEST_F(VCardBookTornEnd, AnImportTwiceGivesTheCopiesUidsOfTheirOwnAndAnEditKeepsTheNameSuffix) {
  const std::string book = dir_.File("telefon.vcf");
  const std::string file = dir_.File("kapott.vcf");
  WriteBytes(file, kThreeCards);
  ASSERT_EQ(RunCli({"import", book, file}).status, 0);
  ASSERT_EQ(RunCli({"import", book, file}).status, 0);
  const ImportResult twice = ReadVCardBook(ReadBytes(book));
  ASSERT_EQ(twice.records.size(), 6u);
  std::set<std::string> uids;
  for (const auto& extras : twice.extras) uids.insert(extras->Value("UID").value_or(""));
  EXPECT_EQ(uids.size(), 6u) << "cards sharing a UID";
  EXPECT_EQ(uids.count("u-2"), 1u) << "the first card keeps its own";

  WriteBytes(book, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Anna;;dr.;PhD\r\n"
                   "FN:dr. Kovács Anna PhD\r\nEND:VCARD\r\n");
  ASSERT_EQ(RunCli({"edit", book, "1", "--knev", "Éva"}).status, 0);
  const std::string edited = ReadBytes(book);
  EXPECT_NE(edited.find("N:Kovács;Éva;;dr.;PhD\r\n"), std::string::npos) << edited;
  EXPECT_NE(edited.find("FN:dr. Kovács Éva PhD\r\n"), std::string::npos) << edited;
}

mode_t ModeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(VCardBookTornEnd, EveryNewFileMadeFromAPrivateBookIsPrivate) {
  for (const char* name : {"titkos.vcf", "titkos.cir"}) {
    const std::string book = dir_.File(name);
    const bool vcard = HasVCardName(book);
    ASSERT_EQ(RunCli({"add", book, "--vnev", "Kiss", "--tel", "+36 1 234 5678"}).status, 0);
    ASSERT_EQ(::chmod(book.c_str(), 0600), 0);
    // A full save keeps a version of the book to restore.
    ASSERT_EQ(RunCli({"edit", book, "1", "--knev", "Anna"}).status, 0);
    const std::string other = vcard ? "masolat.cir" : "masolat.vcf";
    const std::vector<std::vector<std::string>> commands = {
        {"restore", book, "1", dir_.File("visszaallitott")},
        {"convert", book, "--lossy", dir_.File(other)},
        {"export", book, "--vcard", dir_.File("ki.vcf")},
        {"export", book, "--csv", dir_.File("ki.csv")},
        {"export", book, "--group", "Klub", "--vcard", dir_.File("klub.vcf")},
    };
    for (const auto& command : commands) {
      if (command[2] == "--group" && !vcard) continue;  // a .cir book has no groups
      if (command[2] == "--group") {
        ASSERT_EQ(RunCli({"edit", book, "1", "--group", "Klub"}).status, 0);
      }
      const auto run = RunCli(command);
      EXPECT_EQ(run.status, 0) << name << ' ' << command[0] << ": " << run.err;
      EXPECT_EQ(ModeOf(command.back()), 0600u) << name << ' ' << command[0] << ' ' << command[2];
      std::remove(command.back().c_str());
    }
    // Saved under a new name, the book stays private.
    TAdatlapLista opened;
    opened.OpenBook(book);
    testing::ScriptedPrompts prompts;
    prompts.file_names.push_back(dir_.File(vcard ? "uj.vcf" : "uj.cir"));
    ASSERT_TRUE(opened.SaveBookAs(prompts));
    EXPECT_EQ(ModeOf(dir_.File(vcard ? "uj.vcf" : "uj.cir")), 0600u) << name;
  }
}

}  // namespace
}  // namespace cimtekercs::interchange
