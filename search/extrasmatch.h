// How a search compares what a record keeps beside its image: its note (free text, searched word
// by word) and its groups (labels, each equal or not).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phonebook/extras.h"
#include "phonebook/recordsource.h"
#include "search/keresoszavak.h"
#include "search/textfold.h"

namespace cimtekercs {

// The label of a note hit, and its entry's letter in a detailed run's letters.
inline constexpr const char* kNoteLabel = "Megjegyzés";
inline constexpr char kNoteLetter = 'M';
inline constexpr char kGroupLetter = 'C';

// The note in record bytes as one line: its line breaks become blanks. Empty without one.
std::string NoteLineOf(const TExtras* extras);

// Whether `folded` (already normalised by `table`, not empty) stands in `text` where a word of it
// begins; with `whole_words` it must also end where a word ends. Words are runs of letters and
// digits: any byte from 0x80 up counts as a letter.
bool FoldedAtWordStart(const TFoldTable& table, std::string_view text, std::string_view folded,
                       bool whole_words);

// The quick search of a note: in word mode a non-empty search word begins some word of the note;
// in whole mode the whole normalised search text stands there as whole words.
class TNoteMatcher {
 public:
  TNoteMatcher(const TKeresoszavak& words, std::string_view normalised_text,
               const TFoldTable& table, bool whole_field);
  bool Matches(std::string_view note) const;

 private:
  const TFoldTable* table_;
  TKeresoszavak words_;
  std::string text_;
  bool whole_field_;
};

// Whether one of the person's groups equals `folded_entry` once folded by `table` (the search's
// accent and case options): a group is a label, so "Klub" never finds "Klubtagok".
bool InGroup(const TFoldTable& table, const TExtras* extras, std::string_view folded_entry);
// That group as the person's card spells it (record bytes), the first one that equals; none when
// the person is in no such group.
std::optional<std::string> MatchedGroup(const TFoldTable& table, const TExtras* extras,
                                        std::string_view folded_entry);

// Every group that a person of the book is in, each once however its accents and case are
// written (the first spelling met), ordered by the folded bytes: what a group entry offers.
std::vector<std::string> BookGroups(const RecordSource& records);

}  // namespace cimtekercs
