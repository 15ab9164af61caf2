// The table model of the name list: the rows of a TNameListView, their texts read from the book as
// the table shows them (no copy of the records).
#pragma once

#include <QAbstractTableModel>
#include <optional>

#include "namelist/namelistview.h"

namespace cimtekercs::namelist {

class TNameListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The data role of a row: the record's 0-based index in the book.
  static constexpr int kRecordRole = Qt::UserRole + 1;

  explicit TNameListModel(QObject* parent = nullptr);

  // Lists `book` anew (none: nothing) with the sort kept, through the filter box's text and the
  // chosen group (empty: everyone); a vCard book shows its groups and birthdays too. Call it after
  // any change of the book's records, before the table reads them again.
  void SetBook(const TAdatlapLista* book, const QString& text = {}, const QString& group = {});
  const TAdatlapLista* Book() const { return book_; }
  // Another filter over the book as listed.
  void SetFilter(const QString& text, const QString& group);
  const TNameListView& View() const { return view_; }
  // The record shown at `row`.
  std::optional<std::size_t> RecordAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  const TAdatlapLista* book_ = nullptr;
  bool keeps_extras_ = false;
  TNameListView view_;
};

}  // namespace cimtekercs::namelist
