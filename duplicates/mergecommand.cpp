/*
 * Wraps a merge as one undoable book command: Apply runs ApplyMerge and keeps the undo record it
 * returns, which Revert hands back to RevertMerge, so Revert needs an Apply before it.
 */
#include "duplicates/mergecommand.h"

#include <utility>

namespace cimtekercs::duplicates {

TMergeCommand::TMergeCommand(TCimtekercs_form& form, std::vector<TMergeStep> steps)
    : TBookCommand(form, QStringLiteral("Összevonás")), steps_(std::move(steps)) {}

std::optional<std::size_t> TMergeCommand::Apply(TAdatlapLista& book) {
  undo_ = ApplyMerge(book, steps_);
  return MergedPlace(undo_);
}

std::optional<std::size_t> TMergeCommand::Revert(TAdatlapLista& book) {
  RevertMerge(book, undo_);
  return steps_.empty() ? std::nullopt : std::optional<std::size_t>(steps_.front().place);
}

}  // namespace cimtekercs::duplicates
