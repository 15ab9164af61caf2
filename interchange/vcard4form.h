// A card's properties as vCard 3.0 (and 2.1, as a vCard book keeps them) write them, turned into
// the forms vCard 4.0 writes: binary values as data: URIs, dates in the basic form, PREF=1 for
// TYPE=PREF, lower-case types, and none of the parameters and properties that 4.0 no longer has.
#pragma once

#include "phonebook/extras.h"

namespace cimtekercs::interchange {

// The card's properties in 4.0's forms: what each says stays, in the words 4.0 has for it. A card
// already read as 4.0 is left as it is; VERSION is set to 4.0.
TExtras AsVCard4(const TExtras& card);

}  // namespace cimtekercs::interchange
