// A phone book window whose book's file another program changed or replaced: it reads the file
// again and shows the same person, asks first when it holds changes of its own (keeping them as a
// previous version, or keeping them over the file until a save asks), and never saves over such a
// file without asking. Its own saves are no change.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <cstdio>
#include <functional>

#include "bookwindow/bookfilewatch.h"
#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "tests/shell/window_support.h"
#include "versions/versionstore.h"

namespace cimtekercs::testing {
namespace {

std::string Card(const char* uid, const char* surname) {
  return std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:") + uid + "\r\nN:" + surname +
         ";Anna;;;\r\nFN:Anna " + surname + "\r\nEND:VCARD\r\n";
}

// A .cir book of records named by their (ASCII) surnames.
std::string CirBytes(std::initializer_list<const char*> surnames) {
  std::string bytes;
  std::uint32_t i = 0;
  for (const char* surname : surnames) {
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store(surname);
    record.SetPrevLink(i);
    record.SetNextLink(i + 1 < surnames.size() ? i + 2 : 0);
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    ++i;
  }
  return bytes;
}

// What another program does to the book's file.
struct OtherWriter {
  const char* name;
  std::function<void(const std::string& path, const std::string& bytes)> write;
};

const OtherWriter kRenamedOver{"a new file renamed over it",
                               [](const std::string& path, const std::string& bytes) {
                                 std::FILE* file = std::fopen((path + ".new").c_str(), "wb");
                                 ASSERT_NE(file, nullptr);
                                 std::fwrite(bytes.data(), 1, bytes.size(), file);
                                 std::fclose(file);
                                 ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
                               }};
const OtherWriter kInPlace{"rewritten in place",
                           [](const std::string& path, const std::string& bytes) {
                             std::FILE* file = std::fopen(path.c_str(), "r+b");
                             ASSERT_NE(file, nullptr);
                             std::fwrite(bytes.data(), 1, bytes.size(), file);
                             std::fclose(file);
                           }};

class FileChangeWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    interchange::InstallBookKinds();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetBookStorageChooser({});
  }
  TCimtekercs_form* Open(const char* name, const std::string& bytes) {
    path = Path(name);
    WriteFile(path, bytes);
    main->OpenBookFiles({QString::fromStdString(path)});
    TCimtekercs_form* book = main->ActivePhoneBook();
    EXPECT_NE(book, nullptr);
    return book;
  }
  void Show(int n) {
    Trigger("elejeButton");
    for (int i = 1; i < n; ++i) Trigger("KovButton");
  }
  // Another program writes the book; the clock moves on first, so that the change shows even
  // where only its time tells it.
  void Change(const OtherWriter& other, const std::string& bytes) {
    ::usleep(20000);
    other.write(path, bytes);
  }
  bool StatusInTime(const QString& text) {
    return QTest::qWaitFor([&] { return Status(1) == text; }, 5000);
  }
  // Waits as long as a change takes to be seen and then some: for what must not happen.
  static void Linger() { QTest::qWait(3 * TBookFileWatch::kSettleMs); }
  static QString Shown(TCimtekercs_form* book) { return Edit(book, "vnev")->text(); }
  // Whether the window holds the book's lock (no other writer gets it).
  bool WindowHoldsBook() const {
    TAdatlapLista other;
    try {
      other.OpenBookToWrite(path, kNoLockWait);
    } catch (const TBookInUse&) {
      return true;
    }
    return false;
  }
  // Whether some previous version of the book holds `part`.
  bool AVersionHolds(const std::string& part) const {
    for (const auto& version : versions::ListVersions(path)) {
      if (ReadFile(version.path).find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::string path;
};

TEST_F(FileChangeWindowTest, WithNothingUnsavedTheBookIsReadAgainShowingTheSamePerson) {
  struct Case {
    const char* file;
    std::string before;
    int shown;
    const OtherWriter& other;
    std::string after;
    QString shown_after;
    QString status_after;
  };
  const Case cases[] = {
      // A vCard book: the person by UID, wherever the other program put them.
      {"a.vcf", Card("u1", "Kiss") + Card("u2", "Nagy") + Card("u3", "Szabo"), 2, kRenamedOver,
       Card("u0", "Uj") + Card("u3", "Szabo") + Card("u1", "Kiss") + Card("u2", "Nagyne"),
       QStringLiteral("Nagyne"), QStringLiteral("4:4")},
      // A .cir book: the same number.
      {"b.cir", CirBytes({"Kiss", "Nagy", "Szabo"}), 2, kInPlace, CirBytes({"Toth", "Varga", "Fekete"}),
       QStringLiteral("Varga"), QStringLiteral("3:2")},
      {"c.cir", CirBytes({"Kiss", "Nagy", "Szabo"}), 3, kRenamedOver, CirBytes({"Toth"}),
       QStringLiteral("Toth"), QStringLiteral("1:1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TCimtekercs_form* book = Open(c.file, c.before);
    ASSERT_NE(book, nullptr);
    Show(c.shown);
    QSignalSpy reloaded(book, &TCimtekercs_form::bookReloaded);
    const auto asked = TDialogs::Log().size();

    Change(c.other, c.after);
    ASSERT_TRUE(StatusInTime(TCimtekercs_form::kReloadedStatus)) << Status(1).toStdString();
    EXPECT_EQ(Shown(book), c.shown_after);
    EXPECT_EQ(Status(0), c.status_after);
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(TDialogs::Log().size(), asked) << "nothing unsaved: nothing to ask";
    EXPECT_FALSE(book->Book().Modified());
    EXPECT_TRUE(WindowHoldsBook());

    // A change of the window's own, saved, is no change of another program's.
    Trigger("Save1");  // nothing modified: no save
    book->Book().SetModified(true);
    Trigger("Save1");
    EXPECT_EQ(ReadFile(path), c.after);
    Linger();
    EXPECT_EQ(reloaded.count(), 1);
    // And the watch goes on after a replace.
    Change(kRenamedOver, c.before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reloaded.count() == 2; }, 5000));
    ASSERT_TRUE(book->CloseWindow());
  }
}

TEST_F(FileChangeWindowTest, UnsavedChangesAskAndReloadingKeepsThemAsAPreviousVersion) {
  TCimtekercs_form* book = Open("a.cir", CirBytes({"Kiss", "Nagy"}));
  ASSERT_NE(book, nullptr);
  // A committed record, not saved, and a correction typed and not yet stored.
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Sajat"));
  Trigger("felvitel");
  Show(1);
  Edit(book, "vnev")->clear();
  Type(Edit(book, "vnev"), QStringLiteral("Gepelt"));
  ASSERT_TRUE(book->HasUnsavedWork());

  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Change(kRenamedOver, CirBytes({"Toth", "Varga", "Fekete"}));
  ASSERT_TRUE(StatusInTime(TCimtekercs_form::kReloadedKeptStatus)) << Status(1).toStdString();
  EXPECT_EQ(TDialogs::Log().back().text, MessageText(TCimtekercs_form::kChangedQuestion.toStdString()));
  EXPECT_EQ(TDialogs::Log().back().buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(Status(0), QStringLiteral("3:1"));
  EXPECT_EQ(Shown(book), QStringLiteral("Toth"));
  EXPECT_FALSE(book->HasUnsavedWork());
  // The window's changes, the typed one too, in one previous version; the file is the other's.
  EXPECT_TRUE(AVersionHolds("Sajat"));
  EXPECT_TRUE(AVersionHolds("Gepelt"));
  EXPECT_EQ(ReadFile(path), CirBytes({"Toth", "Varga", "Fekete"}));
}

TEST_F(FileChangeWindowTest, KeepingItsOwnTheWindowNeverSavesOverTheFileWithoutAsking) {
  const std::string theirs = Card("u1", "Kiss") + Card("u9", "Masik");
  TCimtekercs_form* book = Open("a.vcf", Card("u1", "Kiss"));
  ASSERT_NE(book, nullptr);
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Sajat"));
  Trigger("felvitel");

  TDialogs::SetNextAnswer(QMessageBox::No);
  Change(kRenamedOver, theirs);
  ASSERT_TRUE(StatusInTime(TCimtekercs_form::kKeptOwnStatus)) << Status(1).toStdString();
  EXPECT_EQ(book->Book().Count(), 2);
  EXPECT_TRUE(book->Book().Modified());
  // Asked once about this change, not again and again.
  const auto asked = TDialogs::Log().size();
  Linger();
  book->CheckBookFile();
  EXPECT_EQ(TDialogs::Log().size(), asked);

  // A save asks: Mégse writes nothing.
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  Trigger("Save1");
  EXPECT_EQ(TDialogs::Log().back().text,
            MessageText(TCimtekercs_form::kOverwriteQuestion.toStdString()));
  EXPECT_EQ(ReadFile(path), theirs);
  // Nem saves under another name; the other's file stays.
  TDialogs::SetNextAnswer(QMessageBox::No);
  TDialogs::SetNextFileName(QString::fromStdString(Path("sajat.vcf")));
  Trigger("Save1");
  EXPECT_EQ(ReadFile(path), theirs);
  EXPECT_NE(ReadFile(Path("sajat.vcf")).find("Sajat"), std::string::npos);
  EXPECT_FALSE(book->Book().Modified());
  EXPECT_TRUE(book->Book().IsBoundTo(Path("sajat.vcf")));

  // Another book, under autosave: the append of a commit asks too; Igen writes over the file and
  // keeps the other's as a previous version.
  ASSERT_TRUE(book->CloseWindow());
  book = Open("b.vcf", Card("u1", "Kiss"));
  ASSERT_NE(book, nullptr);
  Trigger("Autosave1");
  Trigger("UjElemButton");
  Type(Edit(book, "vnev"), QStringLiteral("Gepelt"));
  TDialogs::SetNextAnswer(QMessageBox::No);  // keeps the typed record
  Change(kRenamedOver, theirs);
  ASSERT_TRUE(StatusInTime(TCimtekercs_form::kKeptOwnStatus));
  EXPECT_EQ(ReadFile(path), theirs);
  TDialogs::SetNextAnswer(QMessageBox::Cancel);
  Trigger("felvitel");
  EXPECT_EQ(TDialogs::Log().back().text,
            MessageText(TCimtekercs_form::kOverwriteQuestion.toStdString()));
  EXPECT_EQ(ReadFile(path), theirs);
  EXPECT_EQ(book->Book().Count(), 2) << "the record is committed, unsaved";
  EXPECT_TRUE(book->Book().Modified());
  Show(1);
  Edit(book, "vnev")->clear();
  Type(Edit(book, "vnev"), QStringLiteral("Kissne"));
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  Trigger(book, "Modositas1");  // the autosave of the change asks, and Igen writes over
  EXPECT_EQ(TDialogs::Log().back().text,
            MessageText(TCimtekercs_form::kOverwriteQuestion.toStdString()));
  const std::string ours = ReadFile(path);
  EXPECT_NE(ours.find("Gepelt"), std::string::npos);
  EXPECT_NE(ours.find("Kissne"), std::string::npos);
  EXPECT_EQ(ours.find("Masik"), std::string::npos);
  EXPECT_TRUE(AVersionHolds("Masik"));
  EXPECT_FALSE(book->Book().Modified());
  EXPECT_FALSE(book->Book().FileChangedOnDisk());
}

TEST_F(FileChangeWindowTest, ADamagedFileReadAgainIsToldAsAtOpening) {
  TCimtekercs_form* book = Open("a.vcf", Card("u1", "Kiss") + Card("u2", "Nagy"));
  ASSERT_NE(book, nullptr);
  const std::string damaged = Card("u1", "Kiss") + "szemét sor\r\n" + Card("u2", "Nagy");
  Change(kRenamedOver, damaged);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return MessageTitles().contains(QStringLiteral("Sérült címtekercs")); }, 5000));
  EXPECT_TRUE(TDialogs::Log().back().text.contains(QStringLiteral("szemét sor")));
  // What it read is shown, unbound: no save writes over the damaged file.
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_FALSE(book->Book().FileOpen());
  Trigger("Save1");
  EXPECT_EQ(ReadFile(path), damaged);

  // One of which nothing reads leaves no window behind, as at opening.
  book = Open("b.vcf", Card("u1", "Kiss"));
  ASSERT_NE(book, nullptr);
  const auto windows = main->PhoneBooks().size();
  Change(kRenamedOver, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main->PhoneBooks().size() == windows - 1;
      },
      5000));
}

}  // namespace
}  // namespace cimtekercs::testing
