// The window "Közelgő születésnapok": whose birthday is coming in one phone book, soonest first.
#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "birthdays/birthdaylist.h"

class QLabel;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::birthdays {

// One window beside the main window. A double click on a row pages the phone book to the person.
class TSzuletesnapok : public QWidget {
  Q_OBJECT

 public:
  // The data role of a row: the record's 1-based number.
  static constexpr int kRecordRole = Qt::UserRole + 1;

  explicit TSzuletesnapok(QWidget* parent = nullptr);

  // The window of the main window `frame`, made at its first use.
  static TSzuletesnapok* Of(QWidget* frame);
  // Lists `book`'s coming birthdays and shows the window.
  void ShowFor(TCimtekercs_form* book);
  // Lists the bound book's again: after it changed, or the days did.
  void Refresh();
  // The day the list counts from: today unless a test sets it.
  void SetToday(const QDate& today) { today_ = today; }

  const std::vector<TComingBirthday>& Listed() const { return listed_; }
  TCimtekercs_form* Book() const { return book_; }

  void listaDoubleClick(QTreeWidgetItem* item);

 private:
  QDate Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

  QPointer<TCimtekercs_form> book_;
  std::vector<TComingBirthday> listed_;
  QDate today_;

  QSpinBox* napok = nullptr;
  QLabel* uzenet = nullptr;
  QTreeWidget* lista = nullptr;
};

// View ▸ "Közelgő születésnapok..." after the window's items, behind a separator, opening the
// birthdays window of `frame` (the main window) on this book.
void WireBirthdays(TCimtekercs_form& book, QWidget* frame);

}  // namespace cimtekercs::birthdays
