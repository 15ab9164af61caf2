// Where the searched texts lie in a record: each field or slot as an offset, read without copying.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "phonebook/adatlap.h"
#include "search/keresesifeltetelek.h"
#include "search/reszletesminta.h"

namespace cimtekercs {

// One text field of TAdatlap (a single field or one slot), found by its offset in the record.
struct TFieldRef {
  std::size_t offset;    // of the field's length byte
  std::size_t capacity;  // a damaged length byte is clamped to it
  const char* label;     // quick search: "Vezetéknév", "Telefon/3"... (UTF-8)
};

// The field's stored text, in place.
inline std::string_view FieldText(const TAdatlap& record, const TFieldRef& field) {
  const auto* base = reinterpret_cast<const unsigned char*>(&record) + field.offset;
  const std::size_t length = base[0] <= field.capacity ? base[0] : field.capacity;
  return {reinterpret_cast<const char*>(base + 1), length};
}

// True for the slots of tel.
inline bool IsTelField(const TFieldRef& field) {
  return field.offset >= offsetof(TAdatlap, tel) && field.offset < offsetof(TAdatlap, email);
}

// The quick search's fields of the chosen kinds, in its comparing order: vnev, knev, varos, utca,
// tel 1..10, email 1..5, web 1..10.
std::vector<TFieldRef> QuickSearchFields(const TKeresesiMezok& kinds);

// One non-empty entry of a detailed search and the record fields it is compared with (1 or the
// slots), in the order of the entries.
struct TEntryFields {
  const ShortString<64>* entry;
  char letter;
  std::vector<TFieldRef> fields;
};
std::vector<TEntryFields> DetailedSearchFields(const TReszletesMinta& minta);

}  // namespace cimtekercs
