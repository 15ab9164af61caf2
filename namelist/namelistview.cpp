#include "namelist/namelistview.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <thread>

#include "namelist/namelistorder.h"

namespace cimtekercs::namelist {
namespace {

// How many records ahead the filter asks for the parts of a record it reads.
constexpr std::size_t kPrefetchAhead = 8;

// The filter reads a record's names, town, first telephone and first e-mail, which lie in cache
// lines far apart: the processor's own prefetching, seeing the names read record after record,
// does not fetch the others in time, and a look at the whole book then waits on memory for most
// of its time. Always inlined: a call of a function that only prefetches is dropped as one with
// no effect.
[[gnu::always_inline]] inline void Prefetch(const TAdatlapLista& book, std::size_t index,
                                            std::size_t listed) {
  if (index >= listed) return;
  const char* record = reinterpret_cast<const char*>(&book.Record(index));
  for (const std::size_t at : {offsetof(TAdatlap, vnev), offsetof(TAdatlap, enev),
                               offsetof(TAdatlap, tel), offsetof(TAdatlap, email)}) {
    __builtin_prefetch(record + at);
  }
}

}  // namespace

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
  // In a sorted order the rows lie all over the book: only a few of them are worth reading in that
  // order rather than the whole book in its own.
  const bool narrows =
      filter.Narrows(filter_) && (column_ == TColumn::kNumber || rows_.size() < listed_ / 4);
  filter_ = std::move(filter);
  if (!narrows || !book_) {
    Filter();
    return;
  }
  // The rows listed, in their order: the records ahead are asked for as for the whole book.
  std::size_t kept = 0;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (row + kPrefetchAhead < rows_.size()) {
      Prefetch(*book_, rows_[row + kPrefetchAhead], listed_);
    }
    const std::uint32_t index = rows_[row];
    if (filter_.Matches(book_->Record(index), book_->Extras(index))) rows_[kept++] = index;
  }
  rows_.resize(kept);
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
  const bool by_number = column_ == TColumn::kNumber;
  if (filter_.LetsAllThrough()) {
    if (by_number) {
      rows_.resize(listed_);
      std::iota(rows_.begin(), rows_.end(), 0U);
    } else {
      rows_ = order_;
    }
  } else {
    // The records are tested in the book's order, where reading them is cheap; the order then
    // picks those that passed.
    const std::vector<std::uint8_t> passes = Passes();
    if (by_number) {
      for (std::size_t i = 0; i < listed_; ++i) {
        if (passes[i]) rows_.push_back(static_cast<std::uint32_t>(i));
      }
    } else {
      for (const std::uint32_t index : order_) {
        if (passes[index]) rows_.push_back(index);
      }
    }
  }
  if (descending_) std::reverse(rows_.begin(), rows_.end());
}

std::vector<std::uint8_t> TNameListView::Passes() const {
  std::vector<std::uint8_t> passes(listed_);
  const auto test = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      Prefetch(*book_, i + kPrefetchAhead, to);
      passes[i] = filter_.Matches(book_->Record(i), book_->Extras(i)) ? 1 : 0;
    }
  };
  // A big book is shared among the processor's cores: each tests a stretch of it, and no two
  // write the same bytes.
  const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  const std::size_t parts = listed_ >= kRecordsForThreads ? cores : 1;
  std::vector<std::thread> helpers;
  const std::size_t stretch = (listed_ + parts - 1) / std::max<std::size_t>(parts, 1);
  for (std::size_t part = 1; part < parts; ++part) {
    const std::size_t from = std::min(listed_, part * stretch);
    helpers.emplace_back(test, from, std::min(listed_, from + stretch));
  }
  test(0, std::min(listed_, stretch));
  for (std::thread& helper : helpers) helper.join();
  return passes;
}

}  // namespace cimtekercs::namelist
