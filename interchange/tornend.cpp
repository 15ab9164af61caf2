#include "interchange/tornend.h"

namespace cimtekercs::interchange {
namespace {

constexpr std::string_view kBegin = "BEGIN:VCARD";
constexpr std::string_view kEnd = "END:VCARD";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether `text` begins with `word`, letters compared without their case.
bool StartsWith(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Upper(text[i]) != word[i]) return false;
  }
  return true;
}

// Whether the line from `at` is `word` alone (blanks after it allowed), ended by a line end or the
// file's end; gives where the next line begins.
bool LineIs(std::string_view bytes, std::size_t at, std::string_view word, std::size_t* next) {
  if (!StartsWith(bytes.substr(at), word)) return false;
  std::size_t end = at + word.size();
  while (end < bytes.size() && IsBlank(bytes[end])) ++end;
  if (end < bytes.size() && !IsLineEnd(bytes[end])) return false;
  *next = end;
  return true;
}

// Where the text after the file's last END:VCARD line begins: its start (past a byte order mark)
// when no line is one.
std::size_t AfterLastCard(std::string_view bytes) {
  for (std::size_t i = bytes.size(); i-- > 0;) {
    if (Upper(bytes[i]) != 'E' || (i > 0 && !IsLineEnd(bytes[i - 1]))) continue;
    std::size_t next = 0;
    if (LineIs(bytes, i, kEnd, &next)) return next;
  }
  return bytes.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
}

}  // namespace

std::optional<std::size_t> TornCardAt(std::string_view bytes) {
  std::size_t at = AfterLastCard(bytes);
  while (at < bytes.size() && (IsBlank(bytes[at]) || IsLineEnd(bytes[at]))) ++at;
  if (at == bytes.size()) return std::nullopt;
  std::size_t next = 0;
  if (LineIs(bytes, at, kBegin, &next)) return at;
  // Cut off within the BEGIN line itself.
  const std::string_view rest = bytes.substr(at);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i >= kBegin.size() || Upper(rest[i]) != kBegin[i]) return std::nullopt;
  }
  return at;
}

std::string TornCardText(std::size_t card_number, std::size_t bytes) {
  return std::to_string(card_number) +
         ". névjegy: csonka, a file a vége (END:VCARD) előtt ér véget (" + std::to_string(bytes) +
         " bájt), kimaradt; egy félbeszakadt írás maradéka, a könyv következő mentése felülírja";
}

}  // namespace cimtekercs::interchange
