#include "phonebook/memorycap.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "phonebook/adatlap.h"
#include "phonebook/ioerror.h"

namespace cimtekercs {
namespace {

// The list is counted in 32-bit numbers (Count, Position, the link words).
constexpr std::uint64_t kMostRecords = INT32_MAX;

// What the kernel could give without swapping out or killing anyone (free memory and caches it
// can drop); none where it does not say.
std::uint64_t AvailableNow() {
  std::FILE* info = std::fopen("/proc/meminfo", "re");
  if (info == nullptr) return UINT64_MAX;
  char line[128];
  unsigned long long kib = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, info) != nullptr) {
    found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
  }
  std::fclose(info);
  return found ? static_cast<std::uint64_t>(kib) * 1024 : UINT64_MAX;
}

// What the process's limits leave it of address space now; none where it has no limit.
std::uint64_t AddressSpaceLeft() {
  std::uint64_t limit = UINT64_MAX;
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit current{};
    if (::getrlimit(resource, &current) == 0 && current.rlim_cur != RLIM_INFINITY) {
      limit = std::min<std::uint64_t>(limit, current.rlim_cur);
    }
  }
  if (limit == UINT64_MAX) return UINT64_MAX;
  std::FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return limit;
  unsigned long long pages = 0;
  const bool read = std::fscanf(statm, "%llu", &pages) == 1;
  std::fclose(statm);
  const std::uint64_t used = read ? pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
  return used < limit ? limit - used : 0;
}

}  // namespace

std::uint64_t MemoryCap() {
  std::uint64_t cap = UINT64_MAX;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) {
    cap = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
  }
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      cap = std::min<std::uint64_t>(cap, limit.rlim_cur);
    }
  }
  return cap;
}

void CheckRoomForRecords(std::size_t now, std::size_t more) {
  const std::uint64_t total = static_cast<std::uint64_t>(now) + more;
  // The records take room a block of records at a time, and the rest of the program wants some
  // too: a margin of such a block and a sixteenth of what is left.
  constexpr std::uint64_t kBlock = std::uint64_t{16} << 20;
  const std::uint64_t needed = static_cast<std::uint64_t>(more) * kRecordSize + kBlock;
  const std::uint64_t available = AvailableNow();
  const std::uint64_t left = AddressSpaceLeft();
  if (total > kMostRecords || total * kRecordSize > MemoryCap() ||
      needed > available - available / 16 || needed > left - left / 16) {
    throw TIOError(kOutOfMemory);
  }
}

}  // namespace cimtekercs
