/*
 * Builds the row order of the name list for one column. By name it takes the phone book's name
 * sort, and by number the book's own order. For the other columns it computes one byte-string key
 * per record and stable-sorts the indices by it. Keys are compared as plain bytes, so each is
 * built to sort the way its column should: folded text, the national number's digits, or a
 * fixed-width birthday code.
 */
#include "namelist/namelistorder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>

#include "phonebook/ansitext.h"
#include "phonebook/namesort.h"
#include "phonebook/personvalues.h"
#include "search/phonedigits.h"
#include "search/textfold.h"

namespace cimtekercs::namelist {
namespace {

// The key of a text: its folded bytes, then the bytes themselves, so that "Ács" and "acs" stay
// next to each other and still in one order.
std::string TextKey(std::string_view bytes) {
  // Trailing blanks are dropped. For an all-blank text find_last_not_of gives npos, and npos + 1
  // wraps to 0, so the key is empty and the record sorts last.
  const std::string_view trimmed = bytes.substr(0, bytes.find_last_not_of(' ') + 1);
  if (trimmed.empty()) return {};
  // The '\0' ends the folded part, so a folded text sorts before a longer one that begins with it,
  // whatever raw bytes follow.
  return NormaliseText(trimmed, true, false) + '\0' + std::string(trimmed);
}

std::string BirthdayKey(const TExtras* extras) {
  const std::optional<TPersonDate> date = PersonDateOf(extras, "BDAY");
  if (!date) return {};
  char key[16];
  // Month, day, then a five-digit year, 0 when none is given: 3 May 1990 gives "050301990".
  // Birthdays therefore sort by day of the year, and a yearless one comes first on its day.
  std::snprintf(key, sizeof key, "%02d%02d%05d", date->month, date->day, date->year.value_or(0));
  return key;
}

std::string KeyOf(const TAdatlapLista& book, std::size_t index, TColumn column) {
  const TAdatlap& record = book.Record(index);
  const TExtras* extras = book.Extras(index);
  switch (column) {
    case TColumn::kTel:
      return NationalNumber(record.tel[0].View());
    case TColumn::kEmail:
      return TextKey(record.email[0].View());
    case TColumn::kTown:
      return TextKey(record.varos.View());
    case TColumn::kGroups:
      return TextKey(ansitext::FromUtf8(GroupsText(extras)));
    case TColumn::kBirthday:
      return BirthdayKey(extras);
    case TColumn::kNumber:
    // ColumnOrder orders these two columns without keys, so they never reach this switch.
    case TColumn::kName:
      break;
  }
  return {};
}

}  // namespace

std::vector<std::uint32_t> ColumnOrder(const TAdatlapLista& book, std::size_t listed,
                                       TColumn column) {
  listed = std::min(listed, book.ListSize());
  std::vector<std::uint32_t> order;
  order.reserve(listed);
  if (column == TColumn::kName) {
    // Only indices below `listed` are kept, so records past the listed ones never show.
    for (const std::size_t index : NameOrder(book.Records(), book.ListSize() - listed)) {
      if (index < listed) order.push_back(static_cast<std::uint32_t>(index));
    }
    return order;
  }
  order.resize(listed);
  std::iota(order.begin(), order.end(), 0U);
  if (column == TColumn::kNumber) return order;
  std::vector<std::string> keys(listed);
  // Each key is computed once per record, not at every comparison.
  for (std::size_t i = 0; i < listed; ++i) keys[i] = KeyOf(book, i, column);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::string& x = keys[a];
    const std::string& y = keys[b];
    // When exactly one key is empty, that one sorts after the other. Two empty keys compare equal,
    // so stable_sort keeps them in book order.
    if (x.empty() != y.empty()) return y.empty();
    return x < y;
  });
  return order;
}

}  // namespace cimtekercs::namelist
