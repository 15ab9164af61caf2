#include "interchange/vcardappend.h"

#include <algorithm>
#include <string_view>

#include "interchange/tornend.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardwrapper.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::interchange {
namespace {

// The end of a book is looked at in growing windows up to this many bytes; without an END:VCARD
// line there, the whole file is read.
constexpr std::size_t kWidestLook = 4u << 20;

bool StartsNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c =
        text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSpace(char c) {
  return IsBlank(c) || c == '\r' || c == '\n';
}

// Where the text after the last END:VCARD line of `tail` begins (past its line end), or none when
// no line of it is one (`at_file_start`: the tail's first byte begins a line). `*has_line_end`
// tells whether that END line is ended.
std::optional<std::size_t> AfterLastEnd(std::string_view tail, bool at_file_start,
                                        bool* has_line_end) {
  for (std::size_t i = tail.size(); i-- > 0;) {
    const bool line_start = i == 0 ? at_file_start : tail[i - 1] == '\n' || tail[i - 1] == '\r';
    if (!line_start || !StartsNoCase(tail.substr(i), "END:VCARD")) continue;
    std::size_t end = i + 9;
    while (end < tail.size() && IsBlank(tail[end])) ++end;
    if (end < tail.size() && tail[end] != '\r' && tail[end] != '\n') continue;
    *has_line_end = end < tail.size();
    if (end < tail.size() && tail[end] == '\r') ++end;
    if (end < tail.size() && tail[end] == '\n') ++end;
    return end;
  }
  return std::nullopt;
}

// What `rest`, the text after the last card (or the whole file), holds; `rest_at` is its place.
TBookTail Judge(std::string_view rest, std::uint64_t rest_at, bool needs_line_end,
                std::uint64_t size) {
  if (std::all_of(rest.begin(), rest.end(), IsSpace)) {
    // An END line without its line end gets one; blank lines after it go.
    return {TBookTail::kWhole, needs_line_end || rest_at > 0 ? rest_at : size, needs_line_end};
  }
  if (const auto torn = TornCardAt(rest)) return {TBookTail::kTornCard, rest_at + *torn, false};
  return {TBookTail::kDamaged, size, false};
}

// The number the book's readers give the torn card at `torn_at`: one after the cards before it.
std::size_t CardNumberAt(const RecordFile& file, std::uint64_t torn_at) {
  std::size_t cards = 0;
  std::string block;
  char before = '\n';
  for (std::uint64_t at = 0; at < torn_at;) {
    // Blocks overlap by a line start's word, so that no BEGIN line is split between two.
    block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(1u << 20, torn_at - at)));
    block.resize(file.ReadAt(at, block.data(), block.size()));
    if (block.empty()) break;
    const std::size_t whole = block.size() == torn_at - at ? block.size() : block.size() - 11;
    for (std::size_t i = 0; i < whole; ++i) {
      const char previous = i == 0 ? before : block[i - 1];
      if ((previous == '\n' || previous == '\r') &&
          StartsNoCase(std::string_view(block).substr(i), "BEGIN:VCARD")) {
        ++cards;
      }
    }
    before = block[whole - 1];
    at += whole;
  }
  return cards + 1;
}

// In a wrapped book, where the wrapper's END line begins, when the tail's last line that is not
// blank is one: the new card goes there.
std::optional<std::size_t> WrapperEndAt(std::string_view tail) {
  std::size_t end = tail.size();
  while (end > 0 && IsSpace(tail[end - 1])) --end;
  const std::size_t start = tail.find_last_of("\r\n", end == 0 ? 0 : end - 1);
  const std::size_t line = start == std::string_view::npos ? 0 : start + 1;
  std::string_view last = tail.substr(line, end - line);
  while (!last.empty() && IsBlank(last.back())) last.remove_suffix(1);
  if (last.size() != 16 || !StartsNoCase(last, "END:VADDRESSBOOK")) return std::nullopt;
  return line;
}

// The tail of the cards, as InspectBookTail gives it; in a `wrapped` book before the wrapper's end.
TBookTail InspectCards(const RecordFile& file, bool wrapped) {
  std::uint64_t size = file.Size();
  std::string tail;
  for (std::size_t window = 64u << 10;; window *= 4) {
    const bool whole_file = size <= window || window >= kWidestLook;
    const std::uint64_t from = whole_file ? 0 : size - window;
    tail.resize(static_cast<std::size_t>(size - from));
    tail.resize(file.ReadAt(from, tail.data(), tail.size()));
    if (const auto end = wrapped ? WrapperEndAt(tail) : std::nullopt) {
      // The wrapper's end is no part of the cards' tail: the new card goes where it stood.
      tail.resize(*end);
      size = from + *end;
    }
    bool has_line_end = true;
    if (const auto after = AfterLastEnd(tail, from == 0, &has_line_end)) {
      return Judge(std::string_view(tail).substr(*after), from + *after, !has_line_end, size);
    }
    // No whole card: the file holds nothing, one torn card or damage; in a wrapped book, after
    // the wrapper's BEGIN line.
    if (whole_file) {
      const std::size_t line_end = wrapped ? tail.find('\n') : std::string::npos;
      if (line_end == std::string::npos) return Judge(tail, 0, false, size);
      return Judge(std::string_view(tail).substr(line_end + 1), line_end + 1, false, size);
    }
  }
}

}  // namespace

TBookTail InspectBookTail(const RecordFile& file) {
  char head[512];
  const bool wrapped = BeginsWithWrapper(std::string_view(head, file.ReadAt(0, head, sizeof head)));
  TBookTail tail = InspectCards(file, wrapped);
  tail.wrapped = wrapped;
  return tail;
}

std::vector<std::string> AppendCardToBook(RecordFile& file, const TAdatlap& record,
                                          ExtrasPtr extras) {
  const TBookTail tail = InspectBookTail(file);
  if (tail.kind == TBookTail::kDamaged) throw TIOError(kReadBeyondEnd);
  std::vector<std::string> left_out;
  if (tail.kind == TBookTail::kTornCard) {
    left_out.push_back(TornCardText(CardNumberAt(file, tail.append_at),
                                    static_cast<std::size_t>(file.Size() - tail.append_at)));
  }
  TVCardStorage storage;
  const ExtrasPtr stamped = storage.Stamped(record, std::move(extras), /*changed=*/true);
  std::string card = tail.needs_line_end ? "\r\n" : "";
  AppendBookCard(card, record, stamped.get());
  if (tail.wrapped) card += kWrapperEnd;  // the wrapper ends after its last card
  try {
    file.WriteAt(tail.append_at, card.data(), card.size());
    file.Truncate(tail.append_at + card.size());  // a torn card behind it goes
    file.Sync();
  } catch (...) {
    try {
      file.Truncate(tail.append_at);
    } catch (...) {
      // The write error is the one worth reporting.
    }
    throw;
  }
  return left_out;
}

}  // namespace cimtekercs::interchange
