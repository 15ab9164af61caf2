/*
 * Takes a vCard book's bytes apart into cards and the text around them, puts them back unchanged,
 * and edits one card at the line level: reading its own UID, adding a line before END:VCARD,
 * dropping a property. Every scan goes line by line through ForEachLine, keeping each line's own
 * ending, and counts BEGIN:VCARD and END:VCARD lines (compared through Bare), so that only depth 1
 * holds the card's own properties. Lines beginning with a space or tab are folded continuations of
 * the property line before them.
 */
#include "sync/cardsplit.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace cimtekercs::sync {

namespace {

// A line without its line end, upper-cased and trimmed of spaces at its end.
std::string Bare(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                           line.back() == '\t')) {
    line.remove_suffix(1);
  }
  std::string bare(line);
  for (char& c : bare) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return bare;
}

// Calls `each(line)` for every line of `text` with its line end.
template <class F>
void ForEachLine(std::string_view text, F&& each) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // A last line without a newline still gets its call, ending at the text's end; empty text
    // gives no call at all.
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    each(text.substr(at, next - at));
    at = next;
  }
}

// The name of the property a line begins, upper case, without its group and parameters.
std::string PropertyName(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string name = Bare(line.substr(0, colon));
  // Parameters are cut first, then the group before the last dot: "item1.TEL;TYPE=cell:+1" gives
  // TEL. A line without a colon gives an empty name, which matches no property.
  name = name.substr(0, name.find(';'));
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

TSplitBook SplitBook(std::string_view bytes) {
  TSplitBook book;
  std::string gap;
  std::string card;
  int depth = 0;
  ForEachLine(bytes, [&](std::string_view line) {
    const std::string bare = Bare(line);
    // Outside any card each line waits in gap until the next BEGIN:VCARD decides whether it is the
    // head or the between text of the card just ended.
    if (depth == 0) {
      if (bare == "BEGIN:VCARD") {
        if (book.cards.empty()) {
          book.head = std::move(gap);
        } else {
          book.between.back() = std::move(gap);
        }
        gap.clear();
        card.assign(line);
        depth = 1;
      } else {
        gap.append(line);
      }
      return;
    }
    card.append(line);
    // A nested BEGIN:VCARD raises depth, so its END:VCARD does not end the outer card; only the
    // END that brings depth back to 0 does.
    if (bare == "BEGIN:VCARD") ++depth;
    if (bare == "END:VCARD" && --depth == 0) {
      book.cards.push_back(std::move(card));
      // An empty between slot is pushed with each card, keeping between as long as cards; the next
      // gap fills it.
      book.between.emplace_back();
      card.clear();
    }
  });
  // A card without its end is kept as it is, after the others.
  if (depth > 0) gap = card + gap;
  // With no card at all everything is head, an unfinished card included, so JoinBook gives the
  // same bytes back.
  if (book.cards.empty()) {
    book.head = std::move(gap);
  } else {
    book.tail = std::move(gap);
  }
  return book;
}

std::string JoinBook(const TSplitBook& book) {
  std::string out = book.head;
  for (std::size_t i = 0; i < book.cards.size(); ++i) {
    out += book.cards[i];
    // The last card's slot is skipped because the text after the last card is the tail.
    if (i + 1 < book.cards.size() && i < book.between.size()) out += book.between[i];
  }
  return out + book.tail;
}

std::string CardUid(std::string_view card) {
  // Property lines of the card itself, unfolded: a nested card's UID is not its own.
  std::string uid;
  int depth = 0;
  bool in_uid = false;
  bool found = false;
  ForEachLine(card, [&](std::string_view line) {
    // Once the UID has been read, only its folded continuations still matter; they are added
    // without their leading blank and line end.
    if (found && !in_uid) return;
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      if (in_uid) {
        std::string_view rest = line.substr(1);
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
        uid.append(rest);
      }
      return;
    }
    in_uid = false;
    const std::string bare = Bare(line);
    if (bare == "BEGIN:VCARD") ++depth;
    if (bare == "END:VCARD") --depth;
    // Only the first UID at depth 1 counts; one inside a nested card sits at depth 2.
    if (depth != 1 || found) return;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || PropertyName(line) != "UID") return;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
    uid.assign(value);
    found = true;
    in_uid = true;
  });
  while (!uid.empty() && (uid.back() == ' ' || uid.back() == '\t')) uid.pop_back();
  return uid;
}

std::string WithLine(std::string_view card, const std::string& line) {
  // The last line is END:VCARD; its line end (or CRLF, where it has none) ends the new line too.
  std::size_t last = card.size();
  while (last > 0 && (card[last - 1] == '\n' || card[last - 1] == '\r')) --last;
  // For "...FN:A\r\nEND:VCARD\r\n", last stops before the final \r\n and line_start is the newline
  // ending FN:A, so end_at is where END:VCARD begins and the new line goes in just before it.
  const std::size_t line_start = card.rfind('\n', last == 0 ? 0 : last - 1);
  const std::size_t end_at = line_start == std::string_view::npos ? 0 : line_start + 1;
  std::string ending(card.substr(last));
  if (ending.empty()) ending = "\r\n";
  std::string out(card.substr(0, end_at));
  out += line + ending;
  out.append(card.substr(end_at));
  // A card with no line end after END:VCARD gets \r\n there as well, so the result always ends in
  // a line end.
  if (card.substr(last).empty()) out += ending;
  return out;
}

std::string WithoutProperty(std::string_view card, const std::string& name) {
  std::string out;
  int depth = 0;
  bool dropping = false;
  ForEachLine(card, [&](std::string_view line) {
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      if (!dropping) out.append(line);
      return;
    }
    const std::string bare = Bare(line);
    if (bare == "BEGIN:VCARD") ++depth;
    // The decision is made on the property line and carries over to its continuations; depth is
    // raised before the test so a nested card's properties, at depth 2, stay.
    dropping = depth == 1 && PropertyName(line) == name;
    if (bare == "END:VCARD") --depth;
    if (!dropping) out.append(line);
  });
  return out;
}

std::string MadeUid(std::string_view card, unsigned salt) {
  // Two FNV-1a hashes, shaped as a UUID.
  std::uint64_t a = 14695981039346656037ull ^ salt;
  std::uint64_t b = 1099511628211ull * (salt + 7);
  for (const char c : card) {
    a = (a ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    b = (b ^ static_cast<unsigned char>(c)) * 6700417ull + 0x9E3779B97F4A7C15ull;
  }
  char text[40];
  // The third group always begins with 5 and the fourth with 8, 9, a or b, from the bits ORed in;
  // the rest comes from the hashes, so one card and salt always give one UID.
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF),
                static_cast<unsigned>(0x5000 | (a & 0x0FFF)),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace cimtekercs::sync
