// The values of a person's extras that the program reads and sets as values rather than as vCard
// text: the birthday (and anniversary) date, the groups, and single texts such as the note.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phonebook/extras.h"

namespace cimtekercs {

// A calendar date whose year may be unknown (a birthday given as --MM-DD).
struct TPersonDate {
  std::optional<int> year;
  int month = 1;
  int day = 1;
  bool operator==(const TPersonDate&) const = default;
};

// A vCard date: YYYY-MM-DD, YYYYMMDD, --MM-DD or --MMDD, a time after 'T' ignored. None for any
// other text and for a day the month does not have (29 February only in a leap year, or without
// a year).
std::optional<TPersonDate> ParsePersonDate(std::string_view text);
// "YYYY-MM-DD", or "--MM-DD" without a year.
std::string PersonDateText(const TPersonDate& date);
// A date as a user types it, blanks around it not counting: as PersonDateText writes it, or the
// Hungarian way, year first and each number closed by a dot (the last one's dot may be left out):
// 1985.03.14., 1985. 3. 14, 03.14., 3. 14.; the month may be named, whole or by its first three
// letters or more, accents and case not counting: 1985. március 14., márc. 14. None for any other
// text and for a day the month does not have.
std::optional<TPersonDate> ParseTypedDate(std::string_view text);
// Whether `text` is a date a user may type (ParseTypedDate).
bool IsPersonDateText(std::string_view text);

// The date of the first property named `property` (BDAY, ANNIVERSARY). A parameter that names a
// year to omit (…OMIT-YEAR=1604, as some phones write a birthday without its year) drops that
// year.
std::optional<TPersonDate> PersonDateOf(const TExtras* extras, std::string_view property);

// A date as a card of the version writes it (parameters, each with its ';' before it, and value).
// vCard 4.0: the basic form, 19850314 or --0314. Earlier versions: 1985-03-14 or --03-14, and 29
// February without its year as 1604-02-29 with X-APPLE-OMIT-YEAR=1604 (a leap year said to stand
// for none): readers that fill a missing year with 1900, not a leap year, lose --02-29.
struct TCardDate {
  std::string params, value;
};
TCardDate CardDate(const TPersonDate& date, bool version4);
// The first property named `property` set to `date` as the card's version writes it, without the
// parameters it had (a year to omit, a calendar), the others of the name removed; all removed
// when there is no date.
void SetPersonDate(TExtras& extras, std::string_view property,
                   const std::optional<TPersonDate>& date);

// The texts of a list value (CATEGORIES, NICKNAME): split at the commas that are not escaped,
// each unescaped; empty ones left out.
std::vector<std::string> SplitListValue(std::string_view value);

// The person's groups: the texts of every CATEGORIES property, in order, each once.
std::vector<std::string> GroupsOf(const TExtras* extras);
// Every CATEGORIES property replaced by one that lists `groups` (none when empty).
void SetGroups(TExtras& extras, const std::vector<std::string>& groups);

// The unescaped text of the first property named `property`; empty when there is none.
std::string PropertyText(const TExtras* extras, std::string_view property);
// The first property named `property` set to `text` (escaped), or added; removed when `text` is
// empty. Further properties of the name (a card may hold two notes) stay as they are.
void SetPropertyText(TExtras& extras, std::string_view property, std::string_view text);

// The organisation as a user reads and types it: the name and its units (the components of the
// first ORG) joined by kOrgUnitSeparator, "Cég Kft. / Informatika".
inline constexpr std::string_view kOrgUnitSeparator = " / ";
std::string OrgText(const TExtras* extras);
// The first ORG set from such a text, each part one component; removed when it is empty. A text
// that OrgText gives for the ORG already there leaves it as it came.
void SetOrgText(TExtras& extras, std::string_view text);

}  // namespace cimtekercs
