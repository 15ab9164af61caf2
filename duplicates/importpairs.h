// An import's contacts that pair with records already in the book: added anyway, skipped or merged.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "duplicates/duplicatefinder.h"
#include "duplicates/recordmerge.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::duplicates {

enum class TImportDuplicates { Add, Skip, Merge };

// An item of a contact that the record it merged into had no room for.
struct TImportLeftOut {
  std::size_t record = 0;  // 0-based index of the book's record
  TLeftOut item;
};

struct TImportPlan {
  std::size_t paired = 0;           // contacts that pair with a record of the book
  std::vector<TAdatlap> to_add;     // in the order of the contacts
  std::vector<std::size_t> added;   // PlanImport: the place of each of them among the contacts
  std::vector<TMergeStep> merges;   // Merge: one step per record merged into, nobody leaving
  std::vector<TImportLeftOut> left_out;
};

// Add: every contact is added. Skip: those that pair are left out. Merge: each one that pairs goes
// into the first record it pairs with, whose values are preferred: the contact's fill its empty
// fields and join its lists (what has no room is named in left_out). Contacts pair with the records
// the book held when the planner was made, never with each other.
class TImportPlanner {
 public:
  TImportPlanner(const TAdatlapLista& book, TImportDuplicates choice);
  // The places in `batch` of the contacts to add, in their order; the rest is noted for Finish.
  std::vector<std::size_t> Take(const std::vector<TAdatlap>& batch);
  // The merges and counts of every batch taken (to_add is left empty: Take gave those).
  TImportPlan Finish();

 private:
  const TAdatlapLista& book_;
  TImportDuplicates choice_;
  TBookPairIndex pairs_;
  std::map<std::size_t, TAdatlap> merged_;  // each record merged into, with what it holds so far
  TImportPlan plan_;
};

// The plan of one whole list of contacts.
TImportPlan PlanImport(const TAdatlapLista& book, const std::vector<TAdatlap>& incoming,
                       TImportDuplicates choice);

// "3 névjegy már szerepelt a címtekercsben: kihagyva" (UTF-8); empty when none paired.
std::string PairedReport(const TImportPlan& plan, TImportDuplicates choice);
// "Telefonszám", "E-mail", "Web": the list a left-out item belongs to (UTF-8).
std::string ListLabel(TLeftOut::List list);

}  // namespace cimtekercs::duplicates
