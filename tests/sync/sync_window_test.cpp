// cimtekercs-cli sync while a window of the running program has the book open: the window lends
// the book to the sync and reads it again afterwards, showing the same person; a window with
// unsaved changes keeps the book, and the sync says so. A real Radicale on 127.0.0.1, the real
// command as a process, the window's program listening on its own runtime folder.
#include <sys/stat.h>

#include <QProcess>
#include <cstdlib>
#include <memory>
#include <optional>

#include "handover/handover.h"
#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "shell/bookhandover.h"
#include "tests/shell/window_support.h"
#include "tests/sync/radicale_server.h"

namespace cimtekercs::testing {
namespace {

std::string Card(const std::string& uid, const std::string& surname) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + surname + ";Éva;;;\r\nFN:Éva " +
         surname + "\r\nEND:VCARD\r\n";
}

class CommandSyncWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    if (!SyncProgramsPresent()) GTEST_SKIP() << "vdirsyncer or radicale is not installed";
    interchange::InstallBookKinds();
    WindowTest::SetUp();
    // The program's socket in a runtime folder of the test's own; the command finds it there.
    const std::string runtime = Path("run");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_runtime_ = old;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const handover::TStartRole role = handover::HandOverOrListen(handover::SocketPath(), {});
    ASSERT_GE(role.listening, 0);
    ListenForLaterStarts(role.listening, *main);

    const std::string folder = Path("server");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    server = std::make_unique<RadicaleServer>(folder);
    ASSERT_TRUE(server->Running());
    ASSERT_EQ(server->MakeBook("konyv"), 201);
    book_path = Path("kartyak.vcf");
  }
  void TearDown() override {
    if (main) {
      WindowTest::TearDown();
      SetBookStorageChooser({});
    }
    if (old_runtime_) {
      ::setenv("XDG_RUNTIME_DIR", old_runtime_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  TCimtekercs_form* Open(const std::string& bytes) {
    WriteFile(book_path, bytes);
    main->OpenBookFiles({QString::fromStdString(book_path)});
    return main->ActivePhoneBook();
  }
  // Runs the command as a process, the window answering meanwhile; its exit status.
  int Sync(QString* errors = nullptr) {
    QProcess cli;
    cli.start(QStringLiteral(CIMTEKERCS_CLI),
              {QStringLiteral("sync"), QString::fromStdString(book_path), QStringLiteral("--url"),
               QString::fromStdString(server->BookUrl("konyv")), QStringLiteral("--user"),
               QString::fromLatin1(RadicaleServer::kUser), QStringLiteral("--password-command"),
               QStringLiteral("printf '%s' ") + QString::fromLatin1(RadicaleServer::kPassword)});
    EXPECT_TRUE(cli.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 120000));
    if (errors) *errors = QString::fromUtf8(cli.readAllStandardError());
    return cli.exitCode();
  }
  bool WindowHoldsBook() const {
    TAdatlapLista other;
    try {
      other.OpenBookToWrite(book_path, kNoLockWait);
    } catch (const TBookInUse&) {
      return true;
    }
    return false;
  }

  std::unique_ptr<RadicaleServer> server;
  std::string book_path;

 private:
  std::optional<std::string> old_runtime_;
};

TEST_F(CommandSyncWindowTest, AWindowWithTheBookOpenWhileTheCommandSyncsReadsItAgain) {
  ASSERT_EQ(server->PutCard("konyv", RadicaleServer::HrefOf("s-1"), Card("s-1", "Szerver")), 201);
  TCimtekercs_form* book = Open(Card("k-1", "Kovács") + Card("k-2", "Nagy"));
  ASSERT_NE(book, nullptr);
  Trigger("KovButton");
  ASSERT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Nagy"));

  QString errors;
  ASSERT_EQ(Sync(&errors), 0) << errors.toStdString();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Status(1) == TCimtekercs_form::kReloadedStatus; }, 5000))
      << Status(1).toStdString();
  EXPECT_EQ(book->Book().ListSize(), 3u);
  EXPECT_NE(ReadFile(book_path).find("Szerver"), std::string::npos);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Nagy"));
  EXPECT_FALSE(book->Lent());
  EXPECT_TRUE(WindowHoldsBook());
  EXPECT_EQ(server->Cards("konyv").size(), 3u);

  // A sync that changes nothing gives the book back as it was, held by the window again.
  ASSERT_EQ(Sync(&errors), 0) << errors.toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !book->Lent(); }, 5000));
  EXPECT_TRUE(WindowHoldsBook());
  EXPECT_EQ(book->Book().ListSize(), 3u);
}

TEST_F(CommandSyncWindowTest, AWindowWithUnsavedChangesKeepsTheBookAndTheSyncSaysSo) {
  const std::string bytes = Card("k-1", "Kovács");
  TCimtekercs_form* book = Open(bytes);
  ASSERT_NE(book, nullptr);
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Mentetlen"));
  Trigger("felvitel");
  ASSERT_TRUE(book->Book().Modified());

  QString errors;
  EXPECT_EQ(Sync(&errors), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("mentetlen változásokkal"))) << errors.toStdString();
  EXPECT_EQ(ReadFile(book_path), bytes);
  EXPECT_TRUE(server->Cards("konyv").empty());
  EXPECT_TRUE(WindowHoldsBook());
  EXPECT_EQ(book->Book().ListSize(), 2u);
  EXPECT_TRUE(book->Book().Modified());
  TDialogs::SetNextAnswer(QMessageBox::No);
  EXPECT_TRUE(book->CloseWindow());
}

}  // namespace
}  // namespace cimtekercs::testing
