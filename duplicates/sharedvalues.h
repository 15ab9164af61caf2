// When a telephone number or e-mail address that several records hold says they are one person.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "duplicates/duplicatekeys.h"

namespace cimtekercs::duplicates {

// A value held by more names than this, not all of them one person's, is a shared one: an office
// switchboard, an info@ address.
inline constexpr std::size_t kFewNames = 3;

// Whether two name keys (NameKey) may be one person: an empty name agrees with any; otherwise each
// word of the name with fewer words matches a word of its own in the other, the same word, one the
// start of the other ("a." and "anna", "kata" and "katalin") or, both of at least four letters,
// one letter off ("kovach" and "kovacs").
bool NamesAgree(std::string_view a, std::string_view b);

enum class TValueVerdict {
  kOnePerson,        // every holder's name agrees with every other's: the value links them all
  kDifferentPeople,  // a few names that contradict (a family's landline): it links nobody
  kShared,           // more than kFewNames names that contradict: it links nobody and is told
};

// The verdict on a value from the name keys of its holders (an empty key for a nameless record).
TValueVerdict JudgeSharedValue(const std::vector<TKey>& holder_names);

}  // namespace cimtekercs::duplicates
