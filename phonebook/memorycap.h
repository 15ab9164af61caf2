// How much memory a book's records may take, checked before they are made: a book that does not
// fit is refused with "Out of memory", never left to exhaust the machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cimtekercs {

// The most memory a book may take: the machine's memory, and the process's own limits.
std::uint64_t MemoryCap();

// Throws TIOError(kOutOfMemory) unless a book of `now` records can take `more`: within the
// records a book counts (32-bit numbers), MemoryCap, and the memory the machine has available now.
void CheckRoomForRecords(std::size_t now, std::size_t more);

}  // namespace cimtekercs
