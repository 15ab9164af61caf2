// Watches a book's file for another program's change: the file itself (written in place) and its
// folder (a sync tool or an editor writes a new file and renames it over the book).
#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace cimtekercs {

class TBookFileWatch : public QObject {
  Q_OBJECT

 public:
  // A burst of changes (a writer's new file, its rename, its folder entry) is one report, this
  // long after the last of them.
  static constexpr int kSettleMs = 250;

  explicit TBookFileWatch(QObject* parent = nullptr);

  // Watches the file at `path` from now on (an empty path: nothing).
  void Watch(const QString& path);
  const QString& Path() const { return path_; }

 signals:
  // Something happened to the file or its folder: whether the book changed is for the receiver to
  // find out (its own saves are reported too).
  void touched();

 private:
  void Touched();
  void Settled();
  // The file is watched again once it is there: a file renamed over the old one is another file.
  void WatchFileAgain();

  QString path_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* settle_ = nullptr;
};

}  // namespace cimtekercs
