// What the name list shows of a book: its records sorted by a column and narrowed by a filter, as
// a vector of record indices; the rows' texts are read from the book as they are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "namelist/namelistfilter.h"
#include "namelist/namelistrows.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::namelist {

class TNameListView {
 public:
  // Lists `book` anew (none: nothing), keeping the sort, through `filter`: after any change of
  // its records, before anything else is asked of a changed book. Its committed records are
  // listed; a begun record that awaits its commit is not.
  void List(const TAdatlapLista* book, TNameFilter filter);
  // Sorts by `column`, ascending or descending: the ascending rows turned round, so that a turn
  // of the direction costs no new order.
  void SetSort(TColumn column, bool descending);
  // Narrows the list to what `filter` lets through. A filter that narrows the present one looks
  // only at the rows listed now.
  void SetFilter(TNameFilter filter);

  // Record indices, row by row.
  const std::vector<std::uint32_t>& Rows() const { return rows_; }
  // How many records the book lists before the filter.
  std::size_t Listed() const { return listed_; }
  TColumn SortColumn() const { return column_; }
  bool Descending() const { return descending_; }
  // The row of record `index`; none when it is not shown.
  std::optional<std::size_t> RowOf(std::size_t index) const;

 private:
  // From this many records on, the filter tests the book on every core.
  static constexpr std::size_t kRecordsForThreads = 1 << 16;

  // The sorted order, made when first needed after a change: none while by number.
  void Order();
  void Filter();
  // Whether each listed record passes the filter, by index.
  std::vector<std::uint8_t> Passes() const;

  const TAdatlapLista* book_ = nullptr;
  std::size_t listed_ = 0;
  TColumn column_ = TColumn::kNumber;
  bool descending_ = false;
  TNameFilter filter_;
  // The ascending order by the column (empty by number); valid while `ordered_`.
  std::vector<std::uint32_t> order_;
  bool ordered_ = false;
  std::vector<std::uint32_t> rows_;
};

}  // namespace cimtekercs::namelist
