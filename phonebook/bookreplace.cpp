/*
 * Keeps one process-wide keeper, set by SetReplaceKeeper, and passes each whole-book rename
 * through it, or runs the rename directly when none is set.
 */
#include "phonebook/bookreplace.h"

#include <utility>

namespace cimtekercs {
namespace {

TReplaceKeeper& Keeper() {
  static TReplaceKeeper keeper;
  return keeper;
}

}  // namespace

void SetReplaceKeeper(TReplaceKeeper keeper) {
  Keeper() = std::move(keeper);
}

void ReplaceBookFile(const std::string& book_path, const TBookReplacement& replace) {
  // An empty keeper tests false, so setting an empty one brings back the plain rename.
  if (Keeper()) {
    Keeper()(book_path, replace);
  } else {
    replace();
  }
}

}  // namespace cimtekercs
