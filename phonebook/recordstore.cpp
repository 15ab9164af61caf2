#include "phonebook/recordstore.h"

#include <cstdint>
#include <cstring>

namespace cimtekercs {

TAdatlap& RecordStore::AppendZeroed() {
  std::size_t granted = 0;
  TAdatlap* slot = Reserve(1, &granted);
  std::memset(slot, 0, sizeof *slot);
  CommitReserved(1);
  return *slot;
}

TAdatlap* RecordStore::Reserve(std::size_t wanted, std::size_t* granted) {
  const std::size_t used_in_last = size_ % kChunkRecords;
  if (used_in_last == 0 && size_ / kChunkRecords == chunks_.size()) {
    chunks_.push_back(std::make_unique_for_overwrite<TAdatlap[]>(kChunkRecords));
  }
  const std::size_t room = kChunkRecords - used_in_last;
  *granted = wanted < room ? wanted : room;
  return &chunks_[size_ / kChunkRecords][used_in_last];
}

void RecordStore::CommitReserved(std::size_t count) {
  const std::size_t first_new = size_;
  size_ += count;
  LinkTail(first_new);
}

void RecordStore::LinkTail(std::size_t first_new) {
  if (first_new > 0) (*this)[first_new - 1].SetNextLink(static_cast<std::uint32_t>(first_new + 1));
  for (std::size_t i = first_new; i < size_; ++i) {
    TAdatlap& r = (*this)[i];
    r.SetPrevLink(static_cast<std::uint32_t>(i));  // the previous record's number; 0 for the first
    r.SetNextLink(i + 1 < size_ ? static_cast<std::uint32_t>(i + 2) : 0);
  }
}

void RecordStore::Clear() {
  chunks_.clear();
  size_ = 0;
}

}  // namespace cimtekercs
