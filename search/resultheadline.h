// The texts above the results list: what was searched for and in which fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/keresesifeltetelek.h"
#include "search/talalat.h"

namespace cimtekercs {

// All three are program texts (UTF-8).
struct TResultHeadline {
  std::string headline;       // Label1
  std::string fieldsCaption;  // Label2
  std::string fields;         // Label_kermezok
};

// A quick search: the text exactly as the user typed it (UTF-8, neither folded nor cut) and the
// names of the searched fields in their fixed order, "Vezetéknév, Keresztnév"; none gives "".
TResultHeadline QuickResultHeadline(std::string_view typed, const TKeresesiMezok& fields);

// A detailed search: the field letters are those of its first row ("" without rows).
TResultHeadline DetailedResultHeadline(const std::vector<TTalalat>& rows);

}  // namespace cimtekercs
