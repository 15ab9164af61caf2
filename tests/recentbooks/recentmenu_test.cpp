// File ▸ "Legutóbbi címtekercsek": where it stands, the books opened and saved last, newest first,
// a missing one greyed, kept for the next run in the user's configuration folder.
#include "recentbooks/recentmenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

class RecentBooksTest : public WindowTest {
 protected:
  void SetUp() override {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("cimtekercs"),
              QStringLiteral("cimtekercs"))
        .remove(QStringLiteral("recent/books"));
    WindowTest::SetUp();
  }
  static QMenu* Recent(QWidget* frame) { return Child<QMenu>(frame, "LegutobbiCimtekercsek1"); }
  // The items as the menu shows them when it opens: text, and whether it can be chosen.
  static QStringList Items(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList items;
    for (const QAction* item : menu->actions()) {
      items << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (szürke)"));
    }
    return items;
  }
};

TEST_F(RecentBooksTest, StandsBeforeExitsSeparatorWithAnAccessKeyOfItsOwn) {
  auto* file = Child<QMenu>(main.get(), "File1");
  const QList<QAction*> items = file->actions();
  const auto at = items.indexOf(Recent(main.get())->menuAction());
  ASSERT_GT(at, 0);
  EXPECT_EQ(items[at]->text(), QStringLiteral("&Legutóbbi címtekercsek"));
  EXPECT_TRUE(items[at - 1]->isSeparator());
  ASSERT_LT(at + 2, items.size());
  EXPECT_EQ(items[at + 1]->objectName(), QStringLiteral("N4"));
  EXPECT_EQ(items[at + 2]->objectName(), QStringLiteral("Exit2"));
  for (const QAction* other : items) {
    if (other == items[at]) continue;
    const auto amp = other->text().indexOf(QLatin1Char('&'));
    if (amp >= 0) {
      EXPECT_NE(other->text().at(amp + 1).toLower(), QLatin1Char('l'))
          << other->text().toStdString();
    }
  }
  // Nothing opened yet: greyed.
  EXPECT_FALSE(items[at]->isEnabled());
}

TEST_F(RecentBooksTest, BooksOpenedAndSavedComeFirstMissingOnesGreyAndTheListIsKept) {
  const QString a = QString::fromStdString(Path("a.cir"));
  const QString b = QString::fromStdString(Path("b.cir"));
  const QString c = QString::fromStdString(Path("c.cir"));
  WriteFile(a.toStdString(), "");
  WriteFile(c.toStdString(), "");
  main->OpenBookFiles({a});
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  TDialogs::SetNextFileName(b);
  Trigger("SaveAs1");
  main->OpenBookFiles({c});
  main->OpenBookFiles({a});  // open already: it comes to the front, and first in the list
  QMenu* recent = Recent(main.get());
  EXPECT_TRUE(recent->menuAction()->isEnabled());
  EXPECT_EQ(Items(recent), (QStringList{"&1 " + a, "&2 " + c, "&3 " + b}));

  ASSERT_TRUE(QFile::remove(c));
  EXPECT_EQ(Items(recent), (QStringList{"&1 " + a, "&2 " + c + " (szürke)", "&3 " + b}));

  // Chosen, a book opens as File Open opens it.
  ASSERT_TRUE(book->CloseWindow());
  for (TCimtekercs_form* open : main->PhoneBooks()) ASSERT_TRUE(open->CloseWindow());
  recent->actions()[2]->trigger();
  ASSERT_EQ(main->PhoneBooks().size(), 1);
  EXPECT_TRUE(main->PhoneBooks().front()->Book().IsBoundTo(b.toStdString()));
  EXPECT_EQ(Items(recent).front(), "&1 " + b);

  // The next run lists them too, from the user's configuration folder.
  const QString conf = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                           .filePath(QStringLiteral("cimtekercs/cimtekercs.conf"));
  QFile kept(conf);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << conf.toStdString();
  EXPECT_TRUE(kept.readAll().contains(QFile::encodeName(QFileInfo(b).fileName())));
  Tmainform next;
  EXPECT_EQ(Items(Recent(&next)), (QStringList{"&1 " + b, "&2 " + a, "&3 " + c + " (szürke)"}));
}

}  // namespace
}  // namespace cimtekercs::testing
