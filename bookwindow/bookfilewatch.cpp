/*
 * Reports, after a quiet interval, any change to a book's file or its folder. Every raw watcher
 * signal restarts one single-shot timer, so a burst of changes produces a single touched()
 * kSettleMs after the last of them. Settled watches the file again before emitting, and Watch
 * replaces every watched path only when the path itself changes.
 */
#include "bookwindow/bookfilewatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace cimtekercs {

TBookFileWatch::TBookFileWatch(QObject* parent) : QObject(parent) {
  watcher_ = new QFileSystemWatcher(this);
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMs);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TBookFileWatch::Touched);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &TBookFileWatch::Touched);
  connect(settle_, &QTimer::timeout, this, &TBookFileWatch::Settled);
}

void TBookFileWatch::Watch(const QString& path) {
  if (path == path_) {
    WatchFileAgain();
    return;
  }
  // Everything from the previous path is dropped, and a report still pending for it is cancelled
  // by stopping the timer.
  const QStringList watched = watcher_->files() + watcher_->directories();
  if (!watched.isEmpty()) watcher_->removePaths(watched);
  settle_->stop();
  path_ = path;
  if (path_.isEmpty()) return;
  // The folder is watched too, so a new file renamed over the book is still noticed even after the
  // file's own watch has dropped out.
  watcher_->addPath(QFileInfo(path_).absolutePath());
  WatchFileAgain();
}

void TBookFileWatch::Touched() {
  settle_->start();
}

void TBookFileWatch::Settled() {
  WatchFileAgain();
  emit touched();
}

void TBookFileWatch::WatchFileAgain() {
  if (path_.isEmpty()) return;
  // A replaced file drops out of the watch (its inode went); the new one at the name comes in.
  watcher_->removePath(path_);
  // The file may be missing for now (removed, or not yet renamed into place); the folder watch
  // will report its arrival.
  if (QFileInfo::exists(path_)) watcher_->addPath(path_);
}

}  // namespace cimtekercs
