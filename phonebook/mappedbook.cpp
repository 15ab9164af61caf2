#include "phonebook/mappedbook.h"

#include <sys/mman.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "phonebook/ioerror.h"

namespace cimtekercs {
namespace {

// A page of a mapping beyond the file's end faults with SIGBUS. The gathering thread notes where
// it reads and where to go back to; a fault anywhere else takes the action that was there before.
// Volatile: the handler reads them, so no store to them may be left out or moved past a copy.
struct GatherGuard {
  sigjmp_buf* volatile back = nullptr;
  const char* volatile from = nullptr;
  const char* volatile to = nullptr;
};
thread_local GatherGuard t_guard;
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto* at = static_cast<const char*>(info->si_addr);
  if (t_guard.back != nullptr && at >= t_guard.from && at < t_guard.to) {
    siglongjmp(*t_guard.back, 1);
  }
  if (g_previous.sa_flags & SA_SIGINFO) {
    g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_IGN && g_previous.sa_handler != SIG_DFL) {
    g_previous.sa_handler(signal);
  } else {
    // Returning faults again, now with the default action.
    ::signal(SIGBUS, SIG_DFL);
  }
}

void InstallHandlerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
  });
}

// How many records ahead the gathering asks for its next records: they lie anywhere in the file.
constexpr std::size_t kPrefetchAhead = 8;

// Kept apart from Gather so that nothing with a destructor lives between the jump and its target.
bool GatherGuarded(const TAdatlap* records, const std::size_t* indices, std::size_t count,
                   TAdatlap* out) {
  sigjmp_buf back;
  if (sigsetjmp(back, 1) != 0) {
    t_guard.back = nullptr;
    return false;
  }
  t_guard.back = &back;
  for (std::size_t k = 0; k < count; ++k) {
    if (k + kPrefetchAhead < count) __builtin_prefetch(&records[indices[k + kPrefetchAhead]]);
    std::memcpy(&out[k], &records[indices[k]], kRecordSize);
  }
  t_guard.back = nullptr;
  return true;
}

}  // namespace

TMappedBook::TMappedBook(const RecordFile& file, std::size_t records) : records_(records) {
  if (records == 0) return;
  const std::size_t bytes = records * kRecordSize;
  // The pages are in the cache when the book was just read: mapping them all now costs less than
  // faulting them in one by one in the order of the sort.
  void* area = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED | MAP_POPULATE, file.Descriptor(), 0);
  // No room for the mapping is the book not fitting in memory, as for a book read whole.
  if (area == MAP_FAILED) throw errno == ENOMEM ? TIOError(kOutOfMemory) : TIOError::FromErrno(errno);
  records_at_ = static_cast<const TAdatlap*>(area);
  InstallHandlerOnce();
}

TMappedBook::~TMappedBook() {
  if (records_at_ != nullptr) ::munmap(const_cast<TAdatlap*>(records_at_), records_ * kRecordSize);
}

void TMappedBook::Gather(const std::size_t* indices, std::size_t count, TAdatlap* out) const {
  for (std::size_t k = 0; k < count; ++k) {
    if (indices[k] >= records_) throw TIOError(kReadBeyondEnd);
  }
  t_guard.from = reinterpret_cast<const char*>(records_at_);
  t_guard.to = t_guard.from + records_ * kRecordSize;
  if (!GatherGuarded(records_at_, indices, count, out)) throw TIOError(kReadBeyondEnd);
}

}  // namespace cimtekercs
