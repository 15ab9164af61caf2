// The parts of a contact as address-book files name them (name parts, addresses, ranked lists),
// and how they become the record's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interchange/contact.h"

namespace cimtekercs::interchange {

inline constexpr int kNotPreferred = 101;  // after every preference rank (1 is the most preferred)
inline constexpr std::size_t kNoSource = static_cast<std::size_t>(-1);

struct RankedText {
  std::string value;
  int rank = kNotPreferred;
  std::size_t source = kNoSource;  // the property it came from, where the reader keeps them
};

struct AddressParts {
  std::string po_box, extended, street, locality, region, postal_code, country;
  int rank = kNotPreferred;
  std::size_t source = kNoSource;
};

struct ContactParts {
  bool has_name_parts = false;
  std::string family, given, additional, prefixes, suffixes;
  std::string formatted;  // the whole name, given names first
  std::vector<AddressParts> addresses;
  std::vector<RankedText> tel, email, web;
  // What the file holds beside these, in file order: reported as left out.
  std::vector<DroppedItem> dropped;

  // The name from its parts (additional names after the given one, prefixes as the other name
  // prefixes), or else the formatted name split at its last blank (a single word is
  // the surname); the preferred address (else the first), its street split from the house number;
  // the lists with the preferred entries first, each in file order. What has no field is dropped.
  Contact ToContact() const&;
  // The same, taking the parts' texts instead of copying them.
  Contact ToContact() &&;
  // Which entries ToContact puts into the record: the sources of the tel, email and web entries
  // by slot (as many as fill slots) and of the address it takes.
  struct Sources {
    std::vector<std::size_t> tel, email, web;
    std::size_t address = kNoSource;
  };
  Sources SourcesOfRecord() const;
};

// A contact with nothing for a record's fields (whatever it holds beside them).
bool IsEmpty(const Contact& contact);

// The record's given-name field as a vCard N's given and additional names: split at the first
// blank with text on both sides (else all of it is the given name), so that ToContact's join
// gives back the field as it was, leading, trailing and doubled blanks too.
struct GivenNames {
  std::string_view given, additional;
};
GivenNames SplitGivenNames(std::string_view knev);

}  // namespace cimtekercs::interchange
