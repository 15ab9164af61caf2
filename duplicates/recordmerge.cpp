/*
 * Merges records of one person and applies or undoes such a merge in a book. MergeRecords takes
 * each text field from the record chosen for it through WithField, then JoinLists joins the
 * telephone, e-mail and web slots of all records, dropping repeats by a normalized key and sending
 * overflow to left_out. ApplyMerge checks every index before it changes anything, then replaces
 * each place's texts and extras and deletes the leaving records. It returns a TMergeUndo that
 * RevertMerge replays in reverse, and MergedPlace turns the first step's old index into its index
 * after the deletions.
 */
#include "duplicates/recordmerge.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "duplicates/duplicatekeys.h"
#include "search/phonedigits.h"
#include "search/textfold.h"

namespace cimtekercs::duplicates {
namespace {

// Maps a TMergedField index to its member, for const and mutable records alike; any index of
// kMergedFields or more throws std::out_of_range.
template <class R, class F>
void WithField(R& record, std::size_t field, F&& f) {
  switch (field) {
    case kVnev: f(record.vnev); break;
    case kKnev: f(record.knev); break;
    case kEnev: f(record.enev); break;
    case kOrszag: f(record.orszag); break;
    case kVaros: f(record.varos); break;
    case kIrsz: f(record.irsz); break;
    case kUtca: f(record.utca); break;
    case kHazsz: f(record.hazsz); break;
    default: throw std::out_of_range("no such field");
  }
}

// What makes two items of a list the same item.
std::string PhoneSame(std::string_view item) {
  // When NationalNumber yields nothing, the raw item text is the key, so such items repeat only
  // when byte-equal.
  std::string number = NationalNumber(item);
  return number.empty() ? std::string(item) : number;
}
std::string AddressSame(std::string_view item) {
  return std::string(EmailKey(item).View());
}

// The seen set spans all records, so a repeat within one record drops too; the first occurrence
// wins, in record order and then slot order.
template <std::size_t N, std::size_t Slots>
void JoinLists(const std::vector<TAdatlap>& records,
               std::array<ShortString<N>, Slots> TAdatlap::*list, TLeftOut::List kind,
               std::string (*same)(std::string_view), TMergedRecord& merged) {
  std::set<std::string> seen;
  std::vector<std::string> items;
  for (const TAdatlap& record : records) {
    for (const auto& slot : record.*list) {
      if (slot.Empty()) continue;
      // The key is recorded before the room check, so an item already sent to left_out is not
      // listed there again when it recurs.
      if (!seen.insert(same(slot.View())).second) continue;
      if (items.size() < Slots) {
        items.emplace_back(slot.View());
      } else {
        merged.left_out.push_back({kind, std::string(slot.View())});
      }
    }
  }
  StoreSlotList(merged.texts.*list, items);
}

}  // namespace

std::string_view MergedFieldText(const TAdatlap& record, std::size_t field) {
  std::string_view text;
  WithField(record, field, [&](const auto& f) { text = f.View(); });
  return text;
}

// A field that no record holds keeps choice 0 from the zeroed array. Example: with kKnev empty in
// record 0 and "Anna" in record 1, choices[kKnev] is 1.
TFieldChoices PreferredChoices(const std::vector<TAdatlap>& records) {
  TFieldChoices choices{};
  for (std::size_t field = 0; field < kMergedFields; ++field) {
    for (std::size_t r = 0; r < records.size(); ++r) {
      if (!MergedFieldText(records[r], field).empty()) {
        choices[field] = r;
        break;
      }
    }
  }
  return choices;
}

TMergedRecord MergeRecords(const std::vector<TAdatlap>& records, const TFieldChoices& choices) {
  TMergedRecord merged;
  // Starting from Zeroed leaves every byte the loop and JoinLists don't write at zero; with no
  // records this is the whole result.
  merged.texts = TAdatlap::Zeroed();
  if (records.empty()) return merged;
  for (std::size_t field = 0; field < kMergedFields; ++field) {
    // A choice beyond the records falls back to record 0 rather than throwing.
    const std::size_t from = choices[field] < records.size() ? choices[field] : 0;
    const std::string_view text = MergedFieldText(records[from], field);
    WithField(merged.texts, field, [&](auto& f) { f.Store(text); });
  }
  JoinLists(records, &TAdatlap::tel, TLeftOut::List::Tel, PhoneSame, merged);
  JoinLists(records, &TAdatlap::email, TLeftOut::List::Email, AddressSame, merged);
  JoinLists(records, &TAdatlap::web, TLeftOut::List::Web, AddressSame, merged);
  return merged;
}

TMergeUndo ApplyMerge(TAdatlapLista& book, const std::vector<TMergeStep>& steps) {
  // The record still being entered is excluded, so no step may name it.
  const std::size_t committed = book.ListSize() - (book.BegunRecordAwaits() ? 1 : 0);
  std::set<std::size_t> named;
  std::vector<std::size_t> leaving;
  for (const TMergeStep& step : steps) {
    for (std::size_t i : step.leaving) leaving.push_back(i);
    std::vector<std::size_t> all = step.leaving;
    all.push_back(step.place);
    for (std::size_t i : all) {
      // The named set spans all steps, so an index in two steps, or as both place and leaving,
      // throws; nothing has changed yet at this point.
      if (i >= committed || !named.insert(i).second) {
        throw std::invalid_argument("merge: record " + std::to_string(i + 1) +
                                    " is not there or named twice");
      }
    }
  }
  TMergeUndo undo;
  undo.steps = steps;
  for (const TMergeStep& step : steps) {
    // The texts first: the extras are made for them.
    undo.old_extras.push_back(book.SharedExtras(step.place));
    undo.old_texts.push_back(book.ReplaceTexts(step.place, step.texts));
    if (step.sets_extras) book.ReplaceExtras(step.place, step.extras);
  }
  // From the last one down, so every index still means the record it meant before.
  std::sort(leaving.rbegin(), leaving.rend());
  for (std::size_t i : leaving) undo.removed.push_back(book.DeleteRecord(i));
  // The jump takes a 1-based number, hence the +1 on the 0-based merged place.
  book.UgrasAdottSzamura(static_cast<std::int32_t>(MergedPlace(undo) + 1));
  return undo;
}

void RevertMerge(TAdatlapLista& book, const TMergeUndo& undo) {
  // Reinserting in reverse of removal means ascending index order, so each record returns to its
  // old number with the lower ones already back.
  for (auto it = undo.removed.rbegin(); it != undo.removed.rend(); ++it) book.InsertRecord(*it);
  // Texts are restored only after the reinsertions, when each place index again means the record
  // it meant before the merge.
  for (std::size_t k = undo.steps.size(); k-- > 0;) {
    book.ReplaceTexts(undo.steps[k].place, undo.old_texts[k]);
    if (undo.steps[k].sets_extras) book.ReplaceExtras(undo.steps[k].place, undo.old_extras[k]);
  }
  if (!undo.steps.empty()) {
    book.UgrasAdottSzamura(static_cast<std::int32_t>(undo.steps.front().place + 1));
  }
}

std::size_t MergedPlace(const TMergeUndo& undo) {
  if (undo.steps.empty()) return 0;
  const std::size_t place = undo.steps.front().place;
  // Example: place 5 with removed indices 2 and 7 gives one below, so the merged record now stands
  // at 4.
  const auto below = std::count_if(undo.removed.begin(), undo.removed.end(),
                                   [&](const auto& removed) { return removed.index < place; });
  return place - static_cast<std::size_t>(below);
}

}  // namespace cimtekercs::duplicates
