// The quick and the detailed search run over one phone book document.
#pragma once

#include <string_view>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "phonebook/recordsource.h"
#include "search/keresesifeltetelek.h"
#include "search/reszletesminta.h"
#include "search/talalat.h"

namespace cimtekercs {

// Takes a run's rows as they are found.
class TRowSink {
 public:
  virtual ~TRowSink() = default;
  // `label` is UTF-8 program text, `value` record bytes, as in TTalalat.
  virtual void Row(std::int32_t number, std::string_view label, std::string_view value) = 0;
  // A row of a run asked for names (TKeresesiFeltetelek::Names): `name` is the record's "vnev knev"
  // (record bytes). A sink that shows no names may leave it to Row.
  virtual void NamedRow(std::int32_t number, std::string_view label, std::string_view value,
                        std::string_view /*name*/) {
    Row(number, label, value);
  }
};

// Both runs only read the document: no record, link, Current or Position changes. They return the
// rows in the order found (ascending numbers, descending for FromLast); no row means the caller
// shows kNotFoundText titled kNotFoundTitle.

// Compares `text` (Windows-1252 bytes as typed, split into words unless WholeField) with the chosen
// Fields of every record of the walk; each matching field is a row labelled with the field's name,
// at most one per record while Distinct is on. An empty text finds nothing. With PhoneDigits the
// telephone slots are compared with the whole text by their digits (TPhoneMatcher), the other
// fields as without it.
std::vector<TTalalat> QuickSearch(const TAdatlapLista& book, std::string_view text,
                                  const TKeresesiFeltetelek& options);
// The same into `rows`, cleared first. The results window should keep one table and refill it
// this way: a new table of tens of thousands of rows costs more in fresh memory than the walk.
void QuickSearch(const TAdatlapLista& book, std::string_view text,
                 const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows);

// One row, labelled with the letters of the given entries ("VKt"), for every record of the walk in
// which every non-empty entry matches its field (any slot, for tel, email and web). The row's
// value is the record's vnev, a blank and its knev; in a run of a group entry and no entry of the
// record's fields, it is the person's group that matched, as the card spells it. Distinct and
// Fields do not apply; the tel entry compares digits when minta.tel_by_digits is set.
std::vector<TTalalat> DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                                     const TKeresesiFeltetelek& options);
// The same into a table kept from run to run (cleared first).
void DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                    const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows);

// The runs over any source of records, their rows handed to `rows` as found; `position` is the
// number FromCurrent starts at. A source that reads a file may throw its TIOError part-way.
void QuickSearch(const RecordSource& records, std::int32_t position, std::string_view text,
                 const TKeresesiFeltetelek& options, TRowSink& rows);
void DetailedSearch(const RecordSource& records, std::int32_t position,
                    const TReszletesMinta& minta, const TKeresesiFeltetelek& options,
                    TRowSink& rows);

}  // namespace cimtekercs
