/*
 * Keeps a table window in step with one phone book window at a time and pages that book to the
 * person the user picks. The window follows the book of whichever sub-window the frame's MDI area
 * activates. Each change of the followed book only starts a single-shot timer, so a burst of
 * changes costs one Refresh when the timer fires. Refresh rebuilds the group choices, hands the
 * book, filter text and group to the model, and records the book's revision, list size and count.
 * IsStale compares those so that filtering or paging on a list the book has outgrown lists it
 * again first.
 */
#include "namelist/namelistwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "bookwindow/bookchanges.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "namelist/namelistmodel.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/recordsource.h"
#include "search/extrasmatch.h"
#include "widgets/errorreport.h"
#include "widgets/windowplacement.h"

namespace cimtekercs::namelist {
namespace {

const QString kTitle = QStringLiteral("Névsor");

// Both the main Return key and the keypad's Enter key count.
bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TNevsor::TNevsor(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Nevsor"));
  setWindowTitle(kTitle);
  resize(940, 520);

  auto* filter_label = new QLabel(QStringLiteral("&Szűrő:"), this);
  szuro = new QLineEdit(this);
  szuro->setObjectName(QStringLiteral("szuro"));
  szuro->setClearButtonEnabled(true);
  szuro->setPlaceholderText(QStringLiteral("név, telefonszám, e-mail, város"));
  szuro->setAccessibleName(QStringLiteral("Szűrő"));
  szuro->setAccessibleDescription(
      QStringLiteral("Gépelés közben csak azok maradnak a listában, akiknek a nevében, "
                     "telefonszámában, e-mail-címében, városában vagy csoportjában egy szó így "
                     "kezdődik. Lefelé nyíl: a lista."));
  filter_label->setBuddy(szuro);
  csoport_label = new QLabel(QStringLiteral("Cs&oport:"), this);
  csoport = new QComboBox(this);
  csoport->setObjectName(QStringLiteral("csoport"));
  csoport->setAccessibleName(QStringLiteral("Csoport"));
  csoport->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  csoport_label->setBuddy(csoport);

  model_ = new TNameListModel(this);
  lista = new QTableView(this);
  lista->setObjectName(QStringLiteral("lista"));
  lista->setAccessibleName(kTitle);
  lista->setAccessibleDescription(
      QStringLiteral("A címtekercs személyei; Enter vagy dupla kattintás: a címtekercs erre a "
                     "személyre lapoz."));
  lista->setModel(model_);
  lista->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista->setSelectionMode(QAbstractItemView::SingleSelection);
  lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista->setTabKeyNavigation(false);
  lista->setWordWrap(false);
  lista->setAlternatingRowColors(true);
  lista->verticalHeader()->hide();
  // Rows of one height: a million of them cost the header nothing to lay out.
  lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One line of the font plus 6 pixels: with a 14-pixel line, each row is 20 pixels high.
  lista->verticalHeader()->setDefaultSectionSize(lista->fontMetrics().height() + 6);
  lista->horizontalHeader()->setStretchLastSection(true);
  // Turning sorting on sorts the model at once by the header's indicator, so the indicator is set
  // first: column 0, ascending.
  lista->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  lista->setSortingEnabled(true);
  // Starting widths in pixels of six columns; the last one also stretches to the window's edge.
  const int widths[] = {80, 190, 125, 175, 110, 140};
  for (int column = 0; column < 6; ++column) lista->setColumnWidth(column, widths[column]);
  // Key presses of the table and the filter box come to this window's eventFilter first.
  lista->installEventFilter(this);
  szuro->installEventFilter(this);

  szamlalo = new QLabel(this);
  szamlalo->setObjectName(QStringLiteral("szamlalo"));
  auto* close_button = new QPushButton(QStringLiteral("&Bezárás"), this);
  close_button->setObjectName(QStringLiteral("BezarasButton"));
  close_button->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  top->addWidget(filter_label);
  top->addWidget(szuro, 1);
  top->addWidget(csoport_label);
  top->addWidget(csoport);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(szamlalo, 1);
  bottom->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lista, 1);
  layout->addLayout(bottom);
  setTabOrder(szuro, csoport);
  setTabOrder(csoport, lista);
  setTabOrder(lista, close_button);

  // Typing and a new group choice both go through FilterChanged.
  connect(szuro, &QLineEdit::textChanged, this, &TNevsor::FilterChanged);
  connect(csoport, &QComboBox::currentIndexChanged, this, &TNevsor::FilterChanged);
  connect(lista, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { RunCommand(this, [&] { PageTo(index.row()); }); });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  // Single-shot and never restarted while it runs: the first change of a burst sets the refresh
  // 100 ms later, and the later changes ride along with it.
  follow_timer_ = new QTimer(this);
  follow_timer_->setSingleShot(true);
  follow_timer_->setInterval(kFollowDelayMs);
  connect(follow_timer_, &QTimer::timeout, this,
          [this] { RunCommand(this, [this] { Refresh(); }); });
  // Only a frame with an MDI area reports which book window became active; under any other parent
  // the window follows only the books given to ShowFor.
  if (auto* frame = dynamic_cast<TBookFrame*>(parent); frame && frame->MdiArea()) {
    connect(frame->MdiArea(), &QMdiArea::subWindowActivated, this, &TNevsor::SubWindowActivated);
  }
}

// Looks among the frame's direct children only, so repeated calls for one frame return the window
// made, with the frame as its parent, at the first call.
TNevsor* TNevsor::Of(QWidget* frame) {
  if (auto* window = frame->findChild<TNevsor*>(QString(), Qt::FindDirectChildrenOnly)) {
    return window;
  }
  return new TNevsor(frame);
}

// Follow only starts the timer while the window is visible; the Refresh right after lists the book
// at once, so the window opens already filled.
void TNevsor::ShowFor(TCimtekercs_form* book) {
  Follow(book);
  Refresh();
  PlaceBesideOnce(this, parentWidget());
  show();
  raise();
  activateWindow();
  szuro->setFocus();
  szuro->selectAll();
}

// The previous book's change signals are let go first, so only the followed book starts the timer.
void TNevsor::Follow(TCimtekercs_form* book) {
  if (book == book_) return;
  if (book_) DisconnectBookChanges(*book_, this);
  book_ = book;
  if (book) {
    ConnectBookChanges(*book, this, [this] { RefreshLater(); });
    // The table reads the book's records: it lets go of them at once.
    connect(book, &QObject::destroyed, this, &TNevsor::BookGone);
  }
  // Does nothing while the window is hidden; ShowFor lists on its own.
  RefreshLater();
}

// Runs as the book is destroyed: the model drops it at once, keeping filter text and group, before
// the timer lets Refresh run.
void TNevsor::BookGone() {
  model_->SetBook(nullptr, szuro->text(), ChosenGroup());
  RefreshLater();
}

void TNevsor::SubWindowActivated(QMdiSubWindow* window) {
  // None means the frame lost the activation (to this window, say): the book stays.
  auto* book = window ? qobject_cast<TCimtekercs_form*>(window->widget()) : nullptr;
  // A closed book window is never followed; Refresh lets go of a followed one that closes.
  if (book && !book->IsClosed()) Follow(book);
}

// Hidden, the window lists nothing in the background; a stale list is caught by ShowFor or IsStale
// later.
void TNevsor::RefreshLater() {
  if (isVisible() && !follow_timer_->isActive()) follow_timer_->start();
}

void TNevsor::Refresh() {
  // A refresh made directly (ShowFor, FilterChanged, PageTo) makes a waiting one needless.
  follow_timer_->stop();
  // A closed window's book is gone, though the window itself goes a moment later.
  if (book_ && book_->IsClosed()) Follow(nullptr);
  // With no book the model gets null and the three recorded values are 0.
  const TAdatlapLista* book = book_ ? &book_->Book() : nullptr;
  setWindowTitle(book_ ? kTitle + QStringLiteral(" – ") + book_->windowTitle() : kTitle);
  // The groups of a vCard book; the chosen one stays chosen while someone is in it.
  const bool groups = book && book->KeepsExtras();
  // The choice before the rebuild, by name; index 0 is the everyone item and stands for no group.
  const QString chosen = csoport->currentIndex() > 0 ? csoport->currentText() : QString();
  {
    // Filling the box fires currentIndexChanged; blocked, it cannot call FilterChanged in the
    // middle of Refresh.
    const QSignalBlocker quiet(csoport);
    csoport->clear();
    if (groups) {
      csoport->addItem(QStringLiteral("Mindenki"));
      for (const std::string& group :
           BookGroups(StoreRecordSource(book->Records(), &book->AllExtras()))) {
        csoport->addItem(QString::fromStdString(group));
      }
      // findText gives -1 for a group nobody has any more; max turns that into 0, everyone.
      csoport->setCurrentIndex(std::max(0, csoport->findText(chosen)));
    }
  }
  // With no groups the box is left empty (index -1), so ChosenGroup gives an empty string.
  csoport_label->setVisible(groups);
  csoport->setVisible(groups);
  model_->SetBook(book, szuro->text(), ChosenGroup());
  // What IsStale compares against.
  listed_revision_ = book ? book->Revision() : 0;
  listed_size_ = book ? book->ListSize() : 0;
  listed_count_ = book ? book->Count() : 0;
  SelectCurrentRecord();
  ShowCount();
}

void TNevsor::FilterChanged() {
  RunCommand(this, [this] {
    // The book changed and the list has not followed yet: it follows now, through the filter.
    if (IsStale()) {
      Refresh();
      return;
    }
    // Same book, same revision: the filter alone is applied again, the book is not listed anew.
    model_->SetFilter(szuro->text(), ChosenGroup());
    SelectCurrentRecord();
    ShowCount();
  });
}

// Another book than the model's, null included, or a different revision, list size or count: any
// one of them is enough.
bool TNevsor::IsStale() const {
  const TAdatlapLista* book = book_ ? &book_->Book() : nullptr;
  return book != model_->Book() ||
         (book && (book->Revision() != listed_revision_ || book->ListSize() != listed_size_ ||
                   book->Count() != listed_count_));
}

// Index 0 (everyone) and -1 (an empty box) both give no group.
QString TNevsor::ChosenGroup() const {
  return csoport->currentIndex() > 0 ? csoport->currentText() : QString();
}

void TNevsor::SelectCurrentRecord() {
  // No book, or nothing passes the filter: nothing is selected.
  if (model_->rowCount() == 0) return;
  std::optional<std::size_t> row;
  // A current record the filter hides leaves row stays empty, so row 0 is selected instead.
  if (book_ && book_->Book().CurrentIndex())
    row = model_->View().RowOf(*book_->Book().CurrentIndex());
  const QModelIndex index = model_->index(row ? static_cast<int>(*row) : 0, 0);
  lista->setCurrentIndex(index);
  lista->scrollTo(index);
}

void TNevsor::ShowCount() {
  // Counts written with the Hungarian locale's digit grouping.
  const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
  const std::size_t shown = model_->View().Rows().size();
  const std::size_t listed = model_->View().Listed();
  const QString all = hungarian.toString(static_cast<qulonglong>(listed));
  // One number when nothing is filtered out; otherwise the shown count first, then the listed
  // count.
  szamlalo->setText(shown == listed
                        ? QStringLiteral("%1 személy").arg(all)
                        : QStringLiteral("%1 / %2 személy")
                              .arg(hungarian.toString(static_cast<qulonglong>(shown)), all));
}

void TNevsor::PageTo(int row) {
  if (!book_) return;
  // A row of a stale list could stand for another person: the list is listed again and the book is
  // not paged.
  if (IsStale()) {
    Refresh();
    return;
  }
  // A row with no record, such as -1 with no current index, gives none, and nothing is paged.
  const std::optional<std::size_t> record = model_->RecordAt(row);
  if (!record) return;
  // The book is paged by number, one above the record index: record 41 is number 42.
  book_->UgrasAdottSzamura(static_cast<std::int32_t>(*record + 1));
  book_->ShowCurrentRecord();
}

bool TNevsor::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == lista && IsEnter(key)) {
    RunCommand(this, [this] { PageTo(lista->currentIndex().row()); });
    // Consumed, so the table does not also act on Enter.
    return true;
  }
  if (watched == szuro) {
    if (IsEnter(key)) {
      // The person the list stands on, or the only one left.
      RunCommand(this, [this] { PageTo(std::max(0, lista->currentIndex().row())); });
      return true;
    }
    // Down and Page Down move the keyboard to the table, choosing row 0 if none is current; the
    // key is consumed so it does not also move the selection a row.
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) {
      lista->setFocus();
      if (!lista->currentIndex().isValid()) lista->setCurrentIndex(model_->index(0, 0));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void WireNameList(TCimtekercs_form& book, QWidget* frame) {
  auto* view = book.findChild<QMenu*>(QStringLiteral("View1"));
  // A book window without a View1 menu gets no item.
  if (!view) return;
  view->addSeparator()->setObjectName(QStringLiteral("NevsorSeparator"));
  QAction* item = view->addAction(QStringLiteral("&Névsor"));
  item->setObjectName(QStringLiteral("Nevsor1"));
  item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  // The frame can go before the book window; then the guarded pointer is null and the item does
  // nothing.
  QPointer<QWidget> owner(frame);
  // The book is the connection's context, so the connection ends with the book and the captured
  // reference is not used after it.
  QObject::connect(item, &QAction::triggered, &book, [&book, owner] {
    if (!owner) return;
    // Of makes the frame's window at its first use; ShowFor points it at this book.
    RunCommand(owner, [&] { TNevsor::Of(owner)->ShowFor(&book); });
  });
}

}  // namespace cimtekercs::namelist
