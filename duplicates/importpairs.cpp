/*
 * Decides, for contacts being imported, which are added, skipped or merged into a book record they
 * pair with. TImportPlanner::Take sorts each batch, folding every paired contact into a running
 * merge of its book record in merged_; Finish turns those running merges into merge steps; Added
 * gives a card being added a new UID when its own is already taken. PlanImport runs Take, Finish
 * and Added in that order for one list of contacts.
 */
#include "duplicates/importpairs.h"

#include "interchange/vcardtext.h"

namespace cimtekercs::duplicates {

TImportPlanner::TImportPlanner(const TAdatlapLista& book, TImportDuplicates choice)
    : book_(book), choice_(choice), pairs_(book) {}

std::vector<std::size_t> TImportPlanner::Take(const std::vector<TAdatlap>& batch,
                                              const std::vector<ExtrasPtr>& extras) {
  std::vector<std::size_t> to_add;
  const auto pairs = pairs_.Pairs(batch);
  for (std::size_t k = 0; k < batch.size(); ++k) {
    // Under Add every contact is added, yet paired ones still count in plan_.paired, so the report
    // can say how many were already there.
    if (!pairs[k] || choice_ == TImportDuplicates::Add) {
      plan_.paired += pairs[k] ? 1 : 0;
      to_add.push_back(k);
      continue;
    }
    ++plan_.paired;
    if (choice_ == TImportDuplicates::Skip) continue;
    const std::size_t into = *pairs[k];
    // The first contact merging into a record starts from the book's record; later ones, in this
    // batch or a later one, merge into the result so far, so two contacts pairing with record 7
    // end up in one step.
    auto [it, made] =
        merged_.try_emplace(into, TMergeSource{book_.Record(into), book_.SharedExtras(into)});
    const std::vector<TMergeSource> sources{
        it->second, {batch[k], k < extras.size() ? extras[k] : nullptr}};
    TMergedPerson result = MergePeople(sources, PreferredFieldChoices(sources),
                                       PreferredExtrasChoices(sources), book_.KeepsExtras());
    it->second = {result.texts, result.extras};
    // Each contact's leftovers are measured against what the record holds at that point, including
    // earlier contacts merged into it.
    for (auto& item : result.left_out) plan_.left_out.push_back({into, std::move(item)});
    for (auto& value : result.set_aside) plan_.set_aside.push_back({into, std::move(value)});
  }
  return to_add;
}

TImportPlan TImportPlanner::Finish() {
  for (const auto& [into, merged] : merged_) {
    plan_.merges.push_back({into, merged.record, {}, merged.extras, book_.KeepsExtras()});
  }
  // Emptied so a second Finish adds no step twice.
  merged_.clear();
  return std::move(plan_);
}

ExtrasPtr TImportPlanner::Added(const ExtrasPtr& extras) {
  // Books that do not keep extras, and contacts without extras, pass through unchanged.
  if (!extras || !book_.KeepsExtras()) return extras;
  // The book's UIDs are read once, when the first card with extras is added.
  if (!uids_read_) {
    for (std::size_t i = 0; i < book_.ListSize(); ++i) {
      if (const TExtras* own = book_.Extras(i)) {
        if (auto uid = own->Value("UID")) uids_.insert(std::move(*uid));
      }
    }
    uids_read_ = true;
  }
  const auto uid = extras->Value("UID");
  if (!uid) return extras;
  // insert succeeds only for an unseen UID and reserves it for later cards; e.g. a card with UID X
  // added to a book that already holds X gets a fresh UID from NewUrnUuid, and X stays with the
  // book's card.
  if (uids_.insert(*uid).second) return extras;
  TExtras renewed = *extras;
  std::string fresh = interchange::NewUrnUuid();
  uids_.insert(fresh);
  renewed.Set("UID", std::move(fresh));
  return std::make_shared<const TExtras>(std::move(renewed));
}

TImportPlan PlanImport(const TAdatlapLista& book, const std::vector<TAdatlap>& incoming,
                       TImportDuplicates choice, const std::vector<ExtrasPtr>& extras) {
  TImportPlanner planner(book, choice);
  const std::vector<std::size_t> to_add = planner.Take(incoming, extras);
  TImportPlan plan = planner.Finish();
  // Added runs in contact order, so when two added cards share a UID the earlier one keeps it.
  for (const std::size_t k : to_add) {
    plan.to_add.push_back(incoming[k]);
    // to_add_extras stays empty when no extras were given.
    if (k < extras.size()) plan.to_add_extras.push_back(planner.Added(extras[k]));
  }
  return plan;
}

std::string PairedReport(const TImportPlan& plan, TImportDuplicates choice) {
  if (plan.paired == 0) return {};
  const char* done = choice == TImportDuplicates::Skip    ? "kihagyva"
                     : choice == TImportDuplicates::Merge ? "összevonva"
                                                          : "felvéve";
  return std::to_string(plan.paired) + " névjegy már szerepelt a címtekercsben: " + done;
}

std::string ListLabel(TLeftOut::List list) {
  switch (list) {
    case TLeftOut::List::Tel: return "Telefonszám";
    case TLeftOut::List::Email: return "E-mail";
    case TLeftOut::List::Web: return "Web";
  }
  // Reached only for a value outside the three named lists.
  return {};
}

}  // namespace cimtekercs::duplicates

namespace cimtekercs::duplicates {

std::string DescribeImportSetAside(const TImportSetAside& value) {
  return std::to_string(value.record + 1) +
         ". adatlap: nem került át: " + DescribeSetAside(value.value);
}

}  // namespace cimtekercs::duplicates
