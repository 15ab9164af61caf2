// After a modal dialog the phone book window that was active before it stays active: the next
// command acts on it, not on another book.
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <functional>

#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

std::string Surnames(const std::vector<std::string>& surnames) {
  std::string bytes;
  for (const std::string& surname : surnames) {
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store(surname);
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

// The records of a book file as the command-line companion reads them, one JSON line each.
QStringList Dump(const std::string& path) {
  QProcess cli;
  cli.start(QStringLiteral(CIMTEKERCS_CLI), {QStringLiteral("dump"), QString::fromStdString(path)});
  cli.waitForFinished();
  QStringList surnames;
  for (const QString& line : QString::fromUtf8(cli.readAllStandardOutput()).split('\n')) {
    const qsizetype at = line.indexOf(QStringLiteral("\"vnev\":\""));
    if (at < 0) continue;
    const qsizetype from = at + 8;
    surnames << line.mid(from, line.indexOf('"', from) - from);
  }
  return surnames;
}

class RightBookTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Every scripted dialog comes up as a real modal window over the main window before it is
    // answered, so the frame loses the activation to it and gets it back as with the real one.
    TDialogs::SetWatcher([this](const TDialogs::Asked&) {
      QDialog stand_in(main.get());
      stand_in.setWindowTitle(QStringLiteral("stand-in"));
      QTimer::singleShot(0, &stand_in, [&stand_in] {
        if (QTest::qWaitForWindowActive(&stand_in)) ++modal_shown_;
        stand_in.accept();
      });
      stand_in.exec();
    });
  }

  TCimtekercs_form* OpenFile(const std::string& path) {
    TDialogs::SetNextFileName(QString::fromStdString(path));
    Trigger("Open1");
    Settle();
    return main->ActivePhoneBook();
  }
  // A record typed by keys into the active book and committed with the tool bar's button.
  void Commit(const QString& surname) {
    Trigger("UjElemButton");
    Type(Edit(main->ActivePhoneBook(), "vnev"), surname);
    Trigger("felvitel");
  }
  // Once the dialog has gone the window manager gives the activation back to the main window, as
  // the desktop does with a dialog's parent.
  void Settle() {
    if (QApplication::activeWindow() != main.get()) main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QCoreApplication::processEvents();
  }

  static inline int modal_shown_ = 0;
};

TEST_F(RightBookTest, ANewBooksFirstSaveKeepsItActiveAndTheNextCommitLandsInIt) {
  enum class SaveBy { Save, SaveAs, AutosaveYes };
  const struct {
    SaveBy path;
    const char* name;
  } cases[] = {{SaveBy::Save, "save.cir"}, {SaveBy::SaveAs, "saveas.cir"},
               {SaveBy::AutosaveYes, "autosave.cir"}};
  const std::string first = Path("a.cir");
  const std::string second = Path("b.cir");
  WriteFile(first, Surnames(std::vector<std::string>(30, "Elso")));
  WriteFile(second, Surnames({"Masodik"}));
  ASSERT_NE(OpenFile(first), nullptr);
  ASSERT_NE(OpenFile(second), nullptr);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    TCimtekercs_form* fresh = NewBook();
    ASSERT_NE(fresh, nullptr);
    const int shown_before = modal_shown_;
    if (c.path == SaveBy::AutosaveYes) {
      Trigger("Autosave1");
      TDialogs::SetNextAnswer(QMessageBox::Yes);
      TDialogs::SetNextFileName(QString::fromStdString(path));
      Commit(QStringLiteral("Harmadik"));
    } else {
      Commit(QStringLiteral("Harmadik"));
      TDialogs::SetNextFileName(QString::fromStdString(path));
      Trigger(c.path == SaveBy::Save ? "Save1" : "SaveAs1");
    }
    Settle();
    EXPECT_GT(modal_shown_, shown_before) << "a modal window came up";
    EXPECT_EQ(main->ActivePhoneBook(), fresh);
    EXPECT_EQ(main->ActiveBook(), fresh);
    EXPECT_EQ(Status(0), QStringLiteral("1:1"));

    Commit(QStringLiteral("Negyedik"));
    if (c.path != SaveBy::AutosaveYes) Trigger("Save1");
    Settle();
    EXPECT_EQ(Dump(path), (QStringList{"Harmadik", "Negyedik"}));
  }
  EXPECT_EQ(Dump(first), QStringList(30, QStringLiteral("Elso")));
  EXPECT_EQ(Dump(second), QStringList{QStringLiteral("Masodik")});
}

// Any modal dialog that a command of the new book brings up (a file dialog, an error, a report)
// leaves that book active; an open leaves the opened one active.
TEST_F(RightBookTest, AfterEachDialogTheBookActiveBeforeItStaysActive) {
  const std::string first = Path("a.cir");
  const std::string opened = Path("c.cir");
  WriteFile(first, Surnames({"Elso", "Elso"}));
  WriteFile(opened, Surnames({"Harmadik"}));
  WriteFile(Path("a.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vcard;Vera;;;\r\nEND:VCARD\r\n");
  ASSERT_NE(OpenFile(first), nullptr);
  TCimtekercs_form* fresh = NewBook();
  ASSERT_NE(fresh, nullptr);

  const struct {
    const char* what;
    std::function<void()> run;
    bool opens;  // the command opens a book of its own
  } commands[] = {
      {"import and its report",
       [&] {
         TDialogs::SetNextFileName(QString::fromStdString(Path("a.vcf")));
         Trigger("Importalas1");
       },
       false},
      {"export",
       [&] {
         TDialogs::SetNextFileName(QString::fromStdString(Path("ki.vcf")));
         Trigger("Exportalas1");
       },
       false},
      {"a missing folder refused, then a name",
       [&] {
         TDialogs::SetNextFileName(QString::fromStdString(Path("nincs/uj.cir")));
         TDialogs::SetNextFileName(QString::fromStdString(Path("uj.cir")));
         Trigger("SaveAs1");
       },
       false},
      {"open", [&] { ASSERT_NE(OpenFile(opened), nullptr); }, true},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.what);
    TCimtekercs_form* before = main->ActivePhoneBook();
    Commit(QStringLiteral("Valaki"));
    const int shown_before = modal_shown_;
    command.run();
    Settle();
    EXPECT_GT(modal_shown_, shown_before);
    TCimtekercs_form* now = main->ActivePhoneBook();
    if (command.opens) {
      EXPECT_NE(now, before);
      EXPECT_EQ(now->windowTitle(), QStringLiteral("Címtekercs - ") + QString::fromStdString(opened));
    } else {
      EXPECT_EQ(now, before);
    }
    EXPECT_EQ(main->ActiveBook(), now);
    const std::size_t records = now->Book().ListSize();
    Commit(QStringLiteral("Kovetkezo"));
    EXPECT_EQ(now->Book().ListSize(), records + 1);
  }
  EXPECT_EQ(Dump(first), (QStringList{"Elso", "Elso"}));
}

}  // namespace
}  // namespace cimtekercs::testing
