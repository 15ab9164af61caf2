// An import's contacts that pair with records already in the book: added anyway, skipped or merged.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "duplicates/duplicatefinder.h"
#include "duplicates/personmerge.h"
#include "duplicates/recordmerge.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::duplicates {

enum class TImportDuplicates { Add, Skip, Merge };

// An item of a contact that the record it merged into had no room for.
struct TImportLeftOut {
  std::size_t record = 0;  // 0-based index of the book's record
  TLeftOut item;
};

// A single value of a contact that the record it merged into kept its own of.
struct TImportSetAside {
  std::size_t record = 0;  // 0-based index of the book's record
  TSetAside value;
};

struct TImportPlan {
  std::size_t paired = 0;           // contacts that pair with a record of the book
  std::vector<TAdatlap> to_add;     // in the order of the contacts
  std::vector<ExtrasPtr> to_add_extras;  // theirs, when the contacts came with extras
  std::vector<TMergeStep> merges;   // Merge: one step per record merged into, nobody leaving
  std::vector<TImportLeftOut> left_out;
  std::vector<TImportSetAside> set_aside;
};

// "3. adatlap: nem került át: Születésnap: 1985-04-12" (UTF-8).
std::string DescribeImportSetAside(const TImportSetAside& value);

// Add: every contact is added. Skip: those that pair are left out. Merge: each one that pairs goes
// into the first record it pairs with, whose values are preferred: the contact's fill its empty
// fields and join its lists (what has no room is named in left_out). In a book that keeps extras
// the contact's extras fill the record's empty ones and join its lists and notes too, nothing is
// left out, and the contact's single values that differ from the record's are named in
// set_aside. Contacts pair with the records the book held when the planner was made, never with
// each other.
class TImportPlanner {
 public:
  TImportPlanner(const TAdatlapLista& book, TImportDuplicates choice);
  // The places in `batch` of the contacts to add, in their order; the rest is noted for Finish.
  // `extras`, when given, are the contacts' (one for each).
  std::vector<std::size_t> Take(const std::vector<TAdatlap>& batch,
                                const std::vector<ExtrasPtr>& extras = {});
  // The merges and counts of every batch taken (to_add is left empty: Take gave those).
  TImportPlan Finish();
  // The extras of a contact Take said to add, as it joins the book: a card whose UID the book
  // or a card added before it has already gets a new one, so that a card imported twice is two
  // cards, each its own.
  ExtrasPtr Added(const ExtrasPtr& extras);

 private:
  const TAdatlapLista& book_;
  TImportDuplicates choice_;
  TBookPairIndex pairs_;
  std::map<std::size_t, TMergeSource> merged_;  // each record merged into, as it is so far
  TImportPlan plan_;
  std::set<std::string> uids_;  // taken so far: the book's, then the added cards'
  bool uids_read_ = false;
};

// The plan of one whole list of contacts.
TImportPlan PlanImport(const TAdatlapLista& book, const std::vector<TAdatlap>& incoming,
                       TImportDuplicates choice, const std::vector<ExtrasPtr>& extras = {});

// "3 névjegy már szerepelt a címtekercsben: kihagyva" (UTF-8); empty when none paired.
std::string PairedReport(const TImportPlan& plan, TImportDuplicates choice);
// "Telefonszám", "E-mail", "Web": the list a left-out item belongs to (UTF-8).
std::string ListLabel(TLeftOut::List list);

}  // namespace cimtekercs::duplicates
