/*
 * A tool window, at most one per frame as Of finds it, listing the coming birthdays of the book it
 * follows. Follow hooks the book's change notifications; changes, the book's destruction and the
 * activation of another book subwindow reach Refresh through the single-shot follow timer, so a
 * burst gives one rebuild. The day timer rechecks the date around midnight while the window is
 * shown. Refresh rebuilds the rows from ComingBirthdays and reselects the same person with
 * SamePersonRow; a double click or Enter sends the book to that record. WireBirthdays adds the
 * menu item that opens it.
 */
#include "birthdays/birthdaywindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "birthdays/birthdaytexts.h"
#include "phonebook/adatlaplista.h"
#include "bookwindow/bookchanges.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "phonebook/recordsource.h"
#include "widgets/enteractivates.h"
#include "widgets/errorreport.h"
#include "widgets/windowplacement.h"

namespace cimtekercs::birthdays {
namespace {

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

enum Column { kDate, kWeekday, kWhen, kName, kAge };

}  // namespace

// The Qt::Window flag makes this a separate top-level window that the parent still owns.
TSzuletesnapok::TSzuletesnapok(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Szuletesnapok"));
  setWindowTitle(QStringLiteral("Közelgő születésnapok"));
  resize(620, 360);

  auto* days_label = new QLabel(QStringLiteral("A következő na&pokban:"), this);
  napok = new QSpinBox(this);
  napok->setObjectName(QStringLiteral("napok"));
  napok->setRange(0, kMostDays);
  napok->setValue(kDefaultDays);
  napok->setToolTip(QStringLiteral("0: csak a mai születésnapok"));
  days_label->setBuddy(napok);
  uzenet = new QLabel(this);
  uzenet->setObjectName(QStringLiteral("uzenet"));
  uzenet->setWordWrap(false);  // one line, the window as wide as it
  lista = new QTreeWidget(this);
  lista->setObjectName(QStringLiteral("lista"));
  lista->setHeaderLabels({QStringLiteral("Dátum"), QStringLiteral("Nap"), QStringLiteral("Mikor"),
                          QStringLiteral("Név"), QStringLiteral("Életkor")});
  lista->setRootIsDecorated(false);
  lista->setColumnWidth(kDate, 90);
  lista->setColumnWidth(kWeekday, 80);
  lista->setColumnWidth(kWhen, 90);
  lista->setColumnWidth(kName, 160);
  auto* refresh = new QPushButton(QStringLiteral("&Frissítés"), this);
  refresh->setObjectName(QStringLiteral("FrissitesButton"));
  auto* close_button = new QPushButton(QStringLiteral("&Bezárás"), this);
  close_button->setObjectName(QStringLiteral("BezarasButton"));

  auto* top = new QHBoxLayout;
  top->addWidget(days_label);
  top->addWidget(napok);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(refresh);
  buttons->addStretch();
  buttons->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(uzenet);
  layout->addWidget(lista);
  layout->addLayout(buttons);

  // A change of the day count rebuilds the list at once rather than through the follow timer.
  connect(napok, &QSpinBox::valueChanged, this,
          [this] { RunCommand(this, [this] { Refresh(); }); });
  connect(refresh, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { Refresh(); }); });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  connect(lista, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { RunCommand(this, [&] { listaDoubleClick(item); }); });
  ActOnEnter(lista, [this](const QModelIndex&) {
    RunCommand(this, [this] { listaDoubleClick(lista->currentItem()); });
  });

  // RefreshLater starts this only when it is not already running, so several changes within
  // kFollowDelayMs lead to one Refresh.
  follow_timer_ = new QTimer(this);
  follow_timer_->setSingleShot(true);
  follow_timer_->setInterval(kFollowDelayMs);
  connect(follow_timer_, &QTimer::timeout, this,
          [this] { RunCommand(this, [this] { Refresh(); }); });
  day_timer_ = new QTimer(this);
  day_timer_->setSingleShot(true);
  // A precise timer, since Qt's default coarse timers may fire a few percent late, past the
  // intended moment after midnight.
  day_timer_->setTimerType(Qt::PreciseTimer);
  connect(day_timer_, &QTimer::timeout, this, &TSzuletesnapok::CheckDay);
  // Only under a TBookFrame with an MDI area does the window follow the active subwindow.
  if (auto* frame = dynamic_cast<TBookFrame*>(parent); frame && frame->MdiArea()) {
    connect(frame->MdiArea(), &QMdiArea::subWindowActivated, this,
            &TSzuletesnapok::SubWindowActivated);
  }
}

TSzuletesnapok* TSzuletesnapok::Of(QWidget* frame) {
  // Direct children only: the frame's own window is reused, else one is made on the first call.
  if (auto* window = frame->findChild<TSzuletesnapok*>(QString(), Qt::FindDirectChildrenOnly)) {
    return window;
  }
  return new TSzuletesnapok(frame);
}

void TSzuletesnapok::ShowFor(TCimtekercs_form* book) {
  // Follow comes first so Refresh lists this book; Refresh runs directly because RefreshLater does
  // nothing while the window is still hidden.
  Follow(book);
  Refresh();
  PlaceBesideOnce(this, parentWidget());
  show();
  raise();
  activateWindow();
}

void TSzuletesnapok::Follow(TCimtekercs_form* book) {
  // The same book again changes nothing and adds no second connection.
  if (book == book_) return;
  // The old book's changes must no longer refresh this window.
  if (book_) DisconnectBookChanges(*book_, this);
  book_ = book;
  if (book) {
    ConnectBookChanges(*book, this, [this] { RefreshLater(); });
    connect(book, &QObject::destroyed, this, &TSzuletesnapok::RefreshLater);
  }
  RefreshLater();
}

void TSzuletesnapok::SubWindowActivated(QMdiSubWindow* window) {
  // None means the frame lost the activation (to this window, say): the book stays.
  auto* book = window ? qobject_cast<TCimtekercs_form*>(window->widget()) : nullptr;
  // Closed books are not followed; the current book stays.
  if (book && !book->IsClosed()) Follow(book);
}

void TSzuletesnapok::RefreshLater() {
  // A hidden window schedules nothing; ShowFor refreshes when it is shown.
  if (isVisible() && !follow_timer_->isActive()) follow_timer_->start();
}

void TSzuletesnapok::CheckDay() {
  if (!isVisible()) return;
  // listed_from_ is the day of the last Refresh; once the date moves on, days ahead and "ma" rows
  // are stale.
  if (listed_from_.isValid() && Today() != listed_from_) {
    RunCommand(this, [this] { Refresh(); });
  }
  const QDateTime now = Now();
  // Milliseconds to the next local midnight; with the 50 added and the clamp, e.g. 10 ms before
  // midnight gives a 60 ms wait, and a long wait is cut to kDayCheckMs and checked again.
  const qint64 to_midnight = now.msecsTo(now.date().addDays(1).startOfDay());
  // A little past midnight: a timer may fire a moment early.
  day_timer_->start(static_cast<int>(std::clamp<qint64>(to_midnight + 50, 50, kDayCheckMs)));
}

void TSzuletesnapok::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CheckDay();
}

void TSzuletesnapok::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Only hides the application asks for stop the timer; spontaneous ones, coming from the window
  // system, keep it running.
  if (!event->spontaneous()) day_timer_->stop();
}

void TSzuletesnapok::Refresh() {
  // A pending delayed refresh would only repeat this one.
  follow_timer_->stop();
  // The selected person, found again in the new list of the same book.
  std::optional<TComingBirthday> selected;
  const int selected_row = lista->indexOfTopLevelItem(lista->currentItem());
  // The selection is carried over only when the list still belongs to the same book and the row
  // lies within listed_.
  if (book_ && book_ == listed_book_ && selected_row >= 0 &&
      static_cast<std::size_t>(selected_row) < listed_.size()) {
    selected = listed_[static_cast<std::size_t>(selected_row)];
  }
  // Records which book listed_ was built from, for the check on the next Refresh.
  listed_book_ = book_.data();
  lista->clear();
  listed_.clear();
  // Shown by default; hidden further on only when rows are listed.
  uzenet->setVisible(true);
  listed_from_ = Today();
  if (!book_) {
    setWindowTitle(QStringLiteral("Közelgő születésnapok"));
    uzenet->clear();
    return;
  }
  const TAdatlapLista& book = book_->Book();
  setWindowTitle(QStringLiteral("Közelgő születésnapok – %1").arg(book_->windowTitle()));
  // A book that keeps no extras has no birthdays to list.
  if (!book.KeepsExtras()) {
    uzenet->setText(Text(kNoBirthdaysInCir));
    return;
  }
  const QDate today = Today();
  // Records and their extras reach ComingBirthdays through StoreRecordSource.
  listed_ = ComingBirthdays(StoreRecordSource(book.Records(), &book.AllExtras()),
                            {today.year(), today.month(), today.day()}, napok->value());
  uzenet->setText(listed_.empty() ? Text(NoneComingText(napok->value())) : QString());
  uzenet->setVisible(listed_.empty());
  for (const TComingBirthday& coming : listed_) {
    auto* item = new QTreeWidgetItem(lista);
    item->setText(kDate, Text(DayText(coming.day)));
    item->setText(kWeekday, Text(WeekdayName(Weekday(coming.day))));
    item->setText(kWhen, Text(WhenText(coming.days_ahead)));
    item->setText(kName, Text(coming.name));
    if (coming.age) item->setText(kAge, QString::number(*coming.age));
    // The 1-based record number, read back by listaDoubleClick.
    item->setData(0, kRecordRole, coming.number);
    if (coming.days_ahead == 0) {
      // Today's stand out.
      QFont bold = item->font(0);
      bold.setBold(true);
      for (int column = 0; column < lista->columnCount(); ++column) item->setFont(column, bold);
    }
  }
  if (lista->topLevelItemCount() == 0) return;
  const std::optional<std::size_t> same =
      selected ? SamePersonRow(listed_, *selected) : std::nullopt;
  // The earlier person's row if found, else the first row.
  lista->setCurrentItem(lista->topLevelItem(same ? static_cast<int>(*same) : 0));
}

void TSzuletesnapok::listaDoubleClick(QTreeWidgetItem* item) {
  if (!item || !book_) return;
  // The stored record number goes to UgrasAdottSzamura, then the book shows its current record.
  book_->UgrasAdottSzamura(item->data(0, kRecordRole).toInt());
  book_->ShowCurrentRecord();
}

void WireBirthdays(TCimtekercs_form& book, QWidget* frame) {
  // The menu is found by object name; without it no item is added.
  auto* view = book.findChild<QMenu*>(QStringLiteral("View1"));
  if (!view) return;
  view->addSeparator()->setObjectName(QStringLiteral("SzuletesnapokSeparator"));
  QAction* item = view->addAction(QStringLiteral("Kö&zelgő születésnapok..."));
  item->setObjectName(QStringLiteral("Szuletesnapok1"));
  // The frame may be destroyed before the item is chosen; the QPointer then reads null and the
  // handler returns. The connection's context is the book, so Qt drops it when the book goes,
  // keeping the captured reference valid while it can run.
  QPointer<QWidget> owner(frame);
  QObject::connect(item, &QAction::triggered, &book, [&book, owner] {
    if (!owner) return;
    RunCommand(owner, [&] { TSzuletesnapok::Of(owner)->ShowFor(&book); });
  });
}

}  // namespace cimtekercs::birthdays
