// Made-up Hungarian people for the benchmarks' big books: common surnames at their share, rarer
// ones built from parts, addresses, telephone slots with gaps.
#pragma once

#include <memory>
#include <random>

#include "phonebook/adatlap.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::bench {

TAdatlap GeneratePerson(std::mt19937& random);

// A book of `records` such people, each committed as the window commits a record.
std::unique_ptr<TAdatlapLista> PeopleBook(int records, std::uint32_t seed);

}  // namespace cimtekercs::bench
