#include "search/cimtekercs_kereses_eredmeny.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <iterator>

#include "phonebook/adatlaplista.h"
#include "search/finddialog.h"
#include "search/resultheadline.h"
#include "search/talalatmodel.h"
#include "widgets/activebook.h"
#include "widgets/dialogs.h"
#include "widgets/programfont.h"
#include "widgets/singleinstance.h"
#include "widgets/toolicons.h"

namespace cimtekercs {

namespace {

constexpr const char* kModuleErrorText = "Hiba a keresési modulban!";
constexpr const char* kModuleErrorTitle = "Hiba";
constexpr const char* kOtherBookText =
    "A találatok nem az aktív címtekercs adatlapjai: keressen újra abban!";
constexpr const char* kOtherBookTitle = "Információ";

// The results grid: a row, once selected, stays selected until another row is (a Ctrl+click does
// not clear it), so there is always a row to step from.
class TKerlista : public QTableView {
 public:
  using QTableView::QTableView;

  // Told of a press on the row that was already current (model row), which moves nothing.
  std::function<void(int row)> on_press_current;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // A press below the last row or beside the columns selects nothing and keeps the row selected.
    if (!indexAt(event->position().toPoint()).isValid()) {
      setFocus(Qt::MouseFocusReason);
      event->accept();
      return;
    }
    const int current = currentIndex().row();
    QTableView::mousePressEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.row() == current && currentIndex().row() == current &&
        on_press_current) {
      on_press_current(current);
    }
  }

  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    const auto command = QTableView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
      return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return command;
  }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // The search text is shown as typed, markup and all.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A long unbroken search text must not widen the window.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// Keeps `place` inside `room`, its top left corner first when it is larger.
QRect Inside(QRect place, const QRect& room) {
  place.moveRight(std::min(place.right(), room.right()));
  place.moveBottom(std::min(place.bottom(), room.bottom()));
  place.moveLeft(std::max(place.left(), room.left()));
  place.moveTop(std::max(place.top(), room.top()));
  return place;
}

qint64 Overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : qint64{both.width()} * both.height();
}

// Beside `book` (the active phone book window's frame, in screen coordinates), on the side where
// it covers least of the book inside the screen: right of it, else left, else below.
void PlaceBeside(QWidget& window, const QRect& book, const QScreen* screen) {
  const QSize size = window.frameGeometry().size();
  const QRect room = screen ? screen->availableGeometry() : QRect(book.topLeft(), size);
  const QRect sides[] = {
      QRect(QPoint(book.right() + 1, book.top()), size),
      QRect(QPoint(book.left() - size.width(), book.top()), size),
      QRect(QPoint(book.left(), book.bottom() + 1), size),
  };
  QRect best;
  qint64 best_overlap = -1;
  for (const QRect& side : sides) {
    const QRect place = Inside(side, room);
    const qint64 overlap = Overlap(place, book);
    if (best_overlap < 0 || overlap < best_overlap) {
      best = place;
      best_overlap = overlap;
    }
  }
  window.move(best.topLeft());
}

// Over the right end of `area` (the main window's document area), below the main window's menu
// and tool bar; inside the screen. Where no phone book window is open.
void PlaceOver(QWidget& window, const QWidget& area) {
  QRect place(QPoint(), window.frameGeometry().size());
  const QRect target(area.mapToGlobal(QPoint(0, 0)), area.size());
  place.moveTopRight(target.topRight());
  if (const QScreen* screen = area.screen()) {
    const QRect screen_area = screen->availableGeometry();
    place.moveRight(std::min(place.right(), screen_area.right()));
    place.moveBottom(std::min(place.bottom(), screen_area.bottom()));
    place.moveLeft(std::max(place.left(), screen_area.left()));
    place.moveTop(std::max(place.top(), screen_area.top()));
  }
  window.move(place.topLeft());
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QIcon& picture,
                        const QString& caption) {
  auto* button = new QPushButton(picture, caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

Tcimtekercs_kereses_eredmeny::Tcimtekercs_kereses_eredmeny(TActiveBook& active_book,
                                                           Tfinddialog& finddialog, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      active_book_(active_book),
      finddialog_(finddialog) {
  setObjectName(QStringLiteral("cimtekercs_kereses_eredmeny"));
  setWindowTitle(QStringLiteral("A keresés eredménye"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(ProgramFont());

  Label1 = MakeLabel(this, "Label1", QStringLiteral("A keresés eredménye:"));
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Keresési mezők:"));
  Label2->setWordWrap(false);
  Label2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  Label_kermezok = MakeLabel(this, "Label_kermezok", QStringLiteral("???"));

  model_ = new TTalalatModel(this);
  auto* grid = new TKerlista(this);
  grid->on_press_current = [this](int row) { kerlistaSelectCell(row + 1); };
  kerlista = grid;
  kerlista->setObjectName(QStringLiteral("kerlista"));
  kerlista->setModel(model_);
  kerlista->setSelectionBehavior(QAbstractItemView::SelectRows);
  kerlista->setSelectionMode(QAbstractItemView::SingleSelection);
  kerlista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  kerlista->setShowGrid(true);
  kerlista->setWordWrap(false);
  kerlista->setCornerButtonEnabled(false);
  kerlista->setTabKeyNavigation(false);
  kerlista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  kerlista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  kerlista->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  QHeaderView* rows = kerlista->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(kRowHeight);
  rows->setDefaultSectionSize(kRowHeight);
  // The header row ("Index", "Keresési mező", "A mező értéke") stays at the top and is never
  // selected; it is as high as the other rows and looks like them.
  QHeaderView* header = kerlista->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setMinimumSectionSize(8);
  header->setFixedHeight(kRowHeight);
  for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
    header->resizeSection(column, kColumnWidths[column]);
  }
  // The value column takes what the others leave, so a widened window shows long values whole.
  header->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
  kerlista->setAccessibleName(QStringLiteral("Találatok"));
  connect(kerlista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!moving_) kerlistaSelectCell(current.isValid() ? current.row() + 1 : 0);
          });

  // How many hits the grid holds, under it (the headline above keeps its described text).
  Talalatszam = new QLabel(this);
  Talalatszam->setObjectName(QStringLiteral("Talalatszam"));

  mutatchbox = new QCheckBox(QStringLiteral("Az adatlap mutatása"), this);
  mutatchbox->setObjectName(QStringLiteral("mutatchbox"));
  mutatchbox->setChecked(true);

  elozobtn = MakeButton(this, "elozobtn", ToolIcon(ToolPicture::Back), QStringLiteral("&Előző"));
  kovbtn = MakeButton(this, "kovbtn", ToolIcon(ToolPicture::Forward), QStringLiteral("&Következő"));
  BitBtn3 = MakeButton(this, "BitBtn3", style()->standardIcon(QStyle::SP_DialogCloseButton),
                       QStringLiteral("&Bezár"));
  connect(elozobtn, &QPushButton::clicked, this, &Tcimtekercs_kereses_eredmeny::elozobtnClick);
  connect(kovbtn, &QPushButton::clicked, this, &Tcimtekercs_kereses_eredmeny::kovbtnClick);
  connect(BitBtn3, &QPushButton::clicked, this, &Tcimtekercs_kereses_eredmeny::BitBtn3Click);
  // Printing the hits: a button beside the step buttons, and the grid's context menu with the
  // preview too.
  nyomtatbtn = MakeButton(this, "nyomtatbtn", ToolIcon(ToolPicture::Print),
                          QStringLiteral("A találatok &nyomtatása..."));
  connect(nyomtatbtn, &QPushButton::clicked, this, [this] { PrintHits(false); });
  PrintHits1 = new QAction(QStringLiteral("A találatok &nyomtatása..."), this);
  PrintHits1->setObjectName(QStringLiteral("PrintHits1"));
  connect(PrintHits1, &QAction::triggered, this, [this] { PrintHits(false); });
  PreviewHits1 = new QAction(QStringLiteral("A találatok nyomtatási &képe..."), this);
  PreviewHits1->setObjectName(QStringLiteral("PreviewHits1"));
  connect(PreviewHits1, &QAction::triggered, this, [this] { PrintHits(true); });
  kerlista->addAction(PrintHits1);
  kerlista->addAction(PreviewHits1);
  kerlista->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, BitBtn3, &QPushButton::click);

  auto* fields = new QHBoxLayout;
  fields->setSpacing(4);
  fields->addWidget(Label2, 0, Qt::AlignTop);
  fields->addWidget(Label_kermezok, 1, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(elozobtn);
  buttons->addWidget(kovbtn);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  layout->addWidget(Label1);
  layout->addLayout(fields);
  layout->addWidget(kerlista, 1);
  layout->addWidget(Talalatszam);
  // Beside the check box, where it leaves the window as narrow as before: it gives up its text
  // rather than widen the window.
  auto* options = new QHBoxLayout;
  options->addWidget(mutatchbox);
  options->addStretch(1);
  options->addWidget(nyomtatbtn);
  nyomtatbtn->setMinimumWidth(nyomtatbtn->iconSize().width() + 16);
  layout->addLayout(options);
  layout->addLayout(buttons);
  setTabOrder(kerlista, mutatchbox);
  setTabOrder(elozobtn, kovbtn);
  setTabOrder(mutatchbox, nyomtatbtn);
  setTabOrder(nyomtatbtn, elozobtn);
  setTabOrder(kovbtn, BitBtn3);

  resize(kWidth, kHeight);
  // FormCreate: the header row is the model's header; the table starts with no hit.
  FillRows([](std::vector<TTalalat>& rows) { rows.clear(); });
}

Tcimtekercs_kereses_eredmeny::~Tcimtekercs_kereses_eredmeny() = default;

const std::vector<TTalalat>& Tcimtekercs_kereses_eredmeny::Hits() const {
  return model_->Rows();
}

int Tcimtekercs_kereses_eredmeny::RowCount() const {
  return model_->rowCount() + 1;
}

int Tcimtekercs_kereses_eredmeny::SelectedRow() const {
  const QModelIndex current = kerlista->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

void Tcimtekercs_kereses_eredmeny::Refill(const Filler& fill) {
  FillRows(fill);
  // A run while the window is in view describes itself, as a run that shows the window does.
  if (isVisible()) FormShow();
}

void Tcimtekercs_kereses_eredmeny::OpenOver(QWidget* area) {
  open_over_ = area;
}

void Tcimtekercs_kereses_eredmeny::FillRows(const Filler& fill) {
  const QScopedValueRollback<bool> programmatic(moving_, true);
  model_->Refill(fill);
  rows_book_ = active_book_.ActiveDocument();
  rows_revision_ = rows_book_ ? rows_book_->Revision() : 0;
  if (model_->rowCount() > 0) {
    SelectRow(1);
    kerlista->scrollToTop();
  } else {
    kerlista->selectionModel()->clear();
  }
  Talalatszam->setText(
      QStringLiteral("Találatok száma: %1").arg(QLocale(QLocale::Hungarian).toString(model_->rowCount())));
  UpdatePrintCommand();
}

void Tcimtekercs_kereses_eredmeny::ShowResults() {
  if (isMinimized()) {
    showNormal();
  }
  ShowSingleInstance(this);
}

void Tcimtekercs_kereses_eredmeny::SelectRow(int row) {
  const QScopedValueRollback<bool> programmatic(moving_, true);
  const QModelIndex index = model_->index(row - 1, 0);
  if (!index.isValid()) return;
  kerlista->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  kerlista->scrollTo(index);
}

void Tcimtekercs_kereses_eredmeny::kerlistaSelectCell(int row) {
  // Row 0 is the header row's "Index": it names no record.
  if (row > 0 && mutatchbox->isChecked()) ShowSelectedHit(row);
}

void Tcimtekercs_kereses_eredmeny::ShowSelectedHit(int row) {
  if (DropStaleRows()) return;
  if (row < 1 || row >= RowCount()) return;
  active_book_.ShowActiveRecord(Hits()[static_cast<std::size_t>(row - 1)].Index);
}

void Tcimtekercs_kereses_eredmeny::elozobtnClick() {
  if (SelectedRow() > 1) SelectRow(SelectedRow() - 1);
  if (mutatchbox->isChecked()) ShowSelectedHit(SelectedRow());
}

void Tcimtekercs_kereses_eredmeny::kovbtnClick() {
  if (SelectedRow() < RowCount() - 1) SelectRow(SelectedRow() + 1);
  if (mutatchbox->isChecked()) ShowSelectedHit(SelectedRow());
}

void Tcimtekercs_kereses_eredmeny::BitBtn3Click() {
  ShowSingleInstance(&finddialog_);
  close();
}

void Tcimtekercs_kereses_eredmeny::SetHitPrinter(HitPrinter printer) {
  hit_printer_ = std::move(printer);
  UpdatePrintCommand();
}

void Tcimtekercs_kereses_eredmeny::UpdatePrintCommand() {
  const bool can = hit_printer_ && model_->rowCount() > 0;
  nyomtatbtn->setEnabled(can);
  PrintHits1->setEnabled(can);
  PreviewHits1->setEnabled(can);
}

void Tcimtekercs_kereses_eredmeny::PrintHits(bool preview) {
  if (DropStaleRows() || !hit_printer_ || model_->rowCount() == 0) return;
  // The numbers name records of the book searched: another book's records would be wrong ones.
  if (active_book_.ActiveDocument() != rows_book_) {
    TDialogs::Message(this, QMessageBox::Information, QString::fromUtf8(kOtherBookTitle),
                      QString::fromUtf8(kOtherBookText), QMessageBox::Ok);
    return;
  }
  std::vector<std::int32_t> numbers;
  numbers.reserve(Hits().size());
  for (const TTalalat& hit : Hits()) numbers.push_back(hit.Index);
  hit_printer_(numbers, preview);
}

void Tcimtekercs_kereses_eredmeny::FormShow() {
  TResultHeadline texts;
  switch (finddialog_.ActivePage()) {
    case Tfinddialog::kQuickPage:
      texts = QuickResultHeadline(finddialog_.QuickText().toStdString(), finddialog_.Fields());
      break;
    case Tfinddialog::kDetailedPage:
      texts = DetailedResultHeadline(Hits());
      break;
    default:
      TDialogs::Message(this, QMessageBox::Critical, QString::fromUtf8(kModuleErrorTitle),
                        QString::fromUtf8(kModuleErrorText), QMessageBox::Ok);
      return;
  }
  Label1->setText(QString::fromStdString(texts.headline));
  Label2->setText(QString::fromStdString(texts.fieldsCaption));
  Label_kermezok->setText(QString::fromStdString(texts.fields));
}

bool Tcimtekercs_kereses_eredmeny::DropStaleRows() {
  const TAdatlapLista* book = active_book_.ActiveDocument();
  if (model_->rowCount() == 0 || !book || book != rows_book_ || book->Revision() == rows_revision_)
    return false;
  FillRows([](std::vector<TTalalat>& rows) { rows.clear(); });
  Label1->setText(kStaleNote);
  return true;
}

void Tcimtekercs_kereses_eredmeny::FormActivate() {
  DropStaleRows();
  finddialog_.hide();
}

void Tcimtekercs_kereses_eredmeny::showEvent(QShowEvent* event) {
  // Placed once; afterwards it comes back where the user left it.
  if (!event->spontaneous() && !placed_ && open_over_) {
    const auto* area = qobject_cast<const QMdiArea*>(open_over_.data());
    const QMdiSubWindow* book = area ? area->currentSubWindow() : nullptr;
    if (book && book->isVisible() && !book->isMinimized()) {
      PlaceBeside(*this, QRect(book->mapToGlobal(QPoint(0, 0)), book->size()), open_over_->screen());
    } else {
      PlaceOver(*this, *open_over_);
    }
    placed_ = true;
  }
  if (!event->spontaneous()) FormShow();
  QWidget::showEvent(event);
}

bool Tcimtekercs_kereses_eredmeny::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(event);
}

}  // namespace cimtekercs
