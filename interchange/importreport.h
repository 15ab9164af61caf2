// What an import cut, replaced or left out, per contact and field, and its summary texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"

namespace cimtekercs::interchange {

struct ImportNote {
  enum class Kind {
    Cut,       // the text was longer than its field
    Replaced,  // a character has no byte in the record's code page
    Dropped,   // no place for it in the record
  };
  std::size_t contact = 0;  // 1-based number of the contact (card or row) in its file
  std::string name;         // the contact's name as imported (UTF-8), may be empty
  std::string field;        // the field's label
  Kind kind = Kind::Cut;
  std::string value;   // the text in the file (UTF-8)
  std::string stored;  // the text the record holds, for Cut and Replaced (UTF-8)
};

struct ImportResult {
  std::vector<TAdatlap> records;
  std::vector<ImportNote> notes;
  // About the file as a whole (its character set, columns it does not read), one line each.
  std::vector<std::string> warnings;
  // A vCard book's: the extras of each record, and what of a damaged file could not be kept.
  std::vector<ExtrasPtr> extras;
  std::vector<std::string> damage;

  std::size_t ChangedFields() const;  // cut or replaced
  std::size_t DroppedItems() const;
  // "N adatlap beolvasva; M mező rövidítve, K elem kimaradt", then the kinds left out and how
  // many of each: " (NOTE: 2, Telefon: 1)"
  std::string Summary() const;
  // The warnings, then one line per note.
  std::vector<std::string> Details() const;
};

// Room for `count` records at once, backed by huge pages where the kernel grants them: a big file's
// records would otherwise be faulted in page by page as they are written.
void ReserveRecords(std::vector<TAdatlap>& records, std::size_t count);

// One line of the details, e.g. `3. névjegy (Kovács Anna): Utca rövidítve: "..." -> "..."`.
std::string DescribeNote(const ImportNote& note);

}  // namespace cimtekercs::interchange
