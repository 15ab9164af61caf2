// The quick and the detailed search run over one phone book document.
#pragma once

#include <string_view>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "search/keresesifeltetelek.h"
#include "search/reszletesminta.h"
#include "search/talalat.h"

namespace cimtekercs {

// Both runs only read the document: no record, link, Current or Position changes. They return the
// rows in the order found (ascending numbers, descending for FromLast); no row means the caller
// shows kNotFoundText titled kNotFoundTitle.

// Compares `text` (Windows-1252 bytes as typed, split into words unless WholeField) with the chosen
// Fields of every record of the walk; each matching field is a row labelled with the field's name,
// at most one per record while Distinct is on. An empty text finds nothing.
std::vector<TTalalat> QuickSearch(const TAdatlapLista& book, std::string_view text,
                                  const TKeresesiFeltetelek& options);
// The same into `rows`, cleared first. The results window should keep one table and refill it
// this way: a new table of tens of thousands of rows costs more in fresh memory than the walk.
void QuickSearch(const TAdatlapLista& book, std::string_view text,
                 const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows);

// One row, labelled with the letters of the given entries ("VKt"), for every record of the walk in
// which every non-empty entry matches its field (any slot, for tel, email and web). The row's
// value is the record's vnev, a blank and its knev. Distinct and Fields do not apply.
std::vector<TTalalat> DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                                     const TKeresesiFeltetelek& options);
// The same into a table kept from run to run (cleared first).
void DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                    const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows);

}  // namespace cimtekercs
