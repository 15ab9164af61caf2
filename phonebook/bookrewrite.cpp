#include "phonebook/bookrewrite.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "phonebook/alignedbuffer.h"
#include "phonebook/bookfile.h"
#include "phonebook/ioerror.h"
#include "phonebook/mappedbook.h"

namespace cimtekercs {
namespace {

constexpr std::size_t kTextBytes = offsetof(TAdatlap, prev);
// 3.5 MiB a block: big enough that the system calls cost nothing beside the copying.
constexpr std::size_t kBlockRecords = 4096;
// The disk starts on what was written every 8 blocks (28 MiB), so the closing sync of a big book
// waits for the last few blocks only, not for the whole book.
constexpr std::size_t kWritebackBlocks = 8;

// Writes `count` records at record `at` of `out`, starting the disk on the blocks before them now
// and then.
void WriteBlock(RecordFile& out, std::size_t at, const TAdatlap* block, std::size_t count,
                std::size_t block_number) {
  out.WriteAt(at * std::uint64_t{kRecordSize}, block, count * kRecordSize);
  if (block_number % kWritebackBlocks == kWritebackBlocks - 1) {
    const std::uint64_t end = (at + count) * std::uint64_t{kRecordSize};
    const std::uint64_t span = kWritebackBlocks * kBlockRecords * std::uint64_t{kRecordSize};
    out.StartWriteback(end > span ? end - span : 0, end > span ? span : end);
  }
}

// Writes `total` records, linked afresh, block by block as `fill(first, count, block)` puts
// records [first, first + count) of the new order into the block.
template <class Fill>
std::uint64_t WriteInOrder(RecordFile& out, std::size_t total, Fill&& fill) {
  TAlignedBuffer buffer(kBlockRecords * kRecordSize);
  TAdatlap* block = buffer.As<TAdatlap>();
  for (std::size_t first = 0; first < total; first += kBlockRecords) {
    const std::size_t count = std::min(kBlockRecords, total - first);
    fill(first, count, block);
    for (std::size_t k = 0; k < count; ++k) LinkInList(block[k], first + k, total);
    WriteBlock(out, first, block, count, first / kBlockRecords);
  }
  return total * std::uint64_t{kRecordSize};
}

// One pass from the old file into the new one. Records before the first deleted one (and the one
// just before it) keep their place and their words as read; the list is linked afresh from there,
// as deleting relinks it. Whole blocks that come out as they are stored are copied by the kernel:
// they never pass through this process.
class Rewrite {
 public:
  Rewrite(const RecordFile& from, std::size_t total, const TRecordChanges& changes)
      : from_(from), total_(total), changes_(changes) {
    kept_ = total - changes.deleted.size();
    if (!changes.deleted.empty()) {
      const std::size_t first = *changes.deleted.begin();
      relinked_from_ = first == 0 ? 0 : first - 1;
    }
  }

  std::uint64_t WriteInto(RecordFile& out, bool in_place) {
    TAlignedBuffer buffer(kBlockRecords * kRecordSize);
    block_ = buffer.As<TAdatlap>();
    replaced_ = changes_.replaced.begin();
    deleted_ = changes_.deleted.begin();
    ::posix_fadvise(from_.Descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    written_ = 0;
    copy_count_ = 0;
    for (std::size_t first = 0; first < total_; first += kBlockRecords) {
      const std::size_t count = std::min(kBlockRecords, total_ - first);
      // In place every block is read and written back as before: no file is copied onto itself.
      if (!in_place && KeptAsStored(first, count)) {
        QueueCopy(out, first, count);
      } else {
        FlushCopy(out);
        RewriteBlock(out, first, count);
      }
    }
    FlushCopy(out);
    return written_ * std::uint64_t{kRecordSize};
  }

 private:
  // Whether records [first, first + count) go to the new book byte for byte: none changed or
  // deleted, none relinked, and their link words already those a loaded book gives them (where
  // reading joins its blocks, at block edges, and at the end, the two records are looked at).
  bool KeptAsStored(std::size_t first, std::size_t count) const {
    if (first + count > relinked_from_) return false;
    if (replaced_ != changes_.replaced.end() && replaced_->first < first + count) return false;
    for (const std::size_t edge : {first, first + count - 1}) {
      TAdatlap stored;
      if (from_.ReadAt(edge * std::uint64_t{kRecordSize}, &stored, kRecordSize) != kRecordSize) {
        throw TIOError(kReadBeyondEnd);  // the file shrank under its lock
      }
      TAdatlap linked = stored;
      LinkAsRead(linked, edge, total_);
      if (std::memcmp(&linked, &stored, kRecordSize) != 0) return false;
    }
    return true;
  }

  void QueueCopy(RecordFile& out, std::size_t first, std::size_t count) {
    if (copy_count_ == 0) copy_first_ = first;
    copy_count_ += count;
    // The disk starts on a run of copies as it does on blocks written.
    if (copy_count_ >= kWritebackBlocks * kBlockRecords) FlushCopy(out);
  }

  // Copies the queued records, which keep their places, inside the kernel where it can; what it
  // does not copy passes through the buffer.
  void FlushCopy(RecordFile& out) {
    if (copy_count_ == 0) return;
    const std::uint64_t at = copy_first_ * std::uint64_t{kRecordSize};
    const std::uint64_t bytes = copy_count_ * std::uint64_t{kRecordSize};
    const std::uint64_t copied = out.CopyFrom(from_, at, at, bytes);
    std::size_t done = static_cast<std::size_t>(copied / kRecordSize);
    if (done < copy_count_) {
      // A part of a record copied is copied again whole.
      for (std::size_t first = copy_first_ + done; first < copy_first_ + copy_count_;
           first += kBlockRecords) {
        const std::size_t count = std::min(kBlockRecords, copy_first_ + copy_count_ - first);
        ReadBlock(first, count);
        out.WriteAt(first * std::uint64_t{kRecordSize}, block_, count * kRecordSize);
      }
    }
    out.StartWriteback(at, bytes);
    written_ += copy_count_;
    copy_count_ = 0;
  }

  void ReadBlock(std::size_t first, std::size_t count) {
    if (from_.ReadAt(first * std::uint64_t{kRecordSize}, block_, count * kRecordSize) !=
        count * kRecordSize) {
      throw TIOError(kReadBeyondEnd);  // the file shrank under its lock
    }
  }

  // Reads records [first, first + count), changes, skips and relinks them, and writes what is kept.
  void RewriteBlock(RecordFile& out, std::size_t first, std::size_t count) {
    ReadBlock(first, count);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t index = first + k;
      if (deleted_ != changes_.deleted.end() && *deleted_ == index) {
        ++deleted_;
        continue;
      }
      TAdatlap& record = block_[kept];
      if (kept != k) std::memcpy(&record, &block_[k], kRecordSize);
      if (replaced_ != changes_.replaced.end() && replaced_->first == index) {
        std::memcpy(&record, &replaced_->second, kTextBytes);
        ++replaced_;
      }
      const std::size_t place = written_ + kept;
      if (place >= relinked_from_) {
        LinkInList(record, place, kept_);
      } else {
        LinkAsRead(record, index, total_);
      }
      ++kept;
    }
    WriteBlock(out, written_, block_, kept, first / kBlockRecords);
    written_ += kept;
  }

 private:
  const RecordFile& from_;
  std::size_t total_;
  const TRecordChanges& changes_;
  std::size_t kept_ = 0;
  std::size_t relinked_from_ = SIZE_MAX;
  TAdatlap* block_ = nullptr;
  std::map<std::size_t, TAdatlap>::const_iterator replaced_;
  std::set<std::size_t>::const_iterator deleted_;
  std::size_t written_ = 0;  // records of the new book
  std::size_t copy_first_ = 0;  // the records queued for the kernel to copy
  std::size_t copy_count_ = 0;
};

}  // namespace

void RewriteBook(RecordFile& file, const std::string& path, const TRecordChanges& changes) {
  const std::size_t total = WholeRecords(file);
  const bool beyond = (!changes.replaced.empty() && changes.replaced.rbegin()->first >= total) ||
                      (!changes.deleted.empty() && *changes.deleted.rbegin() >= total);
  if (beyond) throw TIOError(kReadBeyondEnd);
  Rewrite rewrite(file, total, changes);
  // In place, each block is read before the same or later bytes are written: records only move
  // towards the start.
  ReplaceBook(file, path,
              [&](RecordFile& out, bool in_place) { return rewrite.WriteInto(out, in_place); });
}

void WriteBookInOrder(RecordFile& file, const std::string& path, const RecordStore& records,
                      const std::vector<std::size_t>& order) {
  // Every record is in memory already: in place needs nothing read first.
  ReplaceBook(file, path, [&](RecordFile& out, bool) {
    return WriteInOrder(out, order.size(), [&](std::size_t first, std::size_t count, TAdatlap* block) {
      for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(&block[k], &records[order[first + k]], kRecordSize);
      }
    });
  });
}

void WriteBookInOrder(RecordFile& file, const std::string& path,
                      const std::vector<std::size_t>& order) {
  if (order.size() != WholeRecords(file)) throw TIOError(kReadBeyondEnd);
  const TMappedBook mapped(file, order.size());
  ReplaceBook(file, path, [&](RecordFile& out, bool in_place) {
    if (in_place) {
      // Writing over the mapped file would change records still to be read: read them first.
      RecordStore records;
      ReadAllRecords(file, records);
      return WriteInOrder(out, order.size(), [&](std::size_t first, std::size_t count, TAdatlap* block) {
        for (std::size_t k = 0; k < count; ++k) {
          std::memcpy(&block[k], &records[order[first + k]], kRecordSize);
        }
      });
    }
    return WriteInOrder(out, order.size(), [&](std::size_t first, std::size_t count, TAdatlap* block) {
      mapped.Gather(&order[first], count, block);
    });
  });
}

void AppendToBook(RecordFile& file, const TAdatlap& entered) {
  const std::size_t total = WholeRecords(file);
  TAdatlap record = entered;
  // The new record's words as a commit links it behind the others.
  record.SetPrevLink(static_cast<std::uint32_t>(total));
  record.SetNextLink(0);
  AppendRecord(file, record);
}

}  // namespace cimtekercs
