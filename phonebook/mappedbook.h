// A book file mapped for reading its records in any order without a copy of them in memory; a file
// cut short under the mapping is a read error, not a crash.
#pragma once

#include <cstddef>

#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"

namespace cimtekercs {

class TMappedBook {
 public:
  // Maps the first `records` whole records of `file`, which must stay open while the mapping
  // lives. Throws TIOError with the system's reason.
  TMappedBook(const RecordFile& file, std::size_t records);
  ~TMappedBook();
  TMappedBook(const TMappedBook&) = delete;
  TMappedBook& operator=(const TMappedBook&) = delete;

  std::size_t Records() const { return records_; }
  // Copies record indices[k] to out[k] for k < count. Throws TIOError(kReadBeyondEnd) when the
  // file no longer holds one of them (another program cut it); `out` is then partly written.
  void Gather(const std::size_t* indices, std::size_t count, TAdatlap* out) const;

 private:
  const TAdatlap* records_at_ = nullptr;
  std::size_t records_ = 0;
};

}  // namespace cimtekercs
