// The walk of a search run: which records it visits, in which order, and the number of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "search/keresesifeltetelek.h"

namespace cimtekercs {

// A search spends its time waiting for each record's first cache line (where the names lie), not
// comparing: asking for the line this many records ahead keeps several of those waits in flight.
inline constexpr std::size_t kWalkPrefetchAhead = 24;

// Calls visit(record, number) for every record of the walk; `number` is the record's 1-based place
// in the list. FromCurrent starts at the record numbered book.Position(), and visits nothing when
// Position lies beyond the end; a Position below 1 (a fresh document, or paging back past the first
// record) starts at the first record, so that every number stays a record's true place.
template <class Visit>
void WalkRecords(const TAdatlapLista& book, TStart start, Visit&& visit) {
  const std::size_t size = book.ListSize();
  if (size == 0) return;

  // The records lie in contiguous runs: walk those, not one record lookup at a time.
  std::vector<std::pair<const TAdatlap*, std::size_t>> runs;
  book.Records().ForEachRun(
      [&](const TAdatlap* first, std::size_t count) { runs.emplace_back(first, count); });

  if (start == TStart::FromLast) {
    std::size_t number = size;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      for (std::size_t i = run->second; i-- > 0;) {
        if (i >= kWalkPrefetchAhead) __builtin_prefetch(&run->first[i - kWalkPrefetchAhead]);
        visit(run->first[i], static_cast<std::int32_t>(number--));
      }
    }
    return;
  }

  std::size_t skip = 0;
  if (start == TStart::FromCurrent && book.Position() > 1) {
    skip = static_cast<std::size_t>(book.Position()) - 1;
    if (skip >= size) return;
  }
  std::size_t number = 1;
  for (const auto& [first, count] : runs) {
    if (skip >= count) {
      skip -= count;
      number += count;
      continue;
    }
    for (std::size_t i = skip; i < count; ++i) {
      if (i + kWalkPrefetchAhead < count) __builtin_prefetch(&first[i + kWalkPrefetchAhead]);
      visit(first[i], static_cast<std::int32_t>(number + i));
    }
    number += count;
    skip = 0;
  }
}

}  // namespace cimtekercs
