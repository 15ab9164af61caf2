// A contact as a file holds it, in UTF-8, before it becomes a record (or after it was one).
#pragma once

#include <string>
#include <vector>

namespace cimtekercs::interchange {

// Something of a contact that has no place in a record (a second address, a name suffix, ...).
struct DroppedItem {
  std::string field;  // what it was, as the report names it
  std::string value;  // UTF-8
};

struct Contact {
  std::string vnev, knev, tartalek, enev, orszag, varos, irsz, utca, hazsz;
  // In order; an empty entry keeps its slot empty (the program's own CSV columns carry them).
  std::vector<std::string> tel, email, web;
  std::vector<DroppedItem> dropped;
};

}  // namespace cimtekercs::interchange
