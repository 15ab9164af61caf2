// Adding one card to a vCard book without reading its cards: only the end of the file is looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::interchange {

// What follows the book's last END:VCARD line, and where the next card goes.
struct TBookTail {
  enum Kind {
    kWhole,     // nothing but blanks and line ends (or an empty file)
    kTornCard,  // the start of a card a stopped writer left (tornend.h): the card goes over it
    kDamaged,   // anything else: the book is not written to
  } kind = kWhole;
  std::uint64_t append_at = 0;  // where the next card begins
  bool needs_line_end = false;  // the last card's END line has no line end yet
  // The cards stand inside a sync tool's wrapper (vcardwrapper.h): its end follows the new card.
  bool wrapped = false;
};
TBookTail InspectBookTail(const RecordFile& file);

// Appends `record` as a new card, stamped as a commit stamps it (a UID, REV now), to the open,
// locked book `file`, as the window's commit with autosave does, and gives what it left out (a
// torn card written over, named as the book's readers name it). Throws TIOError ("Read beyond
// end of file") without writing when the book's end is damaged; a write that fails is cut back
// off.
std::vector<std::string> AppendCardToBook(RecordFile& file, const TAdatlap& record,
                                          ExtrasPtr extras);

}  // namespace cimtekercs::interchange
