/*
 * Hands a loaded store's records to a visitor, one run per chunk. Forwards, it starts at a given
 * index; backwards, it covers the whole book.
 */
#include "phonebook/recordsource.h"

#include <utility>
#include <vector>

namespace cimtekercs {

void StoreRecordSource::ForEachRun(std::size_t from, bool backwards,
                                   const RecordRunVisitor& visit) const {
  // The runs are gathered first because the store walks its chunks only forwards.
  std::vector<std::pair<const TAdatlap*, std::size_t>> runs;
  store_.ForEachRun([&](const TAdatlap* first, std::size_t count) { runs.emplace_back(first, count); });
  if (backwards) {
    std::size_t end = store_.Size();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      end -= run->second;
      if (!visit(run->first, run->second, end)) return;
    }
    return;
  }
  std::size_t index = 0;
  for (const auto& [first, count] : runs) {
    if (from < index + count) {
      // Runs that end before `from` are skipped, and the run holding it starts there. With runs of
      // 16384 and from 20000, the second run is visited from skip 3616 at index 20000.
      const std::size_t skip = from > index ? from - index : 0;
      if (!visit(first + skip, count - skip, index + skip)) return;
    }
    index += count;
  }
}

}  // namespace cimtekercs
