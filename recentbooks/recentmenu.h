// File > "Legutóbbi címtekercsek": the books opened or saved last, kept in the user's settings.
#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

namespace cimtekercs::recentbooks {

class TRecentBooksMenu : public QMenu {
  Q_OBJECT

 public:
  explicit TRecentBooksMenu(QWidget* parent = nullptr);

  // The list as kept ($XDG_CONFIG_HOME/cimtekercs/cimtekercs.conf), newest first.
  static QStringList Books();
  // A book was opened or saved under `path`: it goes first in the list.
  void Note(const QString& path);

 signals:
  void openRequested(const QString& path);

 private:
  // The items afresh, a book no longer there greyed; the menu itself greyed while it is empty.
  void Rebuild();
};

}  // namespace cimtekercs::recentbooks
