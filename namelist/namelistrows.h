// The columns of the name list and the text each shows of a person.
#pragma once

#include <cstddef>
#include <string>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"

namespace cimtekercs::namelist {

// The columns in the order shown. A .cir book shows the first five; a vCard book all of them.
enum class TColumn { kNumber, kName, kTel, kEmail, kTown, kGroups, kBirthday };
inline constexpr int kCirColumns = 5;
inline constexpr int kVCardColumns = 7;

// "Sorszám", "Név", "Telefon", "eMail", "Város", "Csoportok", "Születésnap" (UTF-8).
const char* ColumnTitle(TColumn column);

// The name in Hungarian order: the prefixes, the surname, then the given name, each whole where
// the extras keep it whole, joined by single blanks (empty parts left out).
std::string NameText(const TAdatlap& record, const TExtras* extras);
// The person's groups, in the card's order, joined by ", ".
std::string GroupsText(const TExtras* extras);
// The birthday as the card gives it: YYYY-MM-DD or --MM-DD when it is a date the program reads,
// the card's own text otherwise; empty for none.
std::string BirthdayText(const TExtras* extras);

// The text (UTF-8) of `column` for record `index` (0-based) of the book: its number, its name,
// its first telephone and e-mail, its town, its groups and its birthday.
std::string CellText(const TAdatlap& record, const TExtras* extras, std::size_t index,
                     TColumn column);

}  // namespace cimtekercs::namelist
