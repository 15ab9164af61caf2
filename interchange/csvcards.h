// A row of another program's CSV export (Google Contacts, Outlook) as a vCard book's card: every
// column the card has a place for, whole.
#pragma once

#include <string>
#include <vector>

#include "interchange/contactparts.h"

namespace cimtekercs::interchange {

struct CsvCardRow {
  // A telephone, e-mail address, web page or address with the label the export gave it ("Mobile",
  // "* Work": the star marks the preferred one).
  struct Labelled {
    std::string value, label;
  };
  struct LabelledAddress {
    AddressParts parts;
    std::string label;
  };
  std::string family, given, additional, prefixes, suffixes, formatted;
  std::vector<Labelled> tel, email, web;
  std::vector<LabelledAddress> addresses;
  std::string birthday, note, nickname, org, department, title, photo;
  std::vector<std::string> groups;

  bool Empty() const;
};

// The row as a vCard 3.0 card: FN and N, then every value it holds. A label becomes the types the
// standard has for it (Mobile: CELL, Work: WORK, Home fax: HOME,FAX), any other the card's own
// label (X-ABLABEL, as address books write it); a birthday that is a date is written as a card
// writes dates, any other as text.
void AppendCsvCard(std::string& out, const CsvCardRow& row);

}  // namespace cimtekercs::interchange
