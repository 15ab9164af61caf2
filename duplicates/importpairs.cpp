#include "duplicates/importpairs.h"

namespace cimtekercs::duplicates {

TImportPlanner::TImportPlanner(const TAdatlapLista& book, TImportDuplicates choice)
    : book_(book), choice_(choice), pairs_(book) {}

std::vector<std::size_t> TImportPlanner::Take(const std::vector<TAdatlap>& batch) {
  std::vector<std::size_t> to_add;
  const auto pairs = pairs_.Pairs(batch);
  for (std::size_t k = 0; k < batch.size(); ++k) {
    if (!pairs[k] || choice_ == TImportDuplicates::Add) {
      plan_.paired += pairs[k] ? 1 : 0;
      to_add.push_back(k);
      continue;
    }
    ++plan_.paired;
    if (choice_ == TImportDuplicates::Skip) continue;
    const std::size_t into = *pairs[k];
    auto [it, made] = merged_.try_emplace(into, book_.Record(into));
    const std::vector<TAdatlap> records{it->second, batch[k]};
    TMergedRecord result = MergeRecords(records, PreferredChoices(records));
    it->second = result.texts;
    for (auto& item : result.left_out) plan_.left_out.push_back({into, std::move(item)});
  }
  return to_add;
}

TImportPlan TImportPlanner::Finish() {
  for (const auto& [into, texts] : merged_) plan_.merges.push_back({into, texts, {}});
  merged_.clear();
  return std::move(plan_);
}

TImportPlan PlanImport(const TAdatlapLista& book, const std::vector<TAdatlap>& incoming,
                       TImportDuplicates choice) {
  TImportPlanner planner(book, choice);
  const std::vector<std::size_t> to_add = planner.Take(incoming);
  TImportPlan plan = planner.Finish();
  for (const std::size_t k : to_add) plan.to_add.push_back(incoming[k]);
  plan.added = to_add;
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
  return {};
}

}  // namespace cimtekercs::duplicates
