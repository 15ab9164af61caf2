/*
 * Turns 1-based numbers into a sorted, repeat-free list of 0-based indices and copies their extras
 * under the chosen indices. It serves records by cutting each run of the underlying source into
 * stretches of consecutive chosen records.
 */
#include "phonebook/chosenrecordsource.h"

#include <algorithm>

namespace cimtekercs {

ChosenRecordSource::ChosenRecordSource(const RecordSource& records,
                                       const std::vector<std::int32_t>& numbers)
    : records_(records) {
  const std::size_t size = records.Size();
  chosen_.reserve(numbers.size());
  for (const std::int32_t number : numbers) {
    // With size 5, the numbers {3, 0, 7, 3} keep index 2 twice and drop 0 and 7; the sort and
    // unique then leave {2}.
    if (number >= 1 && static_cast<std::size_t>(number) <= size) {
      chosen_.push_back(static_cast<std::size_t>(number) - 1);
    }
  }
  std::sort(chosen_.begin(), chosen_.end());
  chosen_.erase(std::unique(chosen_.begin(), chosen_.end()), chosen_.end());
  // What the records keep beside them goes with them (a vCard book's cards into an export).
  const ExtrasColumn* extras = records.Extras();
  if (extras != nullptr && extras->Any()) {
    extras_.emplace();
    for (std::size_t i = 0; i < chosen_.size(); ++i) {
      extras_->Set(i, extras->Share(chosen_[i]), chosen_.size());
    }
  }
}

void ChosenRecordSource::ForEachRun(std::size_t from, bool backwards,
                                    const RecordRunVisitor& visit) const {
  if (chosen_.empty()) return;
  if (backwards) {
    std::size_t left = chosen_.size();  // chosen_[0, left) are still to visit
    records_.ForEachRun(0, true, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
      // Working back from the end of the chosen list, this takes the longest stretch of
      // consecutive indices in this run and visits it with its first chosen index, left.
      while (left > 0 && chosen_[left - 1] >= index) {
        const std::size_t end = left--;
        while (left > 0 && chosen_[left - 1] + 1 == chosen_[left] && chosen_[left - 1] >= index) {
          --left;
        }
        if (chosen_[end - 1] >= index + count) continue;  // beyond the run: cannot happen
        if (!visit(first + (chosen_[left] - index), end - left, left)) return false;
      }
      // Ends the walk once the first chosen record has been visited, so nothing before it is read.
      return left > 0;
    });
    return;
  }

  if (from >= chosen_.size()) return;
  std::size_t next = from;
  // For example, chosen {2, 3, 7} and a run with index 0 and count 10 give visit(first + 2, 2, 0),
  // then visit(first + 7, 1, 2).
  records_.ForEachRun(chosen_[from], false,
                      [&](const TAdatlap* first, std::size_t count, std::size_t index) {
                        const std::size_t end = index + count;
                        while (next < chosen_.size() && chosen_[next] < end) {
                          const std::size_t start = next++;
                          while (next < chosen_.size() && chosen_[next] == chosen_[next - 1] + 1 &&
                                 chosen_[next] < end) {
                            ++next;
                          }
                          if (chosen_[start] < index) continue;  // before the run: cannot happen
                          if (!visit(first + (chosen_[start] - index), next - start, start)) {
                            return false;
                          }
                        }
                        return next < chosen_.size();
                      });
}

}  // namespace cimtekercs
