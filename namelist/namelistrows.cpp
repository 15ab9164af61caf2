/*
 * Turns a record and its extras into the texts of the name list's columns, and gives each column
 * its title. Every field is read through FieldTextOf and trimmed of blanks at both ends. The name
 * joins its non-empty parts with single blanks, and the groups and birthday come from the extras
 * alone.
 */
#include "namelist/namelistrows.h"

#include <optional>
#include <string_view>
#include <vector>

#include "phonebook/personvalues.h"

namespace cimtekercs::namelist {
namespace {

constexpr std::uint8_t kFieldVaros = 5;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // An empty or all-blank text gives an empty view. Otherwise a last non-blank byte exists, so "
  // Pécs " becomes "Pécs".
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Field(const TAdatlap& record, const TExtras* extras, std::uint8_t field) {
  return std::string(Trimmed(FieldTextOf(record, extras, field)));
}

}  // namespace

const char* ColumnTitle(TColumn column) {
  switch (column) {
    case TColumn::kNumber:
      return "Sorszám";
    case TColumn::kName:
      return "Név";
    case TColumn::kTel:
      return "Telefon";
    case TColumn::kEmail:
      return "eMail";
    case TColumn::kTown:
      return "Város";
    case TColumn::kGroups:
      return "Csoportok";
    case TColumn::kBirthday:
      return "Születésnap";
  }
  return "";
}

std::string NameText(const TAdatlap& record, const TExtras* extras) {
  std::string name;
  // A blank goes only between two non-empty parts, so a record with no prefix starts directly with
  // the surname.
  for (const std::uint8_t field : {kFieldEnev, kFieldVnev, kFieldKnev}) {
    const std::string part = Field(record, extras, field);
    if (part.empty()) continue;
    if (!name.empty()) name += ' ';
    name += part;
  }
  return name;
}

std::string GroupsText(const TExtras* extras) {
  std::string text;
  for (const std::string& group : GroupsOf(extras)) {
    if (!text.empty()) text += ", ";
    text += group;
  }
  return text;
}

std::string BirthdayText(const TExtras* extras) {
  // With no extras there is no birthday to show.
  if (extras == nullptr) return {};
  if (const std::optional<TPersonDate> date = PersonDateOf(extras, "BDAY")) {
    return PersonDateText(*date);
  }
  // A birthday the program cannot read as a date is shown as the card's own text.
  return PropertyText(extras, "BDAY");
}

std::string CellText(const TAdatlap& record, const TExtras* extras, std::size_t index,
                     TColumn column) {
  switch (column) {
    case TColumn::kNumber:
      // The number shown is 1-based: record 0 is row "1".
      return std::to_string(index + 1);
    case TColumn::kName:
      return NameText(record, extras);
    case TColumn::kTel:
      return Field(record, extras, kFieldTel);
    case TColumn::kEmail:
      return Field(record, extras, kFieldEmail);
    case TColumn::kTown:
      return Field(record, extras, kFieldVaros);
    case TColumn::kGroups:
      return GroupsText(extras);
    case TColumn::kBirthday:
      return BirthdayText(extras);
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace cimtekercs::namelist
