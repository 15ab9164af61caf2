// A phone book window's sync: the engine runs on a thread of its own under the window's lock
// (shared with it), so the window stays alive; the book's writes wait meanwhile (the document
// holds them), and the window shows the synced book afterwards. Now when asked, and every few
// minutes when the account says so.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "phonebook/recordfile.h"
#include "sync/booksync.h"

class QTimer;

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::syncwindow {

class TBookSyncRunner : public QObject {
  Q_OBJECT

 public:
  // Where the progress and the result go: the frame's status bar.
  using StatusSink = std::function<void(const QString&)>;

  // The window's runner, made at the first call (a child of the window); `status` replaces the
  // one it had.
  static TBookSyncRunner* Of(TCimtekercs_form& form, StatusSink status);

  // Syncs the window's book with its kept account now, unless a sync of it runs; false when it
  // did not start (said in a message box, or in the status bar for a timed one).
  bool SyncNow();
  bool Running() const { return running_; }
  // Whether the window's writes wait for the sync now.
  bool WritesHeld() const { return held_.IsOpen(); }
  // The timed sync follows the kept account's period (every_minutes; 0 stops it).
  void FollowAccount();
  bool TimedSyncActive() const;

 signals:
  void started();
  // `ok`: the sync went through; `text`: the result line or the reason it failed.
  void finished(bool ok, const QString& text);

 private:
  TBookSyncRunner(TCimtekercs_form& form, StatusSink status);
  bool Start(bool timed, bool force);
  void Finished(bool timed, bool ok, bool needs_force, const QString& text,
                const sync::TSyncCounts& counts);
  void Status(const QString& text);

  TCimtekercs_form& form_;
  StatusSink status_;
  QTimer* timer_ = nullptr;
  // The window's open book file while a sync works through its lock: its writes are held.
  RecordFile held_;
  bool running_ = false;
  bool telling_ = false;  // a message box of this runner is open
};

}  // namespace cimtekercs::syncwindow
