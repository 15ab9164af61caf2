/*
 * Rounds a block inward to whole 2 MiB pages and advises only those; a string is advised over its
 * whole capacity.
 */
#include "phonebook/hugepages.h"

#include <sys/mman.h>

#include <cstdint>

namespace cimtekercs {

void AdviseHugePages(void* start, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  // Start at 1 MiB with 4 MiB of bytes: only 2 MiB to 4 MiB, one page, is advised.
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void ReserveWithHugePages(std::string& text, std::size_t bytes) {
  text.reserve(bytes);
  AdviseHugePages(text.data(), text.capacity());
}

}  // namespace cimtekercs
