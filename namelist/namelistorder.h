// The orders of the name list by each of its columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "namelist/namelistrows.h"
#include "phonebook/adatlaplista.h"

namespace cimtekercs::namelist {

// The first `listed` records of `book` in ascending order of `column`: order[i] is the index of
// the record at row i. By number the book's own order; by name the Hungarian order of the name
// sort (surname, given name, prefixes); telephones by their national number's digits; birthdays
// by the day of the year, then the year; the other texts by their folded bytes (accents and case
// counting only where nothing else differs). Equal keys keep the book's order; empty ones go last.
std::vector<std::uint32_t> ColumnOrder(const TAdatlapLista& book, std::size_t listed,
                                       TColumn column);

}  // namespace cimtekercs::namelist
