// Merging records of one person: a value per field, the slot lists joined, the others gone.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::duplicates {

// The text fields a merge picks one value for, in record order.
inline constexpr std::size_t kMergedFields = 8;
enum TMergedField : std::size_t { kVnev, kKnev, kEnev, kOrszag, kVaros, kIrsz, kUtca, kHazsz };

// For each text field, which of the merged records (0-based, in the order given) gives its value.
using TFieldChoices = std::array<std::size_t, kMergedFields>;
// The first record's values preferred: each field from the first record that holds a text in it.
TFieldChoices PreferredChoices(const std::vector<TAdatlap>& records);
// The field's stored text.
std::string_view MergedFieldText(const TAdatlap& record, std::size_t field);

// A slot item the merged record has no room for.
struct TLeftOut {
  enum class List { Tel, Email, Web } list = List::Tel;
  std::string value;  // stored bytes
};

struct TMergedRecord {
  TAdatlap texts{};
  std::vector<TLeftOut> left_out;
};

// The text fields as chosen; the telephone, e-mail and web lists of all records joined in the order
// given, each item once (telephones compared by their digits, addresses without case), up to the
// slot counts: the rest is named in left_out. Slots after an empty one count too.
TMergedRecord MergeRecords(const std::vector<TAdatlap>& records, const TFieldChoices& choices);

// One merge in a book: record `place` takes `texts`, the records `leaving` go (all 0-based indices of
// the book as it is before the merge; none of them the record being entered). In a book that keeps
// extras, `place` takes `extras` too when `sets_extras`.
struct TMergeStep {
  std::size_t place = 0;
  TAdatlap texts{};
  std::vector<std::size_t> leaving;
  ExtrasPtr extras = nullptr;
  bool sets_extras = false;
};

// Everything a merge needs to be undone.
struct TMergeUndo {
  std::vector<TMergeStep> steps;
  std::vector<TAdatlap> old_texts;  // per step
  std::vector<ExtrasPtr> old_extras;  // per step
  std::vector<TAdatlapLista::TRemovedRecord> removed;  // in the order they were removed
};

// Applies the steps (std::invalid_argument, nothing changed, when an index is out of the committed
// records or named twice) as one change; every leaving record of every step goes. Returns what
// undoes it.
TMergeUndo ApplyMerge(TAdatlapLista& book, const std::vector<TMergeStep>& steps);
// Gives back the book as it was before ApplyMerge: the records back at their numbers, the places'
// texts and extras as they were.
void RevertMerge(TAdatlapLista& book, const TMergeUndo& undo);
// Where the first step's merged record stands after the merge.
std::size_t MergedPlace(const TMergeUndo& undo);

}  // namespace cimtekercs::duplicates
