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

// What a vCard book's card takes while its book is open beside its text: its record, its extras'
// own parts, the room of its properties (measured: docs/performance.md); how many times its text
// a book's reading holds at most (the file's bytes, the properties' text, the cards' bytes kept to
// be written back); and how many times its size a card takes while it is read (its lines joined,
// its values decoded and kept).
inline constexpr std::uint64_t kCardBytes = 1536;
inline constexpr std::uint64_t kCardTextTimes = 4;
inline constexpr std::uint64_t kCardReadTimes = 8;

// Throws TIOError(kOutOfMemory) unless a vCard book of `now` cards can take `more` read from
// `text_bytes` of its file, the biggest of `biggest_card` bytes, as CheckRoomForRecords checks
// records: before they are read.
void CheckRoomForCards(std::size_t now, std::size_t more, std::uint64_t text_bytes,
                       std::uint64_t biggest_card);

}  // namespace cimtekercs
