// File ▸ Szinkronizálás... through its controls against a real CardDAV server (Radicale on
// 127.0.0.1) and the real sync engine; the keyring is a stand-in secret-tool on the PATH that
// keeps its passwords in the test's folder, never the user's keyring.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "interchange/vcardbook.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "sync/syncplaces.h"
#include "syncwindow/syncdialog.h"
#include "syncwindow/syncrunner.h"
#include "tests/shell/window_support.h"
#include "tests/sync/radicale_server.h"

namespace cimtekercs::testing {
namespace {

constexpr int kSyncWaitMs = 90'000;

std::string Card(const std::string& uid, const std::string& surname, const std::string& given) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + (uid.empty() ? "" : "UID:" + uid + "\r\n") +
         "N:" + surname + ";" + given + ";;;\r\nFN:" + given + " " + surname +
         "\r\nTEL;TYPE=CELL:+36 30 123 4567\r\nEND:VCARD\r\n";
}

class SyncWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    if (!SyncProgramsPresent()) GTEST_SKIP() << "vdirsyncer or radicale is not installed";
    interchange::InstallBookKinds();
    WindowTest::SetUp();
    server = std::make_unique<RadicaleServer>(Path(""));
    ASSERT_TRUE(server->Running());
    ASSERT_EQ(server->MakeBook("konyv"), 201);
    ASSERT_EQ(server->MakeBook("masik"), 201);
    // The stand-in keyring: one file per set of attributes.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kulcstarto")));
    WriteFile(Path("bin/secret-tool"),
              "#!/bin/sh\ncmd=\"$1\"; shift\n[ \"$cmd\" = store ] && shift\n"
              "key=$(printf '%s\\n' \"$@\" | md5sum | cut -c1-32)\n"
              "case \"$cmd\" in\n  store) cat > '" + Path("kulcstarto") + "'/$key ;;\n"
              "  lookup) cat '" + Path("kulcstarto") + "'/$key ;;\n  *) exit 2 ;;\nesac\n");
    QFile::setPermissions(QString::fromStdString(Path("bin/secret-tool")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path_before_ = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(Path("bin")) + ':' + path_before_);
  }
  void TearDown() override {
    if (!path_before_.isEmpty()) qputenv("PATH", path_before_);
    WindowTest::TearDown();
  }

  // The dialog File ▸ Szinkronizálás... opens for the active book.
  syncwindow::TSyncDialog* OpenDialog() {
    // A dialog closed before is gone first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Trigger("Szinkronizalas1");
    auto* dialog = main->findChild<syncwindow::TSyncDialog*>(QStringLiteral("SyncDialog"));
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // What the stand-in keyring holds, one text each.
  QStringList KeyringEntries() const {
    QStringList entries;
    const QDir folder(QString::fromStdString(Path("kulcstarto")));
    for (const QString& name : folder.entryList(QDir::Files))
      entries << QString::fromStdString(ReadFile(folder.filePath(name).toStdString()));
    return entries;
  }
  bool SyncEnded(TCimtekercs_form* book) {
    auto* runner = book->findChild<syncwindow::TBookSyncRunner*>();
    return QTest::qWaitFor([&] { return runner != nullptr && !runner->Running(); }, kSyncWaitMs);
  }

  std::unique_ptr<RadicaleServer> server;
  QByteArray path_before_;
};

TEST_F(SyncWindowTest, TheDialogKeepsTheAccountFindsTheBooksAndSyncsWithTheWindowOpen) {
  const std::string book_path = Path("kartyak.vcf");
  WriteFile(book_path, Card("u-kovacs", "Kovács", "Árpád") + Card("", "Szabó", "Éva") +
                           Card("u-nagy", "Nagy", "Ödön"));
  main->OpenBookFiles({QString::fromStdString(book_path)});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  Trigger("elejeButton");
  Trigger("KovButton");  // Szabó Éva, the card without a UID, is shown
  syncwindow::TSyncDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);

  // The server's own address: the user's address books are found there to pick from.
  auto* url = Child<QLineEdit>(dialog, "SyncUrl");
  auto* password = Child<QLineEdit>(dialog, "SyncPassword");
  url->setText(QStringLiteral("http://127.0.0.1:%1/").arg(server->Port()));
  Type(Child<QLineEdit>(dialog, "SyncUser"), QString::fromUtf8(RadicaleServer::kUser));
  Type(password, QString::fromUtf8(RadicaleServer::kPassword));
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->displayText().indexOf(QString::fromUtf8(RadicaleServer::kPassword)), -1);
  QTest::mouseClick(Child<QPushButton>(dialog, "CheckConnection"), Qt::LeftButton);
  auto* books = Child<QListWidget>(dialog, "AddressBooks");
  ASSERT_TRUE(QTest::qWaitFor([&] { return books->count() == 2; }, 20'000))
      << Child<QLabel>(dialog, "SyncState")->text().toStdString();
  QStringList found;
  for (int row = 0; row < books->count(); ++row) {
    found << books->item(row)->text();
    if (books->item(row)->text().endsWith(QString::fromStdString(server->BookUrl("konyv"))))
      books->setCurrentRow(row);
  }
  EXPECT_EQ(url->text().toStdString(), server->BookUrl("konyv")) << found.join('|').toStdString();
  Child<QSpinBox>(dialog, "SyncEvery")->setValue(30);

  // Sync now: the settings are kept (the password in the keyring alone), the window stays alive
  // and holds its book, the progress and then the result are in the status bar.
  QTest::mouseClick(Child<QPushButton>(dialog, "SyncNow"), Qt::LeftButton);
  EXPECT_TRUE(book->findChild<syncwindow::TBookSyncRunner*>()->Running());
  EXPECT_TRUE(Status(2).startsWith(QStringLiteral("Szinkronizálás: kartyak.vcf"))) << Status(2).toStdString();
  EXPECT_THROW(OpenLockedBook(book_path, kNoLockWait), TBookInUse);
  ASSERT_TRUE(SyncEnded(book));
  EXPECT_EQ(Status(2).toStdString(),
            "Szinkronizálva. Küldve: 3, fogadva: 0, törölve: 0, ütközés: 0 A címtekercs újra "
            "beolvasva.");
  EXPECT_EQ(server->Cards("konyv").size(), 3u);
  EXPECT_EQ(KeyringEntries(), QStringList{QString::fromUtf8(RadicaleServer::kPassword)});
  const std::string account = ReadFile(sync::AccountPath(book_path));
  EXPECT_NE(account.find("url=" + server->BookUrl("konyv")), std::string::npos) << account;
  EXPECT_NE(account.find("every-minutes=30"), std::string::npos) << account;
  EXPECT_EQ(account.find(RadicaleServer::kPassword), std::string::npos) << account;
  EXPECT_TRUE(book->findChild<syncwindow::TBookSyncRunner*>()->TimedSyncActive());
  // The window shows the book as synced (the card got its UID), the same person still shown, and
  // still holds it.
  EXPECT_NE(ReadFile(book_path).find("FN:Éva Szabó\r\nTEL;TYPE=CELL:+36 30 123 4567\r\nUID:"),
            std::string::npos);
  EXPECT_FALSE(book->Book().FileChangedOnDisk());
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Szabó"));
  EXPECT_THROW(OpenLockedBook(book_path, kNoLockWait), TBookInUse);

  // A phone's card comes down into the open window.
  ASSERT_EQ(server->PutCard("konyv", "telefon.vcf", Card("telefon-1", "Tóth", "Réka")), 201);
  QTest::mouseClick(Child<QPushButton>(dialog, "SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(SyncEnded(book));
  EXPECT_TRUE(Status(2).startsWith(
      QStringLiteral("Szinkronizálva. Küldve: 0, fogadva: 1, törölve: 0, ütközés: 0")))
      << Status(2).toStdString();
  EXPECT_EQ(book->Book().ListSize(), 4u);
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Szabó"));

  // Opened again, the dialog shows what was kept, the password not at all.
  dialog->close();
  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Child<QLineEdit>(dialog, "SyncUrl")->text().toStdString(), server->BookUrl("konyv"));
  EXPECT_EQ(Child<QLineEdit>(dialog, "SyncUser")->text(), QString::fromUtf8(RadicaleServer::kUser));
  EXPECT_TRUE(Child<QLineEdit>(dialog, "SyncPassword")->text().isEmpty());
  EXPECT_EQ(Child<QSpinBox>(dialog, "SyncEvery")->value(), 30);
  dialog->close();
}

TEST_F(SyncWindowTest, AFailedSyncIsToldInAMessageBoxAndACirBookIsSentToSaveAs) {
  const std::string book_path = Path("kartyak.vcf");
  const std::string bytes = Card("u-kovacs", "Kovács", "Árpád") + Card("", "Szabó", "Éva");
  WriteFile(book_path, bytes);
  main->OpenBookFiles({QString::fromStdString(book_path)});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  syncwindow::TSyncDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Child<QLineEdit>(dialog, "SyncUrl")->setText(QString::fromStdString(server->BookUrl("konyv")));
  Type(Child<QLineEdit>(dialog, "SyncUser"), QString::fromUtf8(RadicaleServer::kUser));
  Type(Child<QLineEdit>(dialog, "SyncPassword"), QStringLiteral("rossz-jelszo"));
  QTest::mouseClick(Child<QPushButton>(dialog, "SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(SyncEnded(book));
  EXPECT_EQ(Status(2), QStringLiteral("A szinkronizálás nem sikerült"));
  ASSERT_FALSE(TDialogs::Log().empty());
  EXPECT_EQ(TDialogs::Log().back().title, QStringLiteral("Szinkronizálás"));
  EXPECT_TRUE(TDialogs::Log().back().text.contains(
      QStringLiteral("nem fogadta el a felhasználónevet vagy a jelszót")))
      << TDialogs::Log().back().text.toStdString();
  EXPECT_EQ(ReadFile(book_path), bytes);
  // The window writes again once the sync is over.
  EXPECT_FALSE(book->findChild<syncwindow::TBookSyncRunner*>()->WritesHeld());
  dialog->close();

  // A .cir book (an empty one is a book of no records): the command says Save As, no dialog
  // opens.
  const std::string cir = Path("regi.cir");
  WriteFile(cir, "");
  main->OpenBookFiles({QString::fromStdString(cir)});
  ASSERT_NE(main->ActivePhoneBook(), book);
  ASSERT_TRUE(main->ActivePhoneBook()->Book().FileOpen());
  Trigger("Szinkronizalas1");
  EXPECT_TRUE(TDialogs::Log().back().text.contains(QStringLiteral(".cir címtekercs nem "
                                                                  "szinkronizálható")) &&
              TDialogs::Log().back().text.contains(QStringLiteral("Save As")))
      << TDialogs::Log().back().text.toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->findChild<syncwindow::TSyncDialog*>(QStringLiteral("SyncDialog")), nullptr);
}

}  // namespace
}  // namespace cimtekercs::testing
