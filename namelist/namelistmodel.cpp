/*
 * Serves the rows of a TNameListView to Qt's table views, reading each cell from the book only
 * when it is drawn. SetBook and SetFilter rebuild the rows inside a model reset, so views drop
 * every cached index. RecordAt guards each read: a row past the rows, or a record past the book's
 * current size, gives no record, and data then returns an empty value. The column count follows
 * whether the book keeps extras, and sort moves the persistent indexes so they stay on the same
 * records in the new order.
 */
#include "namelist/namelistmodel.h"

#include <vector>

namespace cimtekercs::namelist {

TNameListModel::TNameListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TNameListModel::SetBook(const TAdatlapLista* book, const QString& text, const QString& group) {
  beginResetModel();
  book_ = book;
  // Set before the sort column is checked, because columnCount reads it: a vCard book has seven
  // columns, a .cir book five.
  keeps_extras_ = book && book->KeepsExtras();
  // Sorted by a column the book's kind no more shows: back to the book's order.
  if (static_cast<int>(view_.SortColumn()) >= columnCount()) view_.SetSort(TColumn::kNumber, false);
  view_.List(book, TNameFilter(text.toStdString(), group.toStdString()));
  endResetModel();
}

void TNameListModel::SetFilter(const QString& text, const QString& group) {
  beginResetModel();
  // The view may test only the rows it already lists when the new filter narrows the old one; the
  // reset is needed either way, since rows may drop out.
  view_.SetFilter(TNameFilter(text.toStdString(), group.toStdString()));
  endResetModel();
}

std::optional<std::size_t> TNameListModel::RecordAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= view_.Rows().size()) return std::nullopt;
  const std::size_t record = view_.Rows()[static_cast<std::size_t>(row)];
  // Between a change of the book and the list's following it, a row may name a record gone.
  if (!book_ || record >= book_->ListSize()) return std::nullopt;
  return record;
}

int TNameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(view_.Rows().size());
}

int TNameListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return keeps_extras_ ? kVCardColumns : kCirColumns;
}

QVariant TNameListModel::data(const QModelIndex& index, int role) const {
  const std::optional<std::size_t> record = RecordAt(index.row());
  if (!record) return {};
  const auto column = static_cast<TColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(
          CellText(book_->Record(*record), book_->Extras(*record), *record, column));
    case Qt::TextAlignmentRole:
      if (column == TColumn::kNumber) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    // The book index stays the same for a person whatever the sort or filter, so a caller can find
    // the record behind a row.
    case kRecordRole:
      return static_cast<qulonglong>(*record);
    default:
      return {};
  }
}

QVariant TNameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers, other roles and sections past the shown columns fall back to the base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return QString::fromUtf8(ColumnTitle(static_cast<TColumn>(section)));
}

void TNameListModel::sort(int column, Qt::SortOrder order) {
  // A column out of range changes nothing and sends no layout signals.
  if (column < 0 || column >= columnCount()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The selection and the current row stay on their people.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::optional<std::size_t>> records;
  // The records are read before SetSort, because afterwards the same rows name other records.
  for (const QModelIndex& index : before) records.push_back(RecordAt(index.row()));
  view_.SetSort(static_cast<TColumn>(column), order == Qt::DescendingOrder);
  QModelIndexList after;
  std::optional<std::size_t> last_record;
  std::optional<std::size_t> last_row;
  for (int i = 0; i < before.size(); ++i) {
    const std::optional<std::size_t> record = records[static_cast<std::size_t>(i)];
    // The cells of one selected row come one after another with the same record, so they share one
    // RowOf, which searches the rows from the start.
    if (record && record != last_record) {
      last_record = record;
      last_row = view_.RowOf(*record);
    }
    // A persistent index whose row named no record becomes an invalid index, which drops it from
    // the selection.
    after << (record && last_row ? index(static_cast<int>(*last_row), before[i].column())
                                 : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace cimtekercs::namelist
