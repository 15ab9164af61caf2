/*
 * Gives search the two things a record keeps beside its image: the note, flattened to one line of
 * record bytes and matched where words begin, and the groups, matched as whole labels or gathered
 * for a book. FoldedAtWordStart does the word-start matching for both note modes of TNoteMatcher.
 * A matcher keeps a pointer to its fold table, which must outlive it, while it holds its own
 * copies of the words and the text. InGroup simply asks MatchedGroup.
 */
#include "search/extrasmatch.h"

#include <algorithm>
#include <map>

#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"
#include "search/matching.h"

namespace cimtekercs {
namespace {

// Counting bytes from 0x80 up as letters keeps accented record bytes from splitting a word.
bool IsWordByte(unsigned char c) {
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string NoteLineOf(const TExtras* extras) {
  if (extras == nullptr) return {};
  std::string line = ansitext::FromUtf8(PropertyText(extras, "NOTE"));
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return line;
}

bool FoldedAtWordStart(const TFoldTable& table, std::string_view text, std::string_view folded,
                       bool whole_words) {
  // An empty `folded` would match at every position, so it is refused.
  if (folded.empty() || folded.size() > text.size()) return false;
  for (std::size_t at = 0; at + folded.size() <= text.size(); ++at) {
    // A position inside a word is skipped: searching "ka" in "akar" never tries position 1,
    // because the 'a' before it is a word byte.
    if (at > 0 && IsWordByte(static_cast<unsigned char>(text[at - 1]))) continue;
    if (!FoldedStartsWith(table, text.substr(at), folded)) continue;
    const std::size_t end = at + folded.size();
    // With whole_words, "Kis" at the start of "Kiss" fails because 's' follows, and the loop goes
    // on to later word starts.
    if (!whole_words || end == text.size() || !IsWordByte(static_cast<unsigned char>(text[end]))) {
      return true;
    }
  }
  return false;
}

TNoteMatcher::TNoteMatcher(const TKeresoszavak& words, std::string_view normalised_text,
                           const TFoldTable& table, bool whole_field)
    : table_(&table), words_(words), text_(normalised_text), whole_field_(whole_field) {}

bool TNoteMatcher::Matches(std::string_view note) const {
  if (note.empty()) return false;
  if (whole_field_) return FoldedAtWordStart(*table_, note, text_, true);
  for (std::size_t i = 0; i < words_.Count(); ++i) {
    if (FoldedAtWordStart(*table_, note, words_.Word(i), false)) return true;
  }
  return false;
}

bool InGroup(const TFoldTable& table, const TExtras* extras, std::string_view folded_entry) {
  return MatchedGroup(table, extras, folded_entry).has_value();
}

std::optional<std::string> MatchedGroup(const TFoldTable& table, const TExtras* extras,
                                        std::string_view folded_entry) {
  if (extras == nullptr || folded_entry.empty()) return std::nullopt;
  for (const std::string& group : GroupsOf(extras)) {
    std::string bytes = ansitext::FromUtf8(group);
    // The equal size together with the prefix test means the whole label must match.
    if (bytes.size() == folded_entry.size() && FoldedStartsWith(table, bytes, folded_entry)) {
      return bytes;
    }
  }
  return std::nullopt;
}

std::vector<std::string> BookGroups(const RecordSource& records) {
  const ExtrasColumn* column = records.Extras();
  std::map<std::string, std::string> by_folded;
  if (column == nullptr || !column->Any()) return {};
  const TFoldTable& table = NormaliseTable(true, false);
  for (std::size_t i = 0; i < records.Size(); ++i) {
    for (std::string& group : GroupsOf(column->Get(i))) {
      // try_emplace keeps the first spelling met for a folded key, and it does not move `group`
      // when that key is already there.
      by_folded.try_emplace(NormaliseText(ansitext::FromUtf8(group), table), std::move(group));
    }
  }
  std::vector<std::string> groups;
  // The map's order yields the groups sorted by their folded bytes.
  for (auto& [folded, group] : by_folded) groups.push_back(std::move(group));
  return groups;
}

}  // namespace cimtekercs
