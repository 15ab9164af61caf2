// The window "Közelgő születésnapok": whose birthday is coming in one phone book, soonest first.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "birthdays/birthdaylist.h"

class QLabel;
class QMdiSubWindow;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::birthdays {

// One window beside the main window. A double click on a row pages the phone book to the person.
// While shown it follows the active phone book and that book's changes (each step of its undo
// stack, a new name or kind of file), and counts from the new day after midnight; the selected
// person stays selected while listed.
class TSzuletesnapok : public QWidget {
  Q_OBJECT

 public:
  // The data role of a row: the record's 1-based number.
  static constexpr int kRecordRole = Qt::UserRole + 1;

  // After a change of the book the list waits this long for the next one of a burst.
  static constexpr int kFollowDelayMs = 100;
  // The day is looked at again at midnight, and at least this often (a suspended machine, a
  // clock set).
  static constexpr int kDayCheckMs = 10 * 60 * 1000;

  explicit TSzuletesnapok(QWidget* parent = nullptr);

  // The window of the main window `frame`, made at its first use.
  static TSzuletesnapok* Of(QWidget* frame);
  // Lists `book`'s coming birthdays and shows the window.
  void ShowFor(TCimtekercs_form* book);
  // Lists the bound book's again: after it changed, or the days did.
  void Refresh();
  // The day the list counts from: today unless a test sets it.
  void SetToday(const QDate& today) { today_ = today; }
  // The clock that gives today and midnight: the system's unless a test sets one.
  void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

  const std::vector<TComingBirthday>& Listed() const { return listed_; }
  TCimtekercs_form* Book() const { return book_; }

  void listaDoubleClick(QTreeWidgetItem* item);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QDateTime Now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  QDate Today() const { return today_.isValid() ? today_ : Now().date(); }
  // Lists `book`'s from now on, following its changes.
  void Follow(TCimtekercs_form* book);
  void SubWindowActivated(QMdiSubWindow* window);
  // A change of the book: the list follows once the burst is over.
  void RefreshLater();
  // Lists again when the day is no more the one the list counts from; waits for the next midnight.
  void CheckDay();

  QPointer<TCimtekercs_form> book_;
  // The book the list was made of, compared only: a selection is kept within one book.
  const TCimtekercs_form* listed_book_ = nullptr;
  std::vector<TComingBirthday> listed_;
  QDate today_;
  QDate listed_from_;
  std::function<QDateTime()> clock_;
  QTimer* follow_timer_ = nullptr;
  QTimer* day_timer_ = nullptr;

  QSpinBox* napok = nullptr;
  QLabel* uzenet = nullptr;
  QTreeWidget* lista = nullptr;
};

// View ▸ "Közelgő születésnapok..." after the window's items, behind a separator, opening the
// birthdays window of `frame` (the main window) on this book.
void WireBirthdays(TCimtekercs_form& book, QWidget* frame);

}  // namespace cimtekercs::birthdays
