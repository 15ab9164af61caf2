// A book file read block by block through one reused buffer: memory stays small however big the
// book is, and nothing is copied twice.
#pragma once

#include <cstdint>
#include "phonebook/alignedbuffer.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordsource.h"

namespace cimtekercs {

class FileRecordSource : public RecordSource {
 public:
  static constexpr std::size_t kBlockRecords = 256;

  // The file's size is taken now; `file` must outlive the source.
  explicit FileRecordSource(const RecordFile& file);

  // The whole records of the file.
  std::size_t Size() const override { return static_cast<std::size_t>(bytes_ / kRecordSize); }
  // False for a file that ends in part of a record: reading it whole fails with "Read beyond end
  // of file" once the whole records before the end are read. An empty file is a whole empty book.
  bool Whole() const { return bytes_ % kRecordSize == 0; }

  // Throws TIOError when a read fails, or kReadBeyondEnd when the file shrank while it was read;
  // the runs read before that have been visited.
  void ForEachRun(std::size_t from, bool backwards, const RecordRunVisitor& visit) const override;

 private:
  // Reads records [first, first + count) into the buffer; visits what came whole.
  bool ReadRun(std::size_t first, std::size_t count, const RecordRunVisitor& visit) const;

  const RecordFile& file_;
  std::uint64_t bytes_;
  mutable TAlignedBuffer buffer_;
};

}  // namespace cimtekercs
