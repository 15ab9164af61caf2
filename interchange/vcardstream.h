// Reading a vCard book card by card in fixed memory: blocks of whole cards, each loaded as the
// book's open loads the whole file, so a reader that goes through the cards once holds one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "phonebook/cardsieve.h"
#include "phonebook/extras.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordsource.h"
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

// A vCard book's records as a search walks them, read from the file in blocks as StreamVCardBook
// reads it, each card passed through a sieve before it is read: a card the sieve turns away is
// counted, not read. Only cards plainly written are sieved (each line a property of its card, no
// quoted-printable, no card inside another, none of 2.1); a block with any other line is read
// whole, so that its damage is named as the whole reading names it. A card whose sieved values
// are encoded (a character set, base64) or folded is read.
class SievedVCardBook : public RecordSource {
 public:
  SievedVCardBook(const RecordFile& file, TCardSieve sieve, std::size_t block_bytes = 1u << 20);

  // How many cards a file of the book's size could hold at most: the book's size is known only
  // once a walk has read it (Found()). A walk from beyond the last record visits nothing.
  std::size_t Size() const override;
  // A walk backwards reads the book twice: forwards to find its blocks, then the blocks from the
  // last. Each walk starts afresh.
  void ForEachRun(std::size_t from, bool backwards, const RecordRunVisitor& visit) const override;
  // Those of a record of the run being visited; none for another.
  const TExtras* ExtrasAt(std::size_t index) const override;
  bool HasExtras() const override { return true; }

  // What the last walk found beside the cards, as StreamVCardBook names it, and how many records
  // it went past.
  const StreamedBook& Found() const { return found_; }
  std::size_t RecordsPassed() const { return records_; }
  // How many of them it read whole.
  std::size_t CardsRead() const { return cards_read_; }

 private:
  // A part of the file: a block of whole cards or the rest after them.
  struct Block {
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::size_t cards = 0;
    bool rest = false;
    std::size_t cards_before = 0;
    std::size_t records_before = 0;
    std::size_t records = 0;
  };
  struct BlockRead {
    bool go_on;
    std::size_t records;
  };
  bool Forward(std::size_t from, const RecordRunVisitor& visit) const;
  void Backward(const RecordRunVisitor& visit) const;
  // Reads a block (all its cards, or only those the sieve lets through) and visits its records
  // from `from`, naming its damage when `name_damage`.
  BlockRead ReadBlock(const Block& block, std::string_view bytes, std::size_t from, bool backwards,
                      bool name_damage, const RecordRunVisitor& visit) const;
  bool VisitStore(const RecordStore& store, const ExtrasColumn& extras, std::size_t first_index,
                  std::size_t from, bool backwards, const RecordRunVisitor& visit) const;

  const RecordFile& file_;
  TCardSieve sieve_;
  std::size_t block_bytes_;
  mutable StreamedBook found_;
  mutable std::size_t records_ = 0;
  mutable std::size_t cards_read_ = 0;
  // The run being visited.
  mutable const ExtrasColumn* run_extras_ = nullptr;
  mutable const std::vector<ExtrasPtr>* run_list_ = nullptr;
  mutable std::size_t run_first_ = 0;
};

}  // namespace cimtekercs::interchange
