// Made-up Hungarian people for the benchmarks' big books: common surnames at their share, rarer
// ones built from parts, addresses, telephone slots with gaps.
#pragma once

#include <random>

#include "phonebook/adatlap.h"

namespace cimtekercs::bench {

TAdatlap GeneratePerson(std::mt19937& random);

}  // namespace cimtekercs::bench
