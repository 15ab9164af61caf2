#include "phonebook/bookrewrite.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "phonebook/alignedbuffer.h"
#include "phonebook/bookfile.h"
#include "phonebook/ioerror.h"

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

// One pass from the old file into the new one. Records before the first deleted one (and the one
// just before it) keep their place and their words as read; the list is linked afresh from there,
// as deleting relinks it.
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

  std::uint64_t WriteInto(RecordFile& out) {
    TAlignedBuffer buffer(kBlockRecords * kRecordSize);
    TAdatlap* block = buffer.As<TAdatlap>();
    auto replaced = changes_.replaced.begin();
    auto deleted = changes_.deleted.begin();
    ::posix_fadvise(from_.Descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::size_t written = 0;  // records of the new book
    for (std::size_t first = 0; first < total_; first += kBlockRecords) {
      const std::size_t count = std::min(kBlockRecords, total_ - first);
      if (from_.ReadAt(first * std::uint64_t{kRecordSize}, block, count * kRecordSize) !=
          count * kRecordSize) {
        throw TIOError(kReadBeyondEnd);  // the file shrank under its lock
      }
      std::size_t kept = 0;
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t index = first + k;
        if (deleted != changes_.deleted.end() && *deleted == index) {
          ++deleted;
          continue;
        }
        TAdatlap& record = block[kept];
        if (kept != k) std::memcpy(&record, &block[k], kRecordSize);
        if (replaced != changes_.replaced.end() && replaced->first == index) {
          std::memcpy(&record, &replaced->second, kTextBytes);
          ++replaced;
        }
        const std::size_t place = written + kept;
        if (place >= relinked_from_) {
          LinkInList(record, place, kept_);
        } else {
          LinkAsRead(record, index, total_);
        }
        ++kept;
      }
      WriteBlock(out, written, block, kept, first / kBlockRecords);
      written += kept;
    }
    return written * std::uint64_t{kRecordSize};
  }

 private:
  const RecordFile& from_;
  std::size_t total_;
  const TRecordChanges& changes_;
  std::size_t kept_ = 0;
  std::size_t relinked_from_ = SIZE_MAX;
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
  ReplaceBook(file, path, [&](RecordFile& out, bool) { return rewrite.WriteInto(out); });
}

void WriteBookInOrder(RecordFile& file, const std::string& path, const RecordStore& records,
                      const std::vector<std::size_t>& order) {
  // Every record is in memory already: in place needs nothing read first.
  ReplaceBook(file, path, [&](RecordFile& out, bool) {
    TAlignedBuffer buffer(kBlockRecords * kRecordSize);
    TAdatlap* block = buffer.As<TAdatlap>();
    const std::size_t total = order.size();
    for (std::size_t first = 0; first < total; first += kBlockRecords) {
      const std::size_t count = std::min(kBlockRecords, total - first);
      for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(&block[k], &records[order[first + k]], kRecordSize);
        LinkInList(block[k], first + k, total);
      }
      WriteBlock(out, first, block, count, first / kBlockRecords);
    }
    return total * std::uint64_t{kRecordSize};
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
