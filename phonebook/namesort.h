// Sorting a phone book by name: the order, and the sort as a change to the document.
#pragma once

#include <cstddef>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "phonebook/recordsource.h"

namespace cimtekercs {

// The list's order by name (TNameCollator): order[i] is the present index of the record that goes
// to place i. Records with equal names keep their order. Begun records that await their commit stay
// at the end: they are all zero, and so many of the all-zero records as the list holds uncommitted
// ones (ListSize() - Count()) are kept behind the sorted records in their order.
std::vector<std::size_t> NameOrder(const TAdatlapLista& book);
// The same over records of which `uncommitted` all-zero ones are kept at the end.
std::vector<std::size_t> NameOrder(const RecordStore& records, std::size_t uncommitted = 0);
// The same over records read as they come (a book file streamed), none of them kept at the end.
std::vector<std::size_t> NameOrder(const RecordSource& records);

// The order that puts back what Reorder(order) did.
std::vector<std::size_t> InverseOrder(const std::vector<std::size_t>& order);

// True when the order leaves every record where it is.
bool IsIdentityOrder(const std::vector<std::size_t>& order);

// Reorders the book by name and stores the change as an edit is stored (SaveAfterChange: with
// autosave, a full save of a bound book). Returns the
// order it applied, or an empty one when the records already stood in that order and nothing
// changed.
std::vector<std::size_t> SortByName(TAdatlapLista& book);

}  // namespace cimtekercs
