/*
 * Presents the latest run's rows to a Qt view as a four-column table. Refill replaces the stored
 * rows inside a model reset, while data and headerData format a cell through TalalatCell only when
 * the view asks for it.
 */
#include "search/talalatmodel.h"

namespace cimtekercs {

TTalalatModel::TTalalatModel(QObject* parent) : QAbstractTableModel(parent) {}

void TTalalatModel::Refill(const Filler& fill) {
  beginResetModel();
  // If the filler throws, the half-written rows are dropped and the reset is still ended before
  // rethrowing, so the view is never left between begin and end of a reset.
  try {
    fill(rows_);
  } catch (...) {
    rows_.clear();
    endResetModel();
    throw;
  }
  endResetModel();
}

int TTalalatModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TTalalatModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTalalatNameColumn + 1;
}

QVariant TTalalatModel::data(const QModelIndex& index, int role) const {
  // The tool tip is the whole text, for a value longer than its column shows.
  if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) ||
      !checkIndex(index, CheckIndexOption::IndexIsValid)) {
    return {};
  }
  return QString::fromStdString(
      TalalatCell(rows_[static_cast<std::size_t>(index.row())], index.column()));
}

QVariant TTalalatModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section > kTalalatNameColumn) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (section == kTalalatNameColumn) return QString::fromUtf8(kTalalatNameHeader);
  return QString::fromUtf8(kTalalatHeader[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TTalalatModel::flags(const QModelIndex& index) const {
  // Selectable, never editable.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace cimtekercs
