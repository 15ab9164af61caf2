/*
 * Keeps a book's records in fixed chunks of anonymous memory aligned to huge pages, with their
 * link words in step with list order. Reserve and CommitReserved append whole blocks and set only
 * the list's ends. Erase, Insert and Permute move records within and across chunks, then rewrite
 * the links from the first changed place on. A chunk is mapped when an append reaches its first
 * slot, and only Clear or the store's end unmaps it.
 */
#include "phonebook/recordstore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace cimtekercs {
namespace {

constexpr std::size_t kChunkBytes = RecordStore::kChunkRecords * kRecordSize;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
static_assert(kChunkBytes % kHugePage == 0, "a chunk is whole huge pages");

}  // namespace

void RecordStore::ChunkUnmap::operator()(TAdatlap* chunk) const { ::munmap(chunk, kChunkBytes); }

RecordStore::Chunk RecordStore::NewChunk(bool huge_pages) {
  // Mapped with room to spare, then cut to a huge-page boundary at both ends. Pages never touched
  // (most of a small book's chunk) cost nothing.
  const std::size_t mapped = kChunkBytes + kHugePage;
  void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  // One huge page beyond the chunk is mapped so that an aligned chunk fits inside. If the map
  // starts 1 MiB past a 2 MiB boundary, `aligned` lies 1 MiB further on, and 1 MiB is cut at each
  // end. An already aligned start cuts nothing ahead and the whole spare page behind.
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) ::munmap(area, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + kChunkBytes) {
    ::munmap(reinterpret_cast<void*>(aligned + kChunkBytes), end - aligned - kChunkBytes);
  }
  auto* chunk = reinterpret_cast<TAdatlap*>(aligned);
  if (huge_pages) ::madvise(chunk, kChunkBytes, MADV_HUGEPAGE);  // advice only: may be refused
  return Chunk(chunk);
}

TAdatlap& RecordStore::AppendZeroed() {
  std::size_t granted = 0;
  TAdatlap* slot = Reserve(1, &granted);
  // The slot may still hold the old last record left behind by an Erase, so it is zeroed by hand.
  std::memset(slot, 0, sizeof *slot);
  CommitReserved(1);
  return *slot;
}

TAdatlap* RecordStore::Reserve(std::size_t wanted, std::size_t* granted) {
  const std::size_t used_in_last = size_ % kChunkRecords;
  // A chunk is added only when every mapped chunk is full. After erases leave a spare chunk, for
  // example 16384 records in two chunks, 16384 / 16384 = 1 is not 2, so chunk 1 is reused.
  if (used_in_last == 0 && size_ / kChunkRecords == chunks_.size()) {
    chunks_.push_back(NewChunk(wanted * kRecordSize >= kHugePage));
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
  if (first_new >= size_) return;
  // Link words are 1-based. Record i has prev i and next i + 2, and 0 marks the ends. The old
  // tail's 0 is replaced here.
  if (first_new > 0) (*this)[first_new - 1].SetNextLink(static_cast<std::uint32_t>(first_new + 1));
  (*this)[first_new].SetPrevLink(static_cast<std::uint32_t>(first_new));  // 0 for the first
  (*this)[size_ - 1].SetNextLink(0);
}

void RecordStore::Erase(std::size_t index) {
  if (index >= size_) return;
  // Erasing the last record moves nothing.
  MoveRecords(index + 1, index, size_ - index - 1);
  --size_;
  Relink(index);
}

void RecordStore::Insert(std::size_t index, const TAdatlap& record) {
  // An index past the end becomes an append.
  if (index > size_) index = size_;
  AppendZeroed();
  // After AppendZeroed, size_ is one larger, so this moves the old records from `index` to the end
  // down by one.
  MoveRecords(index, index + 1, size_ - index - 1);
  constexpr std::size_t kTextBytes = offsetof(TAdatlap, prev);
  // Only the bytes ahead of `prev` are copied; Relink writes the link words.
  std::memcpy(&(*this)[index], &record, kTextBytes);
  Relink(index);
}

void RecordStore::MoveRecords(std::size_t from, std::size_t to, std::size_t count) {
  // Runs that lie whole inside one chunk at both ends go with one memmove; going against the
  // direction of the move keeps overlapping runs intact.
  const auto run_in_chunk = [](std::size_t at, bool forward) {
    const std::size_t offset = at % kChunkRecords;
    return forward ? kChunkRecords - offset : offset + 1;
  };
  // Moving toward the front copies from the low end; moving toward the back copies from the high
  // end. Inserting at 0 before 16385 records takes three memmoves of 1, 1 and 16383 records,
  // because the chunk boundary splits the runs.
  const bool forward = to < from;
  while (count > 0) {
    std::size_t n = count;
    if (forward) {
      n = std::min({n, run_in_chunk(from, true), run_in_chunk(to, true)});
      std::memmove(&(*this)[to], &(*this)[from], n * kRecordSize);
      from += n;
      to += n;
    } else {
      const std::size_t src_last = from + count - 1;
      const std::size_t dst_last = to + count - 1;
      n = std::min({n, run_in_chunk(src_last, false), run_in_chunk(dst_last, false)});
      std::memmove(&(*this)[dst_last + 1 - n], &(*this)[src_last + 1 - n], n * kRecordSize);
    }
    count -= n;
  }
}

void RecordStore::Relink(std::size_t from) {
  if (size_ == 0) return;
  // Starting one place early fixes the next word of the record just ahead of the change.
  const std::size_t start = from == 0 ? 0 : from - 1;
  for (std::size_t i = start; i < size_; ++i) {
    TAdatlap& r = (*this)[i];
    r.SetPrevLink(static_cast<std::uint32_t>(i));
    r.SetNextLink(i + 1 < size_ ? static_cast<std::uint32_t>(i + 2) : 0);
  }
}

void RecordStore::Permute(const std::vector<std::size_t>& order) {
  // Follows each cycle of the permutation with one spare record: no second copy of the book.
  std::vector<bool> placed(size_, false);
  for (std::size_t start = 0; start < size_; ++start) {
    if (placed[start]) continue;
    // Records already in place need no copy.
    if (order[start] == start) {
      placed[start] = true;
      continue;
    }
    // Example: order {2,0,1}. The spare takes record 0, place 0 gets old 2, place 2 gets old 1,
    // and place 1 gets the spare.
    const TAdatlap spare = (*this)[start];
    std::size_t place = start;
    for (;;) {
      placed[place] = true;
      const std::size_t from = order[place];
      if (from == start) {
        (*this)[place] = spare;
        break;
      }
      (*this)[place] = (*this)[from];
      place = from;
    }
  }
  // The link words moved with their records, so every one is rewritten.
  Relink(0);
}

void RecordStore::Clear() {
  // Dropping the chunks unmaps them through ChunkUnmap.
  chunks_.clear();
  size_ = 0;
}

}  // namespace cimtekercs
