// The records of one book in list order, in chunks: addresses stay put and big blocks move at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "phonebook/adatlap.h"

namespace cimtekercs {

class RecordStore {
 public:
  // 14 MiB: seven whole huge pages, so the chunks of a big book can be backed by them.
  static constexpr std::size_t kChunkRecords = 16384;

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  TAdatlap& operator[](std::size_t i) { return chunks_[i / kChunkRecords][i % kChunkRecords]; }
  const TAdatlap& operator[](std::size_t i) const {
    return chunks_[i / kChunkRecords][i % kChunkRecords];
  }

  // Appends an all-zero record, linked behind the last one.
  TAdatlap& AppendZeroed();

  // Room for up to `wanted` more records at the end, contiguous; returns where and how many fit.
  // They join the list only through CommitReserved. A new chunk that `wanted` fills by a huge page
  // or more (a big book being read, its last chunk too) is asked for huge pages: faulting in fresh
  // memory page by page would cost more than reading the file.
  TAdatlap* Reserve(std::size_t wanted, std::size_t* granted);
  void CommitReserved(std::size_t count);

  // Removes record `index`; the records after it move up one place. Spare room is kept.
  void Erase(std::size_t index);
  // Puts `record` (all but its link words) at `index` (0 to Size()); the records from there on move
  // down one place.
  void Insert(std::size_t index, const TAdatlap& record);

  void Clear();

  // Moves record order[i] to place i (order is a permutation of 0..Size()-1), each record once, and
  // rewrites the link words for the new order.
  void Permute(const std::vector<std::size_t>& order);

  // Calls f(first, count) for each contiguous run of records, in list order.
  template <class F>
  void ForEachRun(F&& f) const {
    std::size_t left = size_;
    for (const auto& chunk : chunks_) {
      if (left == 0) break;
      const std::size_t n = left < kChunkRecords ? left : kChunkRecords;
      f(chunk.get(), n);
      left -= n;
    }
  }

 private:
  // The file image needs 0 in the first record's prev and the last record's next word; any other
  // word may hold anything. Appending sets the ends only (records read from a file keep their
  // stored words), so reading a big book costs no second pass over its records.
  void LinkTail(std::size_t first_new);
  // Sets the link words of the records from `from` on, and the next word of the one before.
  void Relink(std::size_t from);
  // Moves records [from, from + count) to start at `to`, one chunk's run at a time.
  void MoveRecords(std::size_t from, std::size_t to, std::size_t count);

  struct ChunkUnmap {
    void operator()(TAdatlap* chunk) const;
  };
  using Chunk = std::unique_ptr<TAdatlap[], ChunkUnmap>;
  static Chunk NewChunk(bool huge_pages);

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
};

}  // namespace cimtekercs
