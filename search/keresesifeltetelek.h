// The options of a search run, as the find dialog sets them.
#pragma once

namespace cimtekercs {

// Where a walk begins and which way it runs.
enum class TStart {
  FromFirst,    // "Előről": from the first record, forwards
  FromCurrent,  // "Innentől": from the record numbered Position, forwards
  FromLast,     // "Hátulról": from the last record, backwards
};

// The record fields a quick search compares. The other fields are never compared by it.
struct TKeresesiMezok {
  bool vnev = true;
  bool knev = true;
  bool varos = false;
  bool utca = false;
  bool tel = false;    // all 10 slots
  bool email = false;  // all 5 slots
  bool web = false;    // all 10 slots
  // A vCard book's note, word by word: a search word begins one of its words.
  bool megjegyzes = false;
};

struct TKeresesiFeltetelek {
  bool CaseSensitive = false;  // off: texts pass through LowerAscii
  bool ReplaceAccents = true;  // texts pass through FoldAccents
  bool WholeField = false;  // a field must equal the search text or entry, not just begin with it
  bool Distinct = true;     // quick search: at most one row per record, its first matching field
  TStart Start = TStart::FromFirst;
  TKeresesiMezok Fields;  // quick search only
  // Quick search: telephone slots match by their digits (search/phonedigits.h), not their text.
  bool PhoneDigits = false;
  // Every row also names its record ("vnev knev" in TTalalat::Name).
  bool Names = false;
};

}  // namespace cimtekercs
