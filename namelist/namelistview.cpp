#include "namelist/namelistview.h"

#include <algorithm>
#include <numeric>

#include "namelist/namelistorder.h"

namespace cimtekercs::namelist {

void TNameListView::List(const TAdatlapLista* book, TNameFilter filter) {
  book_ = book;
  filter_ = std::move(filter);
  listed_ = book ? book->ListSize() - (book->BegunRecordAwaits() ? 1 : 0) : 0;
  ordered_ = false;
  Filter();
}

void TNameListView::SetSort(TColumn column, bool descending) {
  if (column == column_ && descending == descending_) return;
  // A turn of the direction needs no new order: the rows are turned round as they are.
  const bool turned = column == column_;
  if (!turned) ordered_ = false;
  column_ = column;
  descending_ = descending;
  if (turned) {
    std::reverse(rows_.begin(), rows_.end());
  } else {
    Filter();
  }
}

void TNameListView::SetFilter(TNameFilter filter) {
  const bool narrows = filter.Narrows(filter_);
  filter_ = std::move(filter);
  if (!narrows || !book_) {
    Filter();
    return;
  }
  std::erase_if(rows_, [&](std::uint32_t index) {
    return !filter_.Matches(book_->Record(index), book_->Extras(index));
  });
}

std::optional<std::size_t> TNameListView::RowOf(std::size_t index) const {
  const auto found = std::find(rows_.begin(), rows_.end(), index);
  if (found == rows_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - rows_.begin());
}

void TNameListView::Order() {
  if (ordered_) return;
  order_.clear();
  order_.shrink_to_fit();
  if (book_ && column_ != TColumn::kNumber) order_ = ColumnOrder(*book_, listed_, column_);
  ordered_ = true;
}

void TNameListView::Filter() {
  rows_.clear();
  if (!book_) return;
  Order();
  const bool all = filter_.LetsAllThrough();
  if (column_ == TColumn::kNumber) {
    // The book's order: the records are read one after another.
    rows_.reserve(all ? listed_ : 0);
    for (std::size_t i = 0; i < listed_; ++i) {
      if (all || filter_.Matches(book_->Record(i), book_->Extras(i))) {
        rows_.push_back(static_cast<std::uint32_t>(i));
      }
    }
    if (descending_) std::reverse(rows_.begin(), rows_.end());
    return;
  }
  // Sorted: the records are tested in the book's order, where reading them is cheap, and the
  // order then picks those that passed.
  std::vector<bool> passes;
  if (!all) {
    passes.resize(listed_);
    for (std::size_t i = 0; i < listed_; ++i) {
      passes[i] = filter_.Matches(book_->Record(i), book_->Extras(i));
    }
  }
  const auto keep = [&](std::uint32_t index) {
    if (all || passes[index]) rows_.push_back(index);
  };
  std::for_each(order_.begin(), order_.end(), keep);
  if (descending_) std::reverse(rows_.begin(), rows_.end());
}

}  // namespace cimtekercs::namelist
