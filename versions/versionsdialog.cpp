/*
 * Shows a book's versions in a three-column table and reports which one the user picked. The
 * constructor fills versions_ from ListVersions, newest first, builds one row per version and
 * preselects the newest. The Megnyitás button, a double click and Enter all lead to OpenClick,
 * which copies the selected row's version into chosen_ and accepts. AskVersionToOpen runs the
 * dialog modally and returns Chosen, which stays empty when the dialog was closed without a
 * choice.
 */
#include "versions/versionsdialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "phonebook/booktexts.h"
#include "widgets/enteractivates.h"

namespace cimtekercs::versions {
namespace {

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(text);
  // Vertical centring is added to the horizontal alignment given; the table takes ownership of the
  // item at setItem.
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

}  // namespace

QString VersionTimeText(const TVersion& version) {
  // Microseconds are cut to milliseconds and shown in local time, so the sub-millisecond part
  // never shows.
  return QDateTime::fromMSecsSinceEpoch(version.time_us / 1000)
      .toString(QStringLiteral("yyyy. MM. dd. HH:mm:ss"));
}

std::string VersionDisplayName(const TVersion& version) {
  // The book texts' no-name word, then the time in parentheses.
  return std::string(booktexts::kNoName) + " (" + VersionTimeText(version).toStdString() + ")";
}

TVersionsDialog::TVersionsDialog(const std::string& book_path, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VersionsDialog"));
  setWindowTitle(QStringLiteral("Korábbi változatok"));
  // A book with no file lists nothing, and the heading below says so.
  if (!book_path.empty()) versions_ = ListVersions(book_path);

  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(this);
  heading->setObjectName(QStringLiteral("VersionsHeading"));
  heading->setWordWrap(true);
  const QString name = QFile::decodeName(book_path.c_str());
  if (book_path.empty()) {
    heading->setText(
        QStringLiteral("A címtekercs még nincs file-ba mentve: nincs korábbi változata."));
  } else if (versions_.empty()) {
    heading->setText(name + QStringLiteral(": nincs korábbi változata."));
  } else {
    heading->setText(name + QStringLiteral(" korábbi változatai, a legújabb elöl. A megnyitott "
                                           "változat név nélküli címtekercs lesz."));
  }
  layout->addWidget(heading);

  // One row per version, so row n shows versions_[n], which OpenClick relies on.
  table_ = new QTableWidget(static_cast<int>(versions_.size()), 3, this);
  table_->setObjectName(QStringLiteral("VersionsTable"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Időpont"), QStringLiteral("Adatlapok"), QStringLiteral("Méret")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Record counts and sizes are written with Hungarian digit grouping.
  const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
  for (int row = 0; row < table_->rowCount(); ++row) {
    const TVersion& version = versions_[static_cast<std::size_t>(row)];
    table_->setItem(row, 0, Cell(VersionTimeText(version), Qt::AlignLeft));
    // Records opens and reads the version's file, so each row costs one read of its file.
    table_->setItem(
        row, 1,
        Cell(hungarian.toString(static_cast<qulonglong>(version.Records())), Qt::AlignRight));
    table_->setItem(
        row, 2,
        Cell(hungarian.toString(static_cast<qulonglong>(version.size)) + QStringLiteral(" bájt"),
             Qt::AlignRight));
  }
  // Columns first fit their contents; the last one then takes the remaining width.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_);

  auto* buttons = new QDialogButtonBox(this);
  open_ = buttons->addButton(QStringLiteral("&Megnyitás"), QDialogButtonBox::AcceptRole);
  open_->setObjectName(QStringLiteral("MegnyitasButton"));
  QPushButton* close = buttons->addButton(QStringLiteral("&Bezárás"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("BezarasButton"));
  layout->addWidget(buttons);
  connect(open_, &QPushButton::clicked, this, &TVersionsDialog::OpenClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(table_, &QTableWidget::cellDoubleClicked, this, &TVersionsDialog::OpenClick);
  ActOnEnter(table_, [this](const QModelIndex&) { OpenClick(); });
  // Megnyitás is enabled only while a row is selected.
  connect(table_, &QTableWidget::itemSelectionChanged, this,
          [this] { open_->setEnabled(!table_->selectedItems().isEmpty()); });
  if (!versions_.empty()) {
    // Selecting the newest row also enables Megnyitás through the signal connected above.
    table_->selectRow(0);
  } else {
    open_->setEnabled(false);
  }
  resize(460, 320);
}

void TVersionsDialog::OpenClick() {
  const int row = table_->currentRow();
  // The current row can be -1, or stay set after the selection is cleared; in either case nothing
  // is chosen and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(versions_.size()) || table_->selectedItems().isEmpty()) {
    return;
  }
  chosen_ = versions_[static_cast<std::size_t>(row)];
  accept();
}

std::optional<TVersion> AskVersionToOpen(QWidget* parent, const std::string& book_path) {
  TVersionsDialog dialog(book_path, parent);
  // exec's result is not used: chosen_ alone says whether a version was picked.
  dialog.exec();
  return dialog.Chosen();
}

}  // namespace cimtekercs::versions
