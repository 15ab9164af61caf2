// The entries of a detailed search, one per compared record field.
#pragma once

#include "phonebook/shortstring.h"

namespace cimtekercs {

// Store() cuts a typed text to 64 bytes (Windows-1252, as the records). An empty entry is not
// compared; the country has no entry.
struct TReszletesMinta {
  ShortString<64> vnev{};
  ShortString<64> knev{};
  ShortString<64> enev{};
  ShortString<64> varos{};
  ShortString<64> irsz{};
  ShortString<64> utca{};
  ShortString<64> hazsz{};
  ShortString<64> tel{};    // any of the 10 slots
  ShortString<64> email{};  // any of the 5 slots
  ShortString<64> web{};    // any of the 10 slots
  // What a vCard book keeps beside the record: one of the person's groups equals the entry (after
  // the accent and case folding); the entry stands at a word's start in the note.
  ShortString<64> csoport{};
  ShortString<64> megjegyzes{};
  // The tel entry matches a slot by its digits (search/phonedigits.h), not its text.
  bool tel_by_digits = false;

  // True when no entry is given: the find dialog starts no run then.
  bool Empty() const {
    return vnev.Empty() && knev.Empty() && enev.Empty() && varos.Empty() && irsz.Empty() &&
           utca.Empty() && hazsz.Empty() && tel.Empty() && email.Empty() && web.Empty() &&
           csoport.Empty() && megjegyzes.Empty();
  }
};

}  // namespace cimtekercs
