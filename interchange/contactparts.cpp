/*
 * Turns the parts an address-book reader gathers into a Contact for a record, and tells which of
 * those parts reach the record. ToContact picks the name, the most preferred address and the
 * ranked lists. SourcesOfRecord repeats the same choices with the same stable sorts by rank, so
 * its sources match what ToContact keeps. SplitGivenNames undoes ToContact's join of the given and
 * additional names.
 */
#include "interchange/contactparts.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "interchange/addressrules.h"
#include "phonebook/adatlap.h"

namespace cimtekercs::interchange {
namespace {

// The sort is stable by rank, so equal ranks keep file order, and empty entries are left out.
// Example: ranks 101, 1, 101 give the second entry, then the first and the third.
std::vector<std::string> Ordered(std::vector<RankedText> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const RankedText& a, const RankedText& b) { return a.rank < b.rank; });
  std::vector<std::string> out;
  for (auto& item : items) {
    if (!item.value.empty()) out.push_back(std::move(item.value));
  }
  return out;
}

// Empty parts are skipped, so no separator is doubled or left at either end.
std::string Joined(std::initializer_list<const std::string*> parts, std::string_view between) {
  std::string out;
  for (const std::string* part : parts) {
    if (part->empty()) continue;
    if (!out.empty()) out += between;
    out += *part;
  }
  return out;
}

std::string OneLine(const AddressParts& a) {
  return Joined(
      {&a.po_box, &a.extended, &a.street, &a.locality, &a.region, &a.postal_code, &a.country},
      ", ");
}

}  // namespace

Contact ContactParts::ToContact() const& {
  ContactParts copy = *this;
  return std::move(copy).ToContact();
}

Contact ContactParts::ToContact() && {
  Contact c;
  // Name parts that are all empty count as none, and the formatted name is used instead.
  if (has_name_parts && !(family.empty() && given.empty() && additional.empty() &&
                          prefixes.empty() && suffixes.empty())) {
    c.vnev = std::move(family);
    // Additional names are more given names, in the order the file gives them ("Mária Anna");
    // honorific prefixes are the record's other name prefixes.
    c.knev = Joined({&given, &additional}, " ");
    c.enev = prefixes;
    if (!suffixes.empty()) c.dropped.push_back({"Név utótag", suffixes});
  } else if (!formatted.empty()) {
    // Example: "Mária Anna Kiss" gives the given names "Mária Anna" and the surname "Kiss".
    const std::size_t blank = formatted.rfind(' ');
    if (blank == std::string::npos) {
      c.vnev = formatted;
    } else {
      c.knev = formatted.substr(0, blank);
      c.vnev = formatted.substr(blank + 1);
    }
  }
  if (!addresses.empty()) {
    // Sorts this object's own addresses in place; the rvalue overload may reorder them.
    std::vector<AddressParts>& sorted = addresses;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AddressParts& a, const AddressParts& b) { return a.rank < b.rank; });
    AddressParts& a = sorted.front();
    std::tie(c.utca, c.hazsz) = SplitStreet(a.street);
    c.varos = std::move(a.locality);
    c.irsz = std::move(a.postal_code);
    c.orszag = CountryFromFile(a.country);
    if (!a.po_box.empty()) c.dropped.push_back({"Postafiók", a.po_box});
    if (!a.extended.empty()) c.dropped.push_back({"Cím kiegészítés", a.extended});
    if (!a.region.empty()) c.dropped.push_back({"Megye / régió", a.region});
    // Every other address goes to the report as one line, numbered from 2 in the sorted order
    // ("Cím/2", "Cím/3").
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const std::string line = OneLine(sorted[i]);
      if (!line.empty()) c.dropped.push_back({"Cím/" + std::to_string(i + 1), line});
    }
  }
  c.tel = Ordered(std::move(tel));
  c.email = Ordered(std::move(email));
  c.web = Ordered(std::move(web));
  // The parts' own dropped items follow those added here.
  for (auto& item : dropped) c.dropped.push_back(std::move(item));
  return c;
}

ContactParts::Sources ContactParts::SourcesOfRecord() const {
  // Keeps only non-empty entries, as Ordered does, and no more than the record has slots for.
  // Index i is thus the source of slot i+1.
  const auto ordered = [](std::vector<RankedText> items, std::size_t slots) {
    std::stable_sort(items.begin(), items.end(),
                     [](const RankedText& a, const RankedText& b) { return a.rank < b.rank; });
    std::vector<std::size_t> out;
    for (const auto& item : items) {
      if (out.size() < slots && !item.value.empty()) out.push_back(item.source);
    }
    return out;
  };
  Sources sources{ordered(tel, kTelSlots), ordered(email, kEmailSlots), ordered(web, kWebSlots)};
  if (!addresses.empty()) {
    // The first of the most preferred, as the stable sort of ToContact puts it in front.
    sources.address = std::min_element(addresses.begin(), addresses.end(),
                                       [](const auto& a, const auto& b) { return a.rank < b.rank; })
                          ->source;
  }
  return sources;
}

GivenNames SplitGivenNames(std::string_view knev) {
  // Either part empty would vanish in the join, and the blank with it.
  const std::size_t blank = knev.find(' ', 1);
  // A blank that ends the text would leave the additional names empty, so all of the text is the
  // given name.
  if (blank == std::string_view::npos || blank + 1 == knev.size()) return {knev, {}};
  return {knev.substr(0, blank), knev.substr(blank + 1)};
}

bool IsEmpty(const Contact& c) {
  for (const std::string* text :
       {&c.vnev, &c.knev, &c.tartalek, &c.enev, &c.orszag, &c.varos, &c.irsz, &c.utca, &c.hazsz}) {
    if (!text->empty()) return false;
  }
  const auto blank = [](const std::vector<std::string>& list) {
    return std::all_of(list.begin(), list.end(), [](const auto& s) { return s.empty(); });
  };
  // What has no field makes no record by itself.
  return blank(c.tel) && blank(c.email) && blank(c.web);
}

}  // namespace cimtekercs::interchange
