// The record a correction of a shown record stores: what the user changed, and nothing stale.
#pragma once

#include "phonebook/adatlap.h"

namespace cimtekercs {

// `shown` is what the input fields held right after `stored` was shown, `edited` what they hold
// now, both as the commit builds a record from the fields. A text field the user changed takes its
// new text; a telephone, e-mail or web list the user changed is stored whole from its new items;
// every other field and list keeps its stored texts, also the slots after an empty one that the
// window does not show and a stored empty country that the country box does not show. Every field
// of the result holds its text and zero bytes after it, so no byte of an older text stays behind.
TAdatlap CorrectedRecord(const TAdatlap& stored, const TAdatlap& shown, const TAdatlap& edited);

// Whether two records hold different texts in any field or slot (bytes after the texts and the link
// words do not count).
bool TextsDiffer(const TAdatlap& a, const TAdatlap& b);

}  // namespace cimtekercs
