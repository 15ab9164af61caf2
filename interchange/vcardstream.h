// Reading a vCard book card by card in fixed memory: blocks of whole cards, each loaded as the
// book's open loads the whole file, so a reader that goes through the cards once holds one block.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "phonebook/extras.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs::interchange {

// A block of consecutive cards as records with their extras (indices from 0 within the block);
// `first_index` is the first card's index in the book. False ends the reading.
using CardBlockVisitor = std::function<bool(const RecordStore& records, const ExtrasColumn& extras,
                                            std::size_t first_index)>;

// What the reading found beside the cards, named as LoadVCardBook names it for the whole file.
struct StreamedBook {
  std::vector<std::string> damage;
  std::string torn_end;
};

// Hands the book's cards to `visit` block by block, in order. A block ends after a card's END line
// and holds about `block_bytes` of the file (more for a card bigger than that); cards without UID
// get one when `give_uids`.
StreamedBook StreamVCardBook(const RecordFile& file, const CardBlockVisitor& visit,
                             bool give_uids = false, std::size_t block_bytes = 1u << 20);

}  // namespace cimtekercs::interchange
