// Huge pages for big blocks of memory written once from start to end (records being read, an
// export's text): faulting in fresh memory 4 KiB at a time costs more than the writing.
#pragma once

#include <cstddef>
#include <string>

namespace cimtekercs {

// Asks for huge pages behind the whole huge pages inside [start, start + bytes), before they are
// first written. Advice only: the kernel may refuse it, and small blocks hold no whole huge page.
void AdviseHugePages(void* start, std::size_t bytes);

// Room for `bytes` in `text` at once, advised as above.
void ReserveWithHugePages(std::string& text, std::size_t bytes);

}  // namespace cimtekercs
