// Shared fixture of the find dialog and results window tests: the main window with both windows
// wired as at start-up, a phone book window holding a few people, scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "bookwindow/cimtekercs_form.h"
#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/finddialog.h"
#include "widgets/dialogs.h"
#include "shell/mainform.h"

namespace cimtekercs::testing {

// One person; texts in UTF-8, stored as the window stores them.
struct Person {
  std::string vnev;
  std::string knev;
  std::string varos;
  std::string utca;
  std::vector<std::string> tel;
  std::vector<std::string> web;
};

class SearchWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new phone book window holding `people` (numbers 1, 2, ...), named ActiveBook.
  TCimtekercs_form* OpenBook(const std::vector<Person>& people);
  // The Find command; waits until the dialog is the active window.
  void ShowFind();
  // Presses a K&igyűjtés button (after checking that the user could) and, when the run found
  // something, waits until the results window is active and the find dialog hidden.
  void Run(const char* button);
  void QuickRun(const QString& text);
  // Hides the results window as the close box does, so that the next show builds its labels.
  void CloseResults();

  template <class T>
  static T* Child(QObject* owner, const char* name) {
    T* child = owner->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  template <class T>
  T* F(const char* name) const {
    return Child<T>(find.get(), name);
  }
  template <class T>
  T* R(const char* name) const {
    return Child<T>(results.get(), name);
  }
  static void SetText(QLineEdit* edit, const QString& text);
  // The messages shown since the test began, as "title|text".
  static QStringList Messages();
  QString Shown(const char* label) const { return R<QLabel>(label)->text(); }
  // Grid row r (1 = first hit) as the user clicks it.
  void ClickRow(int row);
  // The Index cells of the hit rows.
  std::vector<std::int32_t> HitNumbers() const;

  std::unique_ptr<Tmainform> main;
  std::unique_ptr<Tfinddialog> find;
  std::unique_ptr<Tcimtekercs_kereses_eredmeny> results;
};

// Five people; a quick search for "kov" with the defaults finds 1, 3 and 5.
std::vector<Person> FivePeople();

}  // namespace cimtekercs::testing
