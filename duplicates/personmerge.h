// Merging records of one person with what a vCard book keeps beside them: the fields picked, the
// lists joined, the extras picked or joined.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "duplicates/recordmerge.h"
#include "phonebook/extras.h"

namespace cimtekercs::duplicates {

// The rule of a merge, the window's and the command line's: what can be joined is joined (the
// notes, the groups, the telephone, e-mail and web items); what a person has one of is taken from
// one record, and each differing value of the others is named (TMergedPerson::set_aside).

// The extras a person has one of, as a vCard names them: a merge takes each from one record.
inline constexpr std::size_t kPickedExtras = 5;
inline constexpr std::array<std::string_view, kPickedExtras> kPickedExtraNames = {
    "BDAY", "ORG", "TITLE", "NICKNAME", "PHOTO"};
// Their names for the user (UTF-8).
inline constexpr std::array<const char*, kPickedExtras> kPickedExtraLabels = {
    "Születésnap", "Szervezet", "Beosztás", "Becenév", "Fénykép"};
// The notes of all records are joined, each once, the first record's first, a line between.
// For each picked extra, the merged record (0-based, in the order given) it comes from.
using TExtrasChoices = std::array<std::size_t, kPickedExtras>;

// One record to merge, with its extras (none in a .cir book).
struct TMergeSource {
  TAdatlap record{};
  ExtrasPtr extras;
};

// The first record's values preferred: each field and picked extra from the first record that
// holds one (a field's whole text counts, not only its cut).
TFieldChoices PreferredFieldChoices(const std::vector<TMergeSource>& sources);
TExtrasChoices PreferredExtrasChoices(const std::vector<TMergeSource>& sources);

// The text of field `field` (a TMergedField) as the record's book holds it: its whole text
// where the extras keep one, UTF-8.
std::string MergedFieldWholeText(const TMergeSource& source, std::size_t field);

// A single value of a merged record that the merged card does not take: another record's was
// picked.
struct TSetAside {
  std::size_t source = 0;  // the merged record it belongs to (0-based, in the order given)
  std::size_t extra = 0;   // which picked extra (kPickedExtraNames)
  std::string text;        // as the user reads it (UTF-8); a photo by its size
};

struct TMergedPerson {
  TAdatlap texts{};
  // What the book keeps beside the merged record; none when it keeps no extras.
  ExtrasPtr extras;
  // Slot items with no room: only where the book keeps no extras (there they stay as extras).
  std::vector<TLeftOut> left_out;
  // The others' single values that differ from the one taken.
  std::vector<TSetAside> set_aside;
};

// "Születésnap: 1985-04-12" (UTF-8), as a set-aside value is named.
std::string DescribeSetAside(const TSetAside& value);

// Without `keeps_extras` (a .cir book) MergeRecords' result. With it, the first record's extras
// are the base (its UID, version and every property of its own stay) and:
// - each text field comes as chosen with its whole text; the name's and the address's vCard
//   properties come from the record that gives most of their fields;
// - the telephone, e-mail and web items of all records (their slots, then those beyond the slots)
//   are joined without repeats, each with its property, the first ones into the slots and the rest
//   kept beyond them;
// - the notes are joined (each text once, the first record's first, a line between);
// - each picked extra comes from the chosen record (none when it has none), and the others'
//   values of it that differ are named in set_aside; the groups are joined;
// - every other property of the others is added unless the merged card has it already; their
//   UID, REV, VERSION, PRODID, N and FN go, and so does a "not the same" mark naming one of the
//   merged cards. Property groups ("item1.") that would clash are renamed.
TMergedPerson MergePeople(const std::vector<TMergeSource>& sources, const TFieldChoices& fields,
                          const TExtrasChoices& extras, bool keeps_extras);

}  // namespace cimtekercs::duplicates
