/*
 * A menu of the recent books kept in the user's native settings under one key. It is rebuilt from
 * storage on construction, each time it opens, and after Note records a path. Each item emits
 * openRequested with its path and is disabled when that file no longer exists. The whole menu is
 * disabled when the list is empty.
 */
#include "recentbooks/recentmenu.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "recentbooks/recentlist.h"

namespace cimtekercs::recentbooks {
namespace {

const QString kKey = QStringLiteral("recent/books");

QSettings UserSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("cimtekercs"),
                   QStringLiteral("cimtekercs"));
}

}  // namespace

TRecentBooksMenu::TRecentBooksMenu(QWidget* parent)
    : QMenu(QStringLiteral("&Legutóbbi címtekercsek"), parent) {
  setObjectName(QStringLiteral("LegutobbiCimtekercsek1"));
  menuAction()->setObjectName(QStringLiteral("LegutobbiCimtekercsek1Action"));
  // Whether a book is still there is asked when the list opens, not only at start.
  connect(this, &QMenu::aboutToShow, this, &TRecentBooksMenu::Rebuild);
  Rebuild();
}

QStringList TRecentBooksMenu::Books() {
  return UserSettings().value(kKey).toStringList();
}

void TRecentBooksMenu::Note(const QString& path) {
  std::vector<std::string> list;
  for (const QString& book : Books()) list.push_back(book.toStdString());
  QStringList kept;
  for (const std::string& book : WithRecentBook(list, path.toStdString())) {
    kept << QString::fromStdString(book);
  }
  // The list is stored before Rebuild runs, because Rebuild rereads the settings rather than using
  // kept.
  UserSettings().setValue(kKey, kept);
  Rebuild();
}

void TRecentBooksMenu::Rebuild() {
  clear();
  const QStringList books = Books();
  for (int i = 0; i < books.size(); ++i) {
    const QString path = books[i];
    QAction* item = addAction(QString::fromStdString(
        RecentItemText(static_cast<std::size_t>(i + 1), path.toStdString())));
    item->setObjectName(QStringLiteral("LegutobbiCimtekercs%1").arg(i + 1));
    item->setEnabled(QFileInfo::exists(path));
    // The path is captured by value, so the item opens the book it was built for even after the
    // list changes.
    connect(item, &QAction::triggered, this, [this, path] { emit openRequested(path); });
  }
  menuAction()->setEnabled(!books.isEmpty());
}

}  // namespace cimtekercs::recentbooks
