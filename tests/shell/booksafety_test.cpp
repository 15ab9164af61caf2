// Work the windows never lose: one window per book, another writer's book refused, typed records
// on close, the commit button's life, errors that reach the event loop.
#include <signal.h>
#include <sys/resource.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <new>
#include <stdexcept>

#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

// Builds the bytes of a one-record book file: a zeroed TAdatlap whose vnev field holds the
// surname, copied byte for byte, so the result is exactly sizeof(TAdatlap) long. Tests compare a
// file read back against it to show nothing was appended.
std::string OneRecordBook(const char* surname) {
  TAdatlap record = TAdatlap::Zeroed();
  record.vnev.Store(surname);
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class BookSafetyTest : public WindowTest {
 protected:
  // Queues the path as the next file dialog's answer and runs File Open. It then delivers deferred
  // deletions, so a window that closed itself during the command is gone before ActivePhoneBook is
  // asked. The result is the active book, or nullptr when none is left.
  TCimtekercs_form* Open(const std::string& path) {
    TDialogs::SetNextFileName(QString::fromStdString(path));
    Trigger("Open1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return main->ActivePhoneBook();
  }
};

TEST_F(BookSafetyTest, ABookOpenInAWindowComesToTheFrontInsteadOfOpeningTwice) {
  const std::string path = Path("konyv.cir");
  WriteFile(path, OneRecordBook("Kiss"));
  TCimtekercs_form* first = Open(path);
  ASSERT_NE(first, nullptr);
  NewBook();
  // The second open of the same path hands back the first window. The count of 2 is that window
  // plus the one NewBook made, so no third window was added.
  EXPECT_EQ(Open(path), first);
  EXPECT_EQ(main->PhoneBooks().size(), 2);
  EXPECT_TRUE(MessageTitles().isEmpty());
}

TEST_F(BookSafetyTest, ABookAnotherWriterHoldsIsRefused) {
  const std::string path = Path("konyv.cir");
  WriteFile(path, OneRecordBook("Kiss"));
  {
    // While `other` is in scope, the book is held locked by a second writer; kNoLockWait makes the
    // lock attempt fail at once instead of waiting.
    RecordFile other = OpenLockedBook(path, kNoLockWait);
    Open(path);
    EXPECT_TRUE(main->PhoneBooks().isEmpty());
    // Two dialogs are logged, and the refusal is the later one.
    ASSERT_EQ(TDialogs::Log().size(), 2u);
    const auto& refused = TDialogs::Log()[1];
    EXPECT_EQ(refused.title, QStringLiteral("Hiba"));
    EXPECT_EQ(refused.text,
              QStringLiteral("A file-t egy másik program használja !\nKérem próbálja meg később !"));
    EXPECT_EQ(refused.icon, QMessageBox::Critical);
  }
  // Once the other writer lets go, the book opens and this window holds it.
  TCimtekercs_form* book = Open(path);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Book().Count(), 1);
  // The window now holds the lock itself, so a further locked open without waiting throws
  // TBookInUse while the book stays open.
  EXPECT_THROW(OpenLockedBook(path, kNoLockWait), TBookInUse);
}

TEST_F(BookSafetyTest, TypedTextsOfABegunRecordAreUnsavedWork) {
  // One case per answer to the unsaved-work question. Cancel keeps the window, No closes it
  // without writing, and Yes closes it after saving to a chosen file.
  struct Case {
    QMessageBox::StandardButton answer;
    bool closes;
    bool saved;
  };
  const Case cases[] = {{QMessageBox::Cancel, false, false},
                        {QMessageBox::No, true, false},
                        {QMessageBox::Yes, true, true}};
  for (const Case& c : cases) {
    TCimtekercs_form* book = NewBook();
    Trigger("UjElemButton");
    Type(Edit(book, "vnev"), QStringLiteral("Kovács"));
    const std::string path = Path("gepelt.cir");
    TDialogs::SetNextAnswer(c.answer);
    // Only Yes leads to saving, and saving a book with no file yet asks for a name.
    if (c.saved) TDialogs::SetNextFileName(QString::fromStdString(path));
    EXPECT_EQ(book->CloseWindow(), c.closes) << c.answer;
    EXPECT_EQ(MessageTitles().last(), QStringLiteral("Figyelmeztetés")) << c.answer;
    if (c.saved) {
      // The record starts with the surname as a length-prefixed single-byte string: length byte 6,
      // then "Kov", 0xE1 for á, then "cs". That is 1 + 6 = 7 bytes.
      EXPECT_EQ(ReadFile(path).substr(0, 7), std::string("\x06Kov\xE1" "cs"));
    }
    // After a cancelled close the window is still open; answering No closes it, so the next case
    // starts with no leftover book.
    if (!c.closes) {
      TDialogs::SetNextAnswer(QMessageBox::No);
      EXPECT_TRUE(book->CloseWindow());
    }
    EXPECT_FALSE(Action("felvitel")->isVisible()) << "the button goes with its window";
  }
  // An empty begun record is no work: the window closes without a question.
  TCimtekercs_form* book = NewBook();
  Trigger("UjElemButton");
  // The log size before the close, to show that closing with an empty begun record adds no dialog.
  const auto asked = TDialogs::Log().size();
  EXPECT_TRUE(book->CloseWindow());
  EXPECT_EQ(TDialogs::Log().size(), asked);
}

TEST_F(BookSafetyTest, TheCaptionNamesTheFileTheAutosaveBound) {
  TCimtekercs_form* book = NewBook();
  // With autosave on, committing the first record of a book that has no file asks a question
  // (answered Yes) and then asks for a file name. The caption must then name the chosen path.
  Trigger("Autosave1");
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Kiss"));
  const std::string path = Path("uj.cir");
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  TDialogs::SetNextFileName(QString::fromStdString(path));
  Trigger("felvitel");
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(path));
}

// A record is begun in the first book, then a second book becomes active. The commit button still
// shows, because it belongs to the frame, yet Alt+F commits nothing in either book and opens the
// File menu instead.
TEST_F(BookSafetyTest, AltFCommitsOnlyWhereARecordWasBegun) {
  TCimtekercs_form* first = NewBook();
  Trigger("UjElemButton");
  TCimtekercs_form* second = NewBook();
  ASSERT_TRUE(Action("felvitel")->isVisible());
  QTest::keyClick(main.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(first->Book().Count(), 0);
  EXPECT_EQ(second->Book().ListSize(), 0u);
  auto* file_menu = main->findChild<QMenu*>(QStringLiteral("File1"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return file_menu->isVisible(); })) << "Alt+F opens the File menu";
  // Closes the popup so it does not take the keys of later steps.
  file_menu->close();

  ASSERT_TRUE(first->CloseWindow());  // nothing typed: no question
  EXPECT_FALSE(Action("felvitel")->isVisible());
}

// An object whose handling of an event throws, as a handler without its own catch would.
class Thrower : public QObject {
 public:
  explicit Thrower(int kind) : kind_(kind) {}
  // Only QEvent::User throws; every other event goes to QObject::event, so ordinary events still
  // work. Kind 0 throws std::bad_alloc, and any other kind throws std::runtime_error.
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    if (kind_ == 0) throw std::bad_alloc();
    throw std::runtime_error("Unexpected state");
  }

 private:
  int kind_;
};

// Each exception leaves the handler inside sendEvent and must be turned into a report, not end the
// program. bad_alloc is reported as "Out of memory.", and a runtime_error's message gets a full
// stop added. A book can still be made afterwards.
TEST_F(BookSafetyTest, AnErrorThatReachesTheEventLoopIsReportedAndTheProgramGoesOn) {
  for (int kind : {0, 1}) {
    Thrower thrower(kind);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
  }
  ASSERT_EQ(TDialogs::Log().size(), 2u);
  EXPECT_EQ(TDialogs::Log()[0].title, QStringLiteral("Címtekercs"));
  EXPECT_EQ(TDialogs::Log()[0].text, QStringLiteral("Out of memory."));
  EXPECT_EQ(TDialogs::Log()[1].text, QStringLiteral("Unexpected state."));
  EXPECT_NE(NewBook(), nullptr);
}

TEST_F(BookSafetyTest, AZeroByteBookOpensAsABookWithoutRecords) {
  // What deleting a book's last record leaves.
  const std::string path = Path("ures.cir");
  WriteFile(path, "");
  TCimtekercs_form* book = Open(path);
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(MessageTitles().isEmpty());
  EXPECT_TRUE(book->Book().FileOpen());
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(path));
  // The first status panel reads count:position, so "0:0" means no records and no position.
  EXPECT_EQ(Status(0), QStringLiteral("0:0"));
  EXPECT_FALSE(book->PanelsVisible());

  Trigger("Autosave1");
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Első"));
  Trigger("felvitel");
  const std::string saved = ReadFile(path);
  // One commit appends exactly one record to the empty file.
  ASSERT_EQ(saved.size(), kRecordSize);
  // Length byte 4, then "Els" and 0xF4 for ő in the book's single-byte encoding.
  EXPECT_EQ(saved.substr(0, 5), "\x04" "Els\xF4");
  EXPECT_EQ(Status(0), QStringLiteral("1:1"));
}

TEST_F(BookSafetyTest, AfterAFailedAutosaveTheRecordPanelShowsTheFirstRecordAgain) {
  const std::string path = Path("konyv.cir");
  WriteFile(path, OneRecordBook("Kiss"));
  TCimtekercs_form* book = Open(path);
  ASSERT_NE(book, nullptr);
  Trigger("Autosave1");
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Nagy"));
  // The file may not grow: the append meets a full disk.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  // With the limit at one record, the existing file stays valid but any append past it fails. The
  // old limit is restored right after the commit so that later steps can write again.
  limited.rlim_cur = kRecordSize;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  Trigger("felvitel");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);

  ASSERT_FALSE(TDialogs::Log().empty());
  EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Címtekercs"));
  EXPECT_EQ(TDialogs::Log().back().text, QStringLiteral("Disk full."));
  EXPECT_TRUE(book->PanelsVisible());
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss"));
  // The book still counts two records in memory ("2:1"), while the file keeps only the first, as
  // the final check shows.
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_FALSE(Action("felvitel")->isVisible());
  EXPECT_EQ(ReadFile(path), OneRecordBook("Kiss"));
}

// The process must ignore SIGXFSZ. Otherwise, a write past RLIMIT_FSIZE would end the program
// instead of failing with an error that can be reported as "Disk full.".
TEST(ProgramProcess, IgnoresTheFileSizeSignal) {
  struct sigaction current{};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace cimtekercs::testing
