#include "interchange/vcardstream.h"

#include <charconv>
#include <string_view>

#include "interchange/vcardbook.h"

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

}  // namespace

StreamedBook StreamVCardBook(const RecordFile& file, const CardBlockVisitor& visit, bool give_uids,
                             std::size_t block_bytes) {
  StreamedBook found;
  std::string bytes;
  TCardEnds ends;
  std::uint64_t read_at = 0;
  std::size_t cards_before = 0;  // as the reader counts them: every card begun at the top
  std::size_t records_before = 0;
  bool stopped = false;
  // Loads `block` (the front of `bytes`) and hands it on; false when the visit stopped.
  const auto take = [&](std::string_view block, std::size_t cards_in_block) {
    RecordStore records;
    ExtrasColumn extras;
    VCardBookRead read = LoadVCardBook(block, records, extras, give_uids);
    for (auto& line : read.damage)
      found.damage.push_back(Renumbered(std::move(line), cards_before));
    if (!read.torn_end.empty()) found.torn_end = Renumbered(read.torn_end, records_before);
    const bool go_on = records.Size() == 0 || visit(records, extras, records_before);
    cards_before += cards_in_block;
    records_before += records.Size();
    return go_on;
  };
  for (bool at_end = false; !at_end && !stopped;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + block_bytes);
    bytes.resize(had + file.ReadAt(read_at, bytes.data() + had, block_bytes));
    read_at += bytes.size() - had;
    at_end = bytes.size() == had;
    ends.Scan(bytes, at_end);
    if (at_end || ends.BlockEnd() == 0 || bytes.size() < block_bytes) continue;
    stopped = !take(std::string_view(bytes).substr(0, ends.BlockEnd()), ends.CardsInBlock());
    bytes.erase(0, ends.BlockEnd());
    ends.Took();
  }
  // The rest: the last cards, a torn end, damage, or nothing.
  if (!stopped && !OnlyBlanks(bytes)) take(bytes, 0);
  return found;
}

}  // namespace cimtekercs::interchange
