#include "duplicates/importpairs.h"

#include <map>

#include "duplicates/duplicatefinder.h"

namespace cimtekercs::duplicates {

TImportPlan PlanImport(const TAdatlapLista& book, const std::vector<TAdatlap>& incoming,
                       TImportDuplicates choice) {
  TImportPlan plan;
  const auto pairs = PairsInBook(book, incoming);
  // Each record merged into, with what it holds so far.
  std::map<std::size_t, TAdatlap> merged;
  for (std::size_t k = 0; k < incoming.size(); ++k) {
    if (!pairs[k] || choice == TImportDuplicates::Add) {
      plan.paired += pairs[k] ? 1 : 0;
      plan.to_add.push_back(incoming[k]);
      continue;
    }
    ++plan.paired;
    if (choice == TImportDuplicates::Skip) continue;
    const std::size_t into = *pairs[k];
    auto [it, made] = merged.try_emplace(into, book.Record(into));
    const std::vector<TAdatlap> records{it->second, incoming[k]};
    TMergedRecord result = MergeRecords(records, PreferredChoices(records));
    it->second = result.texts;
    for (auto& item : result.left_out) plan.left_out.push_back({into, std::move(item)});
  }
  for (const auto& [into, texts] : merged) plan.merges.push_back({into, texts, {}});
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
