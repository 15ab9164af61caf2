// The walk of a search run: which records it visits, in which order, and the number of each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phonebook/adatlaplista.h"
#include "phonebook/recordsource.h"
#include "search/keresesifeltetelek.h"

namespace cimtekercs {

// A search spends its time waiting for each record's first cache line (where the names lie), not
// comparing: asking for the line this many records ahead keeps several of those waits in flight.
inline constexpr std::size_t kWalkPrefetchAhead = 24;

// The bytes of a record a run reads, whose cache lines the walk asks for ahead: by default the
// first line, where the names lie; the telephone slots lie three lines further in.
struct TWalkLines {
  std::size_t from = 0;
  std::size_t to = 1;
};

inline void PrefetchRecord(const TAdatlap* record, const TWalkLines& lines) {
  const char* bytes = reinterpret_cast<const char*>(record);
  for (std::size_t at = lines.from & ~std::size_t{63}; at < lines.to; at += 64) {
    __builtin_prefetch(bytes + at);
  }
}

// Calls visit(record, number) for every record of the walk; `number` is the record's 1-based place
// in the list. FromCurrent starts at the record numbered `position`, and visits nothing when it
// lies beyond the end; a position below 1 (a fresh document, or paging back past the first record)
// starts at the first record, so that every number stays a record's true place.
template <class Visit>
void WalkRecords(const RecordSource& records, std::int32_t position, TStart start, Visit&& visit,
                 const TWalkLines& lines = {}) {
  const std::size_t size = records.Size();
  if (size == 0) return;

  if (start == TStart::FromLast) {
    records.ForEachRun(0, true, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
      for (std::size_t i = count; i-- > 0;) {
        if (i >= kWalkPrefetchAhead) PrefetchRecord(&first[i - kWalkPrefetchAhead], lines);
        visit(first[i], static_cast<std::int32_t>(index + i + 1));
      }
      return true;
    });
    return;
  }

  std::size_t from = 0;
  if (start == TStart::FromCurrent && position > 1) {
    from = static_cast<std::size_t>(position) - 1;
    if (from >= size) return;
  }
  records.ForEachRun(from, false, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kWalkPrefetchAhead < count) PrefetchRecord(&first[i + kWalkPrefetchAhead], lines);
      visit(first[i], static_cast<std::int32_t>(index + i + 1));
    }
    return true;
  });
}

// The walk over a loaded document, from its Position.
template <class Visit>
void WalkRecords(const TAdatlapLista& book, TStart start, Visit&& visit) {
  WalkRecords(StoreRecordSource(book.Records()), book.Position(), start, visit);
}

}  // namespace cimtekercs
