// What a .cir file leaves out of a book's extras: item by item, and counted by kind for a question.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "phonebook/adatlaplista.h"
#include "phonebook/extras.h"

namespace cimtekercs {

// One item of a record's extras that the record's image does not hold: a whole text still in
// effect (the record holds its cut) or a property that feeds no field. Exactly one of the two is
// set.
struct TLeftOutItem {
  std::size_t record = 0;  // 0-based index in the list
  const TWholeText* whole = nullptr;
  const TExtraProperty* property = nullptr;
};

// Every item a .cir file would leave out, record by record in list order.
void ForEachLeftOutItem(const TAdatlapLista& book,
                        const std::function<void(const TLeftOutItem&)>& visit);

// The items counted by kind, in a fixed order, as a user reads them (UTF-8): "12 megjegyzés,
// 5 születésnap, 7 hosszú e-mail cím". Empty when a .cir file would keep everything.
std::string LeftOutSummary(const TAdatlapLista& book);

}  // namespace cimtekercs
