// Some records of a book, in list order: what a printed list of some people is made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "phonebook/recordsource.h"

namespace cimtekercs {

class ChosenRecordSource : public RecordSource {
 public:
  // `numbers` are 1-based record numbers of `records` (a search's hits), in any order and with
  // repeats; each record named is taken once, in list order, and a number the book does not hold
  // is left out. `records` must outlive the source.
  ChosenRecordSource(const RecordSource& records, const std::vector<std::int32_t>& numbers);

  std::size_t Size() const override { return chosen_.size(); }
  // Runs of chosen records that lie next to each other in the book; indices count chosen records.
  // Reads no further in `records` than the last chosen record (forwards) or the first (backwards).
  void ForEachRun(std::size_t from, bool backwards, const RecordRunVisitor& visit) const override;
  // The chosen records' extras, by the chosen records' indices; none when `records` has none.
  const ExtrasColumn* Extras() const override { return extras_ ? &*extras_ : nullptr; }

 private:
  const RecordSource& records_;
  std::vector<std::size_t> chosen_;  // 0-based list indices, ascending
  std::optional<ExtrasColumn> extras_;
};

}  // namespace cimtekercs
