// What a screen reader reads: every control that takes the focus, in every window, has a name, the
// caption of its label rather than the value it holds, and a description where its tool tip says
// more.
#include <QAccessible>
#include <QComboBox>
#include <QMenuBar>
#include <QToolBar>

#include "printing/nyomtatas.h"
#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/finddialog.h"
#include "shell/aboutbox.h"
#include "shell/helpwindow.h"
#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

QString Read(QWidget* control, QAccessible::Text what) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  return face ? face->text(what) : QString();
}

// "window/control" for every focusable control without a name, or whose tool tip is not read.
QStringList Unnamed(const QString& where, QWidget* window) {
  QStringList unnamed;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // A box's edit part is reached through the box; a window of its own (a box's drop-down list,
    // the help window) is walked on its own.
    if (control->focusPolicy() == Qt::NoFocus || control->focusProxy() != nullptr ||
        control->window() != window) {
      continue;
    }
    const QString name = Read(control, QAccessible::Name);
    const QString id = where + QLatin1Char('/') + control->objectName() + QLatin1Char('(') +
                       QString::fromLatin1(control->metaObject()->className()) +
                       QLatin1Char(')');
    if (name.trimmed().isEmpty()) unnamed << id + QStringLiteral(" has no name");
    if (!control->toolTip().isEmpty() && control->toolTip() != name &&
        Read(control, QAccessible::Description).isEmpty()) {
      unnamed << id + QStringLiteral(" does not describe its tool tip");
    }
  }
  return unnamed;
}

using ScreenReaderTest = WindowTest;

TEST_F(ScreenReaderTest, EveryFocusableControlOfEveryWindowHasAName) {
  TCimtekercs_form* book = NewBook();
  ASSERT_NE(book, nullptr);
  Trigger("UjElemButton");
  Tfinddialog find(*main, main.get());
  Tcimtekercs_kereses_eredmeny results(*main, find);
  Tnyomtatas printing(main.get());
  TAboutBox1 about;
  THelpWindow help(main.get());
  const std::pair<const char*, QWidget*> windows[] = {
      {"main", main.get()}, {"find", &find},  {"results", &results},
      {"print", &printing}, {"about", &about}, {"help", &help}};
  QStringList unnamed;
  for (const auto& [where, window] : windows) unnamed << Unnamed(QString::fromLatin1(where), window);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
}

// The fields of a record are named by their labels, also those that are not their labels' buddies,
// and a box holding a number is named "Telefon:", not by the number.
TEST_F(ScreenReaderTest, RecordFieldsAreNamedByTheirLabelsNotByTheirValues) {
  TCimtekercs_form* book = NewBook();
  ASSERT_NE(book, nullptr);
  Trigger("UjElemButton");
  AddEntry(book, "tel", QStringLiteral("06 1 234 5678"));
  AddEntry(book, "email", QStringLiteral("kiss@pelda.hu"));
  AddEntry(book, "web", QStringLiteral("www.pelda.hu"));
  const std::pair<const char*, const char*> fields[] = {
      {"vnev", "Vezetéknév:"}, {"knev", "Keresztnév:"}, {"enev", "Egyéb előtétek:"},
      {"orszag", "Ország:"},   {"varos", "Város:"},     {"irsz", "Irányítószám:"},
      {"utca", "Utca / tér:"}, {"hazsz", "Házszám:"},   {"tel", "Telefon:"},
      {"email", "eMail:"},     {"web", "WEB:"}};
  for (const auto& [field, label] : fields) {
    QWidget* control = Child<QWidget>(book, field);
    EXPECT_EQ(Read(control, QAccessible::Name), QString::fromUtf8(label)) << field;
    EXPECT_EQ(Read(control, QAccessible::Description), control->toolTip()) << field;
  }
  EXPECT_EQ(Read(Combo(book, "tel"), QAccessible::Value), QStringLiteral("06 1 234 5678"));
  // The edit part, which a screen reader follows into, says the same.
  EXPECT_EQ(Read(Combo(book, "tel")->lineEdit(), QAccessible::Name), QStringLiteral("Telefon:"));
}

// The parts that show no caption of their own: the tool bar, the menu bar, the status bar's
// fields (the position "12:8" described by what it counts), the find dialog's pages.
TEST_F(ScreenReaderTest, TheMainWindowsPartsAndTheFindDialogsPagesAreNamed) {
  EXPECT_EQ(Read(main->ToolBar(), QAccessible::Name), QStringLiteral("Eszköztár"));
  EXPECT_EQ(Read(main->menuBar(), QAccessible::Name), QStringLiteral("Menüsor"));
  auto* status = Child<QWidget>(main.get(), "StatusBar");
  EXPECT_EQ(Read(status, QAccessible::Name), QStringLiteral("Állapotsor"));
  const char* const panels[] = {"StatusPanel0", "StatusPanel1", "StatusPanel2"};
  QStringList names;
  for (const char* panel : panels) {
    const QString name = Read(Child<QWidget>(main.get(), panel), QAccessible::Name);
    EXPECT_FALSE(name.trimmed().isEmpty()) << panel;
    names << name;
  }
  EXPECT_EQ(names.removeDuplicates(), 0) << "each field a name of its own";
  NewBook();
  Trigger("UjElemButton");
  auto* position = Child<QWidget>(main.get(), "StatusPanel0");
  EXPECT_TRUE(Status(0).contains(QLatin1Char(':'))) << Status(0).toStdString();
  EXPECT_EQ(Read(position, QAccessible::Name), QStringLiteral("Adatlapok"));
  EXPECT_EQ(Read(position, QAccessible::Description),
            QStringLiteral("Az adatlapok száma, kettőspont után a látható adatlap sorszáma"));

  Tfinddialog find(*main, main.get());
  auto* pages = Child<QWidget>(&find, "PageControl1");
  EXPECT_EQ(Read(pages, QAccessible::Name), QStringLiteral("A keresés módja"));
}

}  // namespace
}  // namespace cimtekercs::testing
