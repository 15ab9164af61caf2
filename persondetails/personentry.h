// What the phone book window edits of a person beyond the cut texts of the record: the whole texts
// of its fields and the details its extras hold, and the extras that a change of them stores.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "persondetails/personphoto.h"
#include "phonebook/adatlap.h"
#include "phonebook/extras.h"

namespace cimtekercs {

// The text (UTF-8) of every field and slot of a record, numbered as in extras.h.
using TFieldTexts = std::array<std::string, kFieldCount>;

// The texts the fields show: each whole when the extras keep it whole (FieldTextOf).
TFieldTexts FieldTextsOf(const TAdatlap& record, const TExtras* extras);

// The details of a person, as the window shows and takes them.
struct TPersonDetails {
  std::string note;
  // The birthday as a text: a date as PersonDateText writes it, or what the card gives when it
  // is no date the program reads; empty for none.
  std::string birthday;
  std::string org;  // the name and its units as OrgText gives them
  std::string title;
  std::string nickname;
  std::vector<std::string> groups;
  std::optional<TPersonPhoto> photo;
  // A photo given by a link instead: its address, shown, never fetched; empty when none.
  std::string photo_link;
  bool operator==(const TPersonDetails&) const = default;
};

TPersonDetails DetailsOf(const TExtras* extras);

// The forms of a birthday the window takes, to name them to the user.
inline constexpr const char* kBirthdayForms =
    "Például 1985-03-14, 1985.03.14. vagy 1985. március 14.;\n"
    "ha az év nem ismert: --03-14, 03.14. vagy március 14.";

// Whether a birthday text can be stored: empty (none), or a date as a user types it
// (ParseTypedDate), stored as YYYY-MM-DD or --MM-DD.
bool IsBirthdayText(const std::string& text);

// The extras to store with `record` after the user changed the fields from `shown` to `edited`
// and the details from `shown_details` to `edited_details`, starting from `stored` (none for a
// new person); a photo that went, inline or by link, takes the card's photo with it. A single
// field the user changed, and every slot of a list the user changed, keeps its edited text whole
// where `record` holds it cut or with letters replaced; the others keep theirs. Only the details
// the user changed are written, so the properties of the others stay as the card gave them. A
// birthday that is no date (IsBirthdayText) is left as it was.
TExtras ChangedExtras(const TExtras* stored, const TAdatlap& record, const TFieldTexts& shown,
                      const TFieldTexts& edited, const TPersonDetails& shown_details,
                      const TPersonDetails& edited_details);

// How many properties the extras keep that the window does not show: every property but the
// ones the record's fields come from, the details above, and the card's version, identity and
// time of change, which the program keeps itself.
std::size_t KeptPropertyCount(const TExtras* extras);

}  // namespace cimtekercs
