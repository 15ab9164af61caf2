#include "phonebook/booklock.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <thread>

#include "phonebook/ioerror.h"

namespace cimtekercs {

bool LockBookFile(RecordFile& file, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + wait;
  // Short pauses that grow to a few milliseconds, a little uneven, so that many waiting writers
  // do not keep trying in step.
  static std::minstd_rand jitter(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  std::chrono::microseconds pause{500};
  for (;;) {
    if (file.TryLock()) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const auto uneven = pause + std::chrono::microseconds(jitter() % (pause.count() + 1));
    std::this_thread::sleep_for(
        std::min<Clock::duration>(uneven, deadline - now));
    pause = std::min(pause * 2, std::chrono::microseconds{8000});
  }
}

RecordFile OpenLockedBook(const std::string& path, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + wait;
  for (;;) {
    RecordFile file = RecordFile::OpenExisting(path);
    const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
    if (!LockBookFile(file, std::chrono::ceil<std::chrono::milliseconds>(left))) {
      throw TBookInUse();
    }
    if (file.IsFileAt(path)) return file;
    // A full save renamed its new file over the book while we waited for the old one: the new
    // one is the book now. (A book that has gone is reported by the next open.)
  }
}

}  // namespace cimtekercs
