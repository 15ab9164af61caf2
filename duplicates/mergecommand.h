// A merge of records as one step of a phone book window's undo stack ("Összevonás").
#pragma once

#include <vector>

#include "duplicates/recordmerge.h"
#include "bookwindow/bookcommands.h"

namespace cimtekercs::duplicates {

class TMergeCommand : public TBookCommand {
 public:
  TMergeCommand(TCimtekercs_form& form, std::vector<TMergeStep> steps);

 protected:
  // Shows the merged record; undone, the first place's record as it was.
  std::optional<std::size_t> Apply(TAdatlapLista& book) override;
  std::optional<std::size_t> Revert(TAdatlapLista& book) override;

 private:
  std::vector<TMergeStep> steps_;
  TMergeUndo undo_;
};

}  // namespace cimtekercs::duplicates
