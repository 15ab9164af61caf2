/*
 * Implements the window-test fixture: each test starts with the dialog script running and a new,
 * shown and active main window, and TearDown fails the test if a scripted dialog went unanswered
 * or a queued answer was not used, before destroying the main window and stopping the script. The
 * helpers find actions and controls by object name, trigger a command only when it is enabled, and
 * feed text in as key clicks. CancelProgress watches the top-level windows from a zero-interval
 * timer and clicks the button of a visible progress dialog once its predicate accepts it.
 */
#include "tests/shell/window_support.h"

#include <QFile>
#include <QMdiArea>
#include <QPushButton>

namespace cimtekercs::testing {

// A zero interval fires on every pass of the event loop, so the dialog is seen as soon as it
// shows, as long as something keeps the event loop running.
CancelProgress::CancelProgress(std::function<bool(const QProgressDialog&)> ready)
    : ready_(std::move(ready)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  timer_.start(0);
}

void CancelProgress::Look() {
  // One click only; later timeouts do nothing.
  if (pressed) return;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(top);
    if (dialog == nullptr || !dialog->isVisible() || !ready_(*dialog)) continue;
    // The first push button found in the dialog is the one clicked.
    auto* cancel = dialog->findChild<QPushButton*>();
    if (cancel == nullptr) continue;
    // What the dialog shows is noted before the click, which may close or reset it.
    label = dialog->labelText();
    button = cancel->text();
    pressed = true;
    cancel->click();
  }
}

void WindowTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  // The script starts before the main window exists, so dialogs raised while it is built are
  // scripted too.
  TDialogs::StartScript();
  main = std::make_unique<Tmainform>();
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
}

void WindowTest::TearDown() {
  QStringList unanswered;
  for (const auto& asked : TDialogs::Log()) {
    if (!asked.answered) unanswered << asked.title + QStringLiteral(": ") + asked.text;
  }
  EXPECT_TRUE(unanswered.isEmpty())
      << "dialogs nobody answered: " << unanswered.join('|').toStdString();
  EXPECT_EQ(TDialogs::QueuedLeft(), 0) << "answers left unused";
  // The main window goes before the script stops, so dialogs asked while it closes are still
  // answered from the script and logged.
  main.reset();
  TDialogs::StopScript();
}

QAction* WindowTest::Action(const char* name) const {
  return main->findChild<QAction*>(QString::fromUtf8(name));
}

void WindowTest::Trigger(const char* name) {
  Trigger(main.get(), name);
}

void WindowTest::Trigger(QObject* owner, const char* name) {
  auto* action = owner->findChild<QAction*>(QString::fromUtf8(name));
  ASSERT_NE(action, nullptr) << name;
  // A disabled command is one the user could not reach, so triggering it anyway would prove
  // nothing.
  ASSERT_TRUE(action->isEnabled()) << name << " is disabled";
  action->trigger();
}

TCimtekercs_form* WindowTest::NewBook() {
  const auto before = main->PhoneBooks().size();
  Trigger("New2");
  EXPECT_EQ(main->PhoneBooks().size(), before + 1);
  return main->ActivePhoneBook();
}

QStringList WindowTest::MenuBarTitles() const {
  QStringList titles;
  for (const QAction* action : main->menuBar()->actions()) titles << action->text();
  return titles;
}

std::string WindowTest::ReadFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

void WindowTest::WriteFile(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QStringList WindowTest::MessageTitles() {
  QStringList titles;
  for (const auto& asked : TDialogs::Log()) {
    if (asked.kind == TDialogs::Kind::Message) titles << asked.title;
  }
  return titles;
}

void WindowTest::Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    // ASCII characters go as ordinary key clicks; others such as "é" have no key code and go as an
    // unknown key carrying the character as text.
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void WindowTest::AddEntry(TCimtekercs_form* book, const char* combo, const QString& text) {
  QComboBox* box = Combo(book, combo);
  // The edit text is cleared first, so the entry added is exactly the typed text.
  box->setEditText(QString());
  Type(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace cimtekercs::testing
