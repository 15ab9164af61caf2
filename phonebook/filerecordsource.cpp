/*
 * Reads the book's records in runs of up to kBlockRecords into one reused buffer and hands each
 * run to the visitor with its first record's index. Forward reads start at `from`; backward reads
 * walk from the end down to record 0. The visitor returning false stops the walk.
 */
#include "phonebook/filerecordsource.h"

#include <fcntl.h>

#include <algorithm>

#include "phonebook/ioerror.h"

namespace cimtekercs {

FileRecordSource::FileRecordSource(const RecordFile& file)
    : file_(file),
      bytes_(file.Size()),
      buffer_(kBlockRecords * kRecordSize) {}

// A short read visits the whole records that came first and then throws. Trailing bytes of a
// partial record are never visited: 100.5 records' worth of a 256-record run visits 100, then
// fails.
bool FileRecordSource::ReadRun(std::size_t first, std::size_t count,
                               const RecordRunVisitor& visit) const {
  TAdatlap* records = buffer_.As<TAdatlap>();
  const std::size_t bytes =
      file_.ReadAt(static_cast<std::uint64_t>(first) * kRecordSize, records, count * kRecordSize);
  const std::size_t whole = bytes / kRecordSize;
  if (whole > 0 && !visit(records, whole, first)) return false;
  if (whole < count) throw TIOError(kReadBeyondEnd);
  return true;
}

void FileRecordSource::ForEachRun(std::size_t from, bool backwards,
                                  const RecordRunVisitor& visit) const {
  const std::size_t size = Size();
  // Backward reads ignore `from`. A size of 600 gives runs [344,600), [88,344) and [0,88).
  if (backwards) {
    for (std::size_t end = size; end > 0;) {
      const std::size_t count = std::min(end, kBlockRecords);
      end -= count;
      if (!ReadRun(end, count, visit)) return;
    }
    return;
  }
  ::posix_fadvise(file_.Descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
  for (std::size_t first = from; first < size; first += kBlockRecords) {
    if (!ReadRun(first, std::min(size - first, kBlockRecords), visit)) return;
  }
}

}  // namespace cimtekercs
