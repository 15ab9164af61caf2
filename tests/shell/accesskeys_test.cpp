// Access keys: no item or control the program added beyond the described ones shares its access key
// with another item of its menu or control of its window. The described captions keep theirs, clashes
// among themselves included.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTranslator>
#include <map>
#include <set>

#include "birthdays/birthdaywindow.h"
#include "printing/nyomtatas.h"
#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/finddialog.h"
#include "shell/aboutbox.h"
#include "shell/helpwindow.h"
#include "syncwindow/syncdialog.h"
#include "syncwindow/syncrunner.h"
#include "tests/shell/window_support.h"
#include "widgets/toolkittexts.h"

namespace cimtekercs::testing {
namespace {

// Every caption with an access key that the described windows and menus show.
const std::set<QString> kDescribed = {
    // Menu bars and the commit button.
    "&File", "&Edit", "&View", "&Window", "&Internet", "&Help", "&Felvétel",
    // The main window's menus.
    "&New...", "&Open...", "&Save", "Save &As...", "&Exit", "&Email preferences",
    "&Homepage settings", "Internal &mailing", "Fast internal &browser", "&About",
    // The phone book window: its menus and labels.
    "E&lőző", "&Következő", "Ú&j", "Leg&elejére", "Leg&végére", "&Toolbar", "&Tile", "&Cascade",
    "&Arrange icons", "Cl&ose All", "Ne&xt", "&Previous", "Vezeték&név:", "&Keresztnév:",
    "Váro&s:", "&Irányítószám:", "&Utca / tér:", "&Házszám:", "&Telefon:", "&eMail:", "&WEB:",
    // The find dialog.
    "Keresendő &szöveg:", "Kis- és &nagy betű megkülönböztetése",
    "Éke&zetes karakterek helyettesítése", "&Csak ha a megadott szöveg a teljes szó",
    "&Azonos személy találatainak kiszűrése", "&Behelyettesítéssel (? és * használható)",
    "&Vezetéknév", "&Keresztnév", "&Város", "&Utca", "&Telefon", "&email", "&WEB", "K&igyűjtés",
    // The results window.
    "&Előző", "&Bezár"};

// The access key of a caption, or none.
QChar AccessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

// The captions with an access key, of menu items or of the controls of a window.
QStringList Captions(const QList<QAction*>& items) {
  QStringList captions;
  for (const QAction* item : items) {
    if (!item->isSeparator() && !AccessKey(item->text()).isNull()) captions << item->text();
  }
  return captions;
}

QStringList Captions(const QWidget* window) {
  QStringList captions;
  for (const QWidget* control : window->findChildren<QWidget*>()) {
    if (control->window() != window) continue;  // a window of its own is walked on its own
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
      caption = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
      const QVariant written = label->property("caption");
      caption = written.isValid() ? written.toString()
                                  : (label->textFormat() == Qt::RichText ? QString() : label->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
      caption = group->title();
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
      for (int i = 0; i < tabs->count(); ++i) {
        if (!AccessKey(tabs->tabText(i)).isNull()) captions << tabs->tabText(i);
      }
    }
    if (!AccessKey(caption).isNull()) captions << caption;
  }
  return captions;
}

// "where: a | b" for every access key that an added caption shares with another.
QStringList Clashes(const QString& where, const QStringList& captions) {
  std::map<QChar, QStringList> by_key;
  // One caption twice is one option offered on two pages (the find dialog's phone digits).
  for (const QString& caption : captions) {
    QStringList& sharing = by_key[AccessKey(caption)];
    if (!sharing.contains(caption)) sharing << caption;
  }
  QStringList clashes;
  for (const auto& [key, sharing] : by_key) {
    if (sharing.size() < 2) continue;
    const bool added = std::any_of(sharing.begin(), sharing.end(),
                                   [](const QString& c) { return !kDescribed.count(c); });
    if (added) clashes << where + QStringLiteral(": ") + sharing.join(QStringLiteral(" | "));
  }
  return clashes;
}

class AccessKeysTest : public WindowTest {
 protected:
  void Walk(const QString& state, QStringList& clashes) {
    for (QMenu* menu : main->findChildren<QMenu*>()) {
      clashes << Clashes(state + QLatin1Char(' ') + menu->objectName(), Captions(menu->actions()));
    }
    // The menu bar and the main window's own controls (the commit button, the phone book
    // window's labels) answer Alt+letter in the same window.
    clashes << Clashes(state + QStringLiteral(" menu bar"),
                       Captions(main->menuBar()->actions()) + Captions(main.get()));
  }
};

TEST_F(AccessKeysTest, NoAddedCaptionSharesAnAccessKeyInItsMenuOrWindow) {
  QStringList clashes;
  Walk(QStringLiteral("no book"), clashes);

  // A book whose Edit menu names a step to undo and one to redo, with a record begun: every
  // caption of the merged menu bar and the phone book window shows.
  TCimtekercs_form* book = NewBook();
  ASSERT_NE(book, nullptr);
  for (const char* surname : {"Kiss", "Nagy"}) {
    Trigger("UjElemButton");
    Type(Edit(book, "vnev"), QString::fromLatin1(surname));
    Trigger("felvitel");
  }
  Trigger(book, "Visszavonas1");
  Trigger("UjElemButton");
  AddEntry(book, "tel", QStringLiteral("1234"));
  ASSERT_TRUE(Action("felvitel")->isVisible());
  ASSERT_TRUE(Child<QAction>(book, "Ujra1")->text().contains(QLatin1Char(':')));
  Walk(QStringLiteral("book"), clashes);

  Tfinddialog find(*main, main.get());
  Tcimtekercs_kereses_eredmeny results(*main, find);
  Tnyomtatas printing(main.get());
  TAboutBox1 about;
  THelpWindow help(main.get());
  birthdays::TSzuletesnapok coming;
  syncwindow::TSyncDialog sync(*book, *syncwindow::TBookSyncRunner::Of(*book, {}), main.get());
  const std::pair<const char*, const QWidget*> windows[] = {
      {"find dialog", &find}, {"results", &results}, {"print", &printing},
      {"about", &about},      {"help", &help},       {"birthdays", &coming},
      {"sync", &sync}};
  for (const auto& [name, window] : windows) {
    clashes << Clashes(QString::fromLatin1(name), Captions(window));
  }

  // The questions and reports, in the toolkit's Hungarian as the program shows them.
  QTranslator* hungarian = InstallHungarianToolkitTexts(*qApp);
  for (const auto buttons : {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::StandardButtons(QMessageBox::Ok)}) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Kérdés"), QStringLiteral("?"), buttons);
    clashes << Clashes(QStringLiteral("message box"), Captions(&box));
  }
  if (hungarian) {
    QCoreApplication::removeTranslator(hungarian);
    delete hungarian;
  }
  EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

}  // namespace
}  // namespace cimtekercs::testing
