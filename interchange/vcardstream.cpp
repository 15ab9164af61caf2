#include "interchange/vcardstream.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "interchange/charsets.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardtext.h"

namespace cimtekercs::interchange {
namespace {

bool StartsNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c =
        text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

// Whether the line is `word` alone, as the reader takes BEGIN:VCARD and END:VCARD (no blanks
// after; CR CR LF is one line end).
bool LineIs(std::string_view line, std::string_view word) {
  if (!StartsNoCase(line, word)) return false;
  const std::string_view rest = line.substr(word.size());
  return rest.empty() || rest == "\n" || rest == "\r\n" || rest == "\r" || rest == "\r\r\n";
}

bool OnlyBlanks(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

// A message that names a card by its number within a block ("3. névjegy: ..."), numbered as in
// the whole file.
std::string Renumbered(std::string text, std::size_t cards_before) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || cards_before == 0) return text;
  const std::size_t digits = static_cast<std::size_t>(end - text.data());
  return std::to_string(number + cards_before) + text.substr(digits);
}

// Finds where blocks of whole cards end: after the END line of a card that stands at the top (an
// AGENT's card inside another ends nothing).
class TCardEnds {
 public:
  // Looks at the complete lines of `bytes` from where it stopped; `at_end`: the last line is
  // complete without its line end.
  void Scan(std::string_view bytes, bool at_end) {
    while (scanned_ < bytes.size()) {
      std::size_t line_end = bytes.find('\n', scanned_);
      if (line_end == std::string_view::npos) {
        if (!at_end) return;
        line_end = bytes.size();
      } else {
        ++line_end;
      }
      const std::string_view line = bytes.substr(scanned_, line_end - scanned_);
      // A card ended on the line before ends a block unless this line continues (folds) it.
      if (pending_end_ && line.front() != ' ' && line.front() != '\t') {
        block_end_ = scanned_;
        cards_in_block_ = cards_;
      }
      pending_end_ = false;
      if (LineIs(line, "BEGIN:VCARD")) {
        if (depth_++ == 0) ++cards_;
      } else if (LineIs(line, "END:VCARD") && depth_ > 0) {
        pending_end_ = --depth_ == 0;
      }
      scanned_ = line_end;
    }
  }
  // The bytes end: a card ended on the last line ends a block.
  void Finish() {
    if (!pending_end_) return;
    block_end_ = scanned_;
    cards_in_block_ = cards_;
    pending_end_ = false;
  }
  std::size_t BlockEnd() const { return block_end_; }
  std::size_t CardsInBlock() const { return cards_in_block_; }
  // The block up to BlockEnd() has been taken away from the front of the bytes.
  void Took() {
    scanned_ -= block_end_;
    cards_ -= cards_in_block_;
    block_end_ = 0;
    cards_in_block_ = 0;
  }

 private:
  std::size_t scanned_ = 0;
  std::size_t depth_ = 0;
  std::size_t cards_ = 0;
  std::size_t block_end_ = 0;
  std::size_t cards_in_block_ = 0;
  bool pending_end_ = false;
};

// Hands the file on in blocks of whole cards: block(bytes, offset, cards) for each (`cards` begun
// at the top in it; false stops), then rest(bytes, offset) for what follows the last whole card (a
// torn end, damage, blanks or nothing). A block ends after a card's END line and holds about
// `block_bytes` (more for a card bigger than that). False when a block stopped the reading.
template <class OnBlock, class OnRest>
bool ForEachCardBlock(const RecordFile& file, std::size_t block_bytes, OnBlock&& block,
                      OnRest&& rest) {
  std::string bytes;
  TCardEnds ends;
  std::uint64_t read_at = 0;
  std::uint64_t base = 0;  // where bytes[0] lies in the file
  const auto hand_on = [&] {
    const std::size_t end = ends.BlockEnd();
    const bool go_on = block(std::string_view(bytes).substr(0, end), base, ends.CardsInBlock());
    bytes.erase(0, end);
    base += end;
    ends.Took();
    return go_on;
  };
  for (bool at_end = false; !at_end;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + block_bytes);
    bytes.resize(had + file.ReadAt(read_at, bytes.data() + had, block_bytes));
    read_at += bytes.size() - had;
    at_end = bytes.size() == had;
    ends.Scan(bytes, at_end);
    if (at_end) ends.Finish();
    if (ends.BlockEnd() == 0 || (!at_end && bytes.size() < block_bytes)) continue;
    if (!hand_on()) return false;
  }
  rest(std::string_view(bytes), base);
  return true;
}

// Loads a part of the book as opening it loads the whole file, naming what it finds in `found`
// (when given) numbered as in the whole file.
VCardBookRead LoadPart(std::string_view bytes, std::size_t cards_before, std::size_t records_before,
                       RecordStore& records, ExtrasColumn& extras, bool give_uids,
                       StreamedBook* found) {
  VCardBookRead read = LoadVCardBook(bytes, records, extras, give_uids);
  if (found != nullptr) {
    for (auto& line : read.damage)
      found->damage.push_back(Renumbered(std::move(line), cards_before));
    if (!read.torn_end.empty()) found->torn_end = Renumbered(read.torn_end, records_before);
  }
  return read;
}

bool EqualsNoCase(std::string_view text, std::string_view word) {
  return text.size() == word.size() && StartsNoCase(text, word);
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (StartsNoCase(text.substr(at), word)) return true;
  }
  return false;
}

// The part of a card a property fills, by its name without its group; none for the others.
std::optional<TCardPart> PartOf(std::string_view name) {
  switch (name.size()) {
    case 1:
      if (EqualsNoCase(name, "N")) return TCardPart::Name;
      break;
    case 2:
      if (EqualsNoCase(name, "FN")) return TCardPart::Name;
      break;
    case 3:
      if (EqualsNoCase(name, "ADR")) return TCardPart::Address;
      if (EqualsNoCase(name, "TEL")) return TCardPart::Tel;
      if (EqualsNoCase(name, "URL")) return TCardPart::Web;
      break;
    case 4:
      if (EqualsNoCase(name, "NOTE")) return TCardPart::Note;
      if (EqualsNoCase(name, "BDAY")) return TCardPart::Birthday;
      break;
    case 5:
      if (EqualsNoCase(name, "EMAIL")) return TCardPart::Email;
      break;
    case 10:
      if (EqualsNoCase(name, "CATEGORIES")) return TCardPart::Groups;
      break;
    default:
      if (EqualsNoCase(name, kExactAddressProperty)) return TCardPart::Address;
  }
  return std::nullopt;
}

// How often `c` stands in `bytes`, eight bytes at a time.
std::size_t CountOf(char c, std::string_view bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  std::size_t count = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    const std::uint64_t x = word ^ pattern;
    // The high bit of each byte of x that is zero stays clear; set in every other byte.
    const std::uint64_t t = ((x & kLow7) + kLow7) | x;
    // One in the low bit of each byte that matched, summed into the top byte.
    count += static_cast<std::size_t>((((~t & ~kLow7) >> 7) * kOnes) >> 56);
  }
  for (; at < bytes.size(); ++at) count += bytes[at] == c;
  return count;
}

// A card of a block plainly written: its bytes, and whether the sieve lets it through.
struct PlainCard {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool wanted = false;
};

// The cards of a block of whole cards when every line of it is plainly written, as the whole
// reading would read each card alone and name no damage: blank lines between cards; in a card,
// content lines (a name, then a ':' before any '"'), their folded continuations and blank lines;
// lines ended by LF, CR LF or CR CR LF. None for any other block. With a sieve, each card is
// passed through it (a card whose sieved values are not plain UTF-8 passes); without, every card
// is wanted.
std::optional<std::vector<PlainCard>> PlainCards(std::string_view bytes, std::size_t cards,
                                                 const TCardSieve* sieve) {
  std::vector<PlainCard> out;
  out.reserve(cards);
  std::vector<TCardValue> values;
  enum class Last { Outside, Begin, Content, Wanted, Blank };
  Last last = Last::Outside;
  PlainCard card;
  bool must_read = false;
  // A CR ends a line of its own unless a line end follows it: the CRs before line ends, counted
  // line by line, must be all the block holds.
  const std::size_t crs = CountOf('\r', bytes);
  std::size_t crs_at_ends = 0;
  const char* const data = bytes.data();
  for (std::size_t at = 0; at < bytes.size();) {
    const void* found = std::memchr(data + at, '\n', bytes.size() - at);
    const std::size_t line_end =
        found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - data);
    std::size_t end = line_end;
    for (int cr = 0; cr < 2 && end > at && data[end - 1] == '\r'; ++cr) --end;
    crs_at_ends += line_end - end;
    const std::size_t line_start = at;
    const std::string_view line(data + at, end - at);
    at = found == nullptr ? bytes.size() : line_end + 1;
    const bool in_card = last != Last::Outside;
    if (line.empty()) {
      if (in_card) last = Last::Blank;
      continue;
    }
    const char first = line.front();
    if (first == ' ' || first == '\t') {
      // A folded line continues the property before it, and nothing else.
      if (last != Last::Content && last != Last::Wanted) return std::nullopt;
      if (last == Last::Wanted) must_read = true;
      continue;
    }
    if (!in_card) {
      if (!EqualsNoCase(line, "BEGIN:VCARD")) return std::nullopt;
      card = PlainCard{line_start};
      must_read = false;
      values.clear();
      last = Last::Begin;
      continue;
    }
    if ((first == 'E' || first == 'e') && EqualsNoCase(line, "END:VCARD")) {
      card.end = at;
      card.wanted = sieve == nullptr || !sieve->passes || must_read || sieve->passes(values);
      out.push_back(card);
      last = Last::Outside;
      continue;
    }
    // The name and parameters, up to the first ':'.
    std::size_t colon = 0, semi = std::string_view::npos, dot = std::string_view::npos;
    for (; colon < line.size() && line[colon] != ':'; ++colon) {
      const char c = line[colon];
      if (c == '"') return std::nullopt;
      if (c == ';' && semi == std::string_view::npos) semi = colon;
      if (c == '.' && semi == std::string_view::npos) dot = colon;
    }
    if (colon == line.size()) return std::nullopt;
    const std::size_t name_end = semi == std::string_view::npos ? colon : semi;
    const std::size_t name_start = dot == std::string_view::npos ? 0 : dot + 1;
    const std::string_view name = line.substr(name_start, name_end - name_start);
    // A card inside the card, two joined, or the end of a card read with another value.
    if (EqualsNoCase(name, "BEGIN") || EqualsNoCase(name, "END")) return std::nullopt;
    const std::string_view params = line.substr(name_end, colon - name_end);
    if (!params.empty() && ContainsNoCase(params, "QUOTED-PRINTABLE")) return std::nullopt;
    const std::string_view value = line.substr(colon + 1);
    last = Last::Content;
    if (EqualsNoCase(name, "VERSION") && value.substr(0, 3) == "2.1") return std::nullopt;
    if (sieve == nullptr) continue;
    const std::optional<TCardPart> part = PartOf(name);
    if (!part || !sieve->LooksAt(*part)) continue;
    last = Last::Wanted;
    const bool encoded = !params.empty() && (ContainsNoCase(params, "ENCODING") ||
                                             ContainsNoCase(params, "CHARSET") ||
                                             ContainsNoCase(params, "BASE64"));
    if (encoded || !IsValidUtf8(value)) {
      must_read = true;
    } else {
      values.push_back({*part, value});
    }
  }
  if (last != Last::Outside || out.size() != cards || crs_at_ends != crs) return std::nullopt;
  return out;
}

}  // namespace

StreamedBook StreamVCardBook(const RecordFile& file, const CardBlockVisitor& visit, bool give_uids,
                             std::size_t block_bytes) {
  StreamedBook found;
  std::size_t cards_before = 0;  // as the reader counts them: every card begun at the top
  std::size_t records_before = 0;
  // Loads a part and hands it on; false when the visit stopped.
  const auto take = [&](std::string_view part, std::size_t cards_in_part) {
    RecordStore records;
    ExtrasColumn extras;
    LoadPart(part, cards_before, records_before, records, extras, give_uids, &found);
    const bool go_on = records.Size() == 0 || visit(records, extras, records_before);
    cards_before += cards_in_part;
    records_before += records.Size();
    return go_on;
  };
  ForEachCardBlock(
      file, block_bytes,
      [&](std::string_view block, std::uint64_t, std::size_t cards) { return take(block, cards); },
      [&](std::string_view rest, std::uint64_t) {
        if (!OnlyBlanks(rest)) take(rest, 0);
      });
  return found;
}

SievedVCardBook::SievedVCardBook(const RecordFile& file, TCardSieve sieve, std::size_t block_bytes)
    : file_(file), sieve_(std::move(sieve)), block_bytes_(block_bytes) {}

std::size_t SievedVCardBook::Size() const {
  // The shortest card: "BEGIN:VCARD", "END:VCARD" and two line ends.
  constexpr std::size_t kShortestCard = 22;
  return static_cast<std::size_t>(file_.Size()) / kShortestCard + 1;
}

const TExtras* SievedVCardBook::ExtrasAt(std::size_t index) const {
  if (index < run_first_) return nullptr;
  if (run_extras_ != nullptr) return run_extras_->Get(index - run_first_);
  if (run_list_ != nullptr && index - run_first_ < run_list_->size()) {
    return (*run_list_)[index - run_first_].get();
  }
  return nullptr;
}

void SievedVCardBook::ForEachRun(std::size_t from, bool backwards,
                                 const RecordRunVisitor& visit) const {
  found_ = StreamedBook{};
  records_ = 0;
  cards_read_ = 0;
  if (backwards) {
    Backward(visit);
  } else {
    Forward(from, visit);
  }
  run_extras_ = nullptr;
  run_list_ = nullptr;
}

bool SievedVCardBook::VisitStore(const RecordStore& store, const ExtrasColumn& extras,
                                 std::size_t first_index, std::size_t from, bool backwards,
                                 const RecordRunVisitor& visit) const {
  if (store.Size() == 0 || first_index + store.Size() <= from) return true;
  run_extras_ = &extras;
  run_list_ = nullptr;
  run_first_ = first_index;
  bool go_on = true;
  StoreRecordSource(store).ForEachRun(
      from > first_index ? from - first_index : 0, backwards,
      [&](const TAdatlap* first, std::size_t count, std::size_t index) {
        return go_on = visit(first, count, first_index + index);
      });
  return go_on;
}

SievedVCardBook::BlockRead SievedVCardBook::ReadBlock(const Block& block, std::string_view bytes,
                                                      std::size_t from, bool backwards,
                                                      bool name_damage,
                                                      const RecordRunVisitor& visit) const {
  const std::optional<std::vector<PlainCard>> plain =
      block.rest ? std::nullopt : PlainCards(bytes, block.cards, &sieve_);
  if (plain) {
    // Runs of wanted cards from `from` on, each read as one part into records of its own (a
    // record store would map and unmap a chunk for each).
    struct Run {
      std::size_t first_card;
      ImportResult read;
    };
    std::vector<Run> runs;
    const std::vector<PlainCard>& cards = *plain;
    bool as_whole = true;
    for (std::size_t i = 0; i < cards.size() && as_whole;) {
      if (!cards[i].wanted || block.records_before + i < from) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < cards.size() && cards[end].wanted) ++end;
      Run& run = runs.emplace_back(Run{
          i, ReadVCardBook(bytes.substr(cards[i].begin, cards[end - 1].end - cards[i].begin),
                           /*give_uids=*/false)});
      // Each card a record and nothing else, as the whole block reads.
      as_whole = run.read.damage.empty() && run.read.records.size() == end - i &&
                 run.read.extras.size() == end - i;
      cards_read_ += run.read.records.size();
      i = end;
    }
    if (as_whole) {
      if (backwards) std::reverse(runs.begin(), runs.end());
      for (const Run& run : runs) {
        run_list_ = &run.read.extras;
        run_extras_ = nullptr;
        run_first_ = block.records_before + run.first_card;
        if (!visit(run.read.records.data(), run.read.records.size(), run_first_)) {
          return {false, cards.size()};
        }
      }
      return {true, cards.size()};
    }
  }
  RecordStore records;
  ExtrasColumn extras;
  LoadPart(bytes, block.cards_before, block.records_before, records, extras, false,
           name_damage ? &found_ : nullptr);
  cards_read_ += records.Size();
  return {VisitStore(records, extras, block.records_before, from, backwards, visit),
          records.Size()};
}

bool SievedVCardBook::Forward(std::size_t from, const RecordRunVisitor& visit) const {
  Block block;
  const auto read = [&](std::string_view bytes, std::size_t cards, bool rest) {
    block.cards = cards;
    block.rest = rest;
    const BlockRead read = ReadBlock(block, bytes, from, false, true, visit);
    block.cards_before += cards;
    block.records_before += read.records;
    records_ = block.records_before;
    return read.go_on;
  };
  bool rest_read = true;
  const bool blocks_read = ForEachCardBlock(
      file_, block_bytes_,
      [&](std::string_view bytes, std::uint64_t, std::size_t cards) {
        return read(bytes, cards, false);
      },
      [&](std::string_view rest, std::uint64_t) {
        if (!OnlyBlanks(rest)) rest_read = read(rest, 0, true);
      });
  return blocks_read && rest_read;
}

void SievedVCardBook::Backward(const RecordRunVisitor& visit) const {
  // First the blocks and their records, and what the book holds beside them.
  std::vector<Block> blocks;
  Block next;
  const auto count = [&](std::string_view bytes, std::uint64_t offset, std::size_t cards,
                         bool rest) {
    Block block = next;
    block.offset = offset;
    block.size = bytes.size();
    block.cards = cards;
    block.rest = rest;
    if (!rest && PlainCards(bytes, cards, nullptr)) {
      block.records = cards;
    } else {
      RecordStore records;
      ExtrasColumn extras;
      LoadPart(bytes, block.cards_before, block.records_before, records, extras, false, &found_);
      block.records = records.Size();
      cards_read_ += records.Size();
    }
    blocks.push_back(block);
    next.cards_before += cards;
    next.records_before += block.records;
  };
  ForEachCardBlock(
      file_, block_bytes_,
      [&](std::string_view bytes, std::uint64_t offset, std::size_t cards) {
        count(bytes, offset, cards, false);
        return true;
      },
      [&](std::string_view rest, std::uint64_t offset) {
        if (!OnlyBlanks(rest)) count(rest, offset, 0, true);
      });
  records_ = next.records_before;
  // Then the blocks from the last, each read again.
  std::string bytes;
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
    if (block->records == 0) continue;
    bytes.resize(block->size);
    bytes.resize(file_.ReadAt(block->offset, bytes.data(), block->size));
    if (!ReadBlock(*block, bytes, 0, true, false, visit).go_on) return;
  }
}

}  // namespace cimtekercs::interchange
