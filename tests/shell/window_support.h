// Shared fixture of the window tests: a shown main window, scripted dialogs, lookups by name.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "bookwindow/cimtekercs_form.h"
#include "widgets/dialogs.h"
#include "shell/mainform.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace cimtekercs::testing {

// Presses "Mégse" on the progress dialog once `ready` says so, noting what the dialog showed.
class CancelProgress {
 public:
  explicit CancelProgress(std::function<bool(const QProgressDialog&)> ready);

  QString label;
  QString button;
  bool pressed = false;

 private:
  void Look();

  std::function<bool(const QProgressDialog&)> ready_;
  QTimer timer_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Triggers a command by its name after checking that the user could reach it.
  void Trigger(const char* name);
  void Trigger(QObject* owner, const char* name);
  QAction* Action(const char* name) const;
  // File New; returns the new phone book window.
  TCimtekercs_form* NewBook();
  QStringList MenuBarTitles() const;
  QString Status(int panel) const { return main->StatusPanelText(panel); }
  std::string Path(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }
  static std::string ReadFile(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& bytes);
  // Message boxes shown since the test began, by title.
  static QStringList MessageTitles();

  template <class T>
  static T* Child(QObject* owner, const char* name) {
    T* child = owner->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QLineEdit* Edit(TCimtekercs_form* book, const char* name) {
    return Child<QLineEdit>(book, name);
  }
  static QComboBox* Combo(TCimtekercs_form* book, const char* name) {
    return Child<QComboBox>(book, name);
  }
  // Types a text as key presses, accented letters too.
  static void Type(QWidget* widget, const QString& text);
  // Types a text into a contact box and adds it with Enter.
  static void AddEntry(TCimtekercs_form* book, const char* combo, const QString& text);

  QTemporaryDir dir;
  std::unique_ptr<Tmainform> main;
};

}  // namespace cimtekercs::testing
