#include "phonebook/newbookstream.h"

#include <cstring>

#include "phonebook/bookfile.h"
#include "phonebook/ioerror.h"

namespace cimtekercs {
namespace {

constexpr std::size_t kTextBytes = offsetof(TAdatlap, prev);
// 3.5 MiB a write; the disk is started on every 28 MiB, so the closing sync waits for little.
constexpr std::size_t kBlockRecords = 4096;
constexpr std::uint64_t kWritebackBytes = 8 * kBlockRecords * std::uint64_t{kRecordSize};

}  // namespace

TNewBookStream::TNewBookStream(const std::string& path)
    : file_(ResolvedPath(path)), block_(kBlockRecords * kRecordSize) {}

void TNewBookStream::Append(const TAdatlap* records, std::size_t count) {
  TAdatlap* block = block_.As<TAdatlap>();
  for (std::size_t k = 0; k < count; ++k) {
    if (buffered_ == kBlockRecords) Flush();
    TAdatlap& record = block[buffered_++];
    std::memcpy(&record, &records[k], kTextBytes);
    // Every record but the last links to the next; Commit ends the list.
    LinkInList(record, records_, records_ + 2);
    ++records_;
  }
}

void TNewBookStream::Flush() {
  if (buffered_ == 0) return;
  const std::uint64_t end = records_ * std::uint64_t{kRecordSize};
  const std::uint64_t bytes = buffered_ * std::uint64_t{kRecordSize};
  file_.File().WriteAt(end - bytes, block_.Data(), bytes);
  buffered_ = 0;
  since_writeback_ += bytes;
  if (since_writeback_ >= kWritebackBytes) {
    file_.File().StartWriteback(end - since_writeback_, since_writeback_);
    since_writeback_ = 0;
  }
}

void TNewBookStream::Commit() {
  if (buffered_ > 0) {
    block_.As<TAdatlap>()[buffered_ - 1].SetNextLink(0);
    Flush();
  }
  file_.File().Sync();
  file_.Commit(/*replace=*/false);
}

}  // namespace cimtekercs
