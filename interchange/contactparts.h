// The parts of a contact as address-book files name them (name parts, addresses, ranked lists),
// and how they become the record's fields.
#pragma once

#include <string>
#include <vector>

#include "interchange/contact.h"

namespace cimtekercs::interchange {

inline constexpr int kNotPreferred = 101;  // after every preference rank (1 is the most preferred)

struct RankedText {
  std::string value;
  int rank = kNotPreferred;
};

struct AddressParts {
  std::string po_box, extended, street, locality, region, postal_code, country;
  int rank = kNotPreferred;
};

struct ContactParts {
  bool has_name_parts = false;
  std::string family, given, additional, prefixes, suffixes;
  std::string formatted;  // the whole name, given names first
  std::vector<AddressParts> addresses;
  std::vector<RankedText> tel, email, web;

  // The name from its parts, or else the formatted name split at its last blank (a single word is
  // the surname); the preferred address (else the first), its street split from the house number;
  // the lists with the preferred entries first, each in file order. What has no field is dropped.
  Contact ToContact() const&;
  // The same, taking the parts' texts instead of copying them.
  Contact ToContact() &&;
};

// A contact with nothing at all for a record.
bool IsEmpty(const Contact& contact);

}  // namespace cimtekercs::interchange
