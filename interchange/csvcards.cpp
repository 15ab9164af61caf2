/*
 * Turns one CsvCardRow into vCard 3.0 text appended to `out`. AppendCsvCard writes FN (built
 * surname first from the name parts when the row has no formatted name), N only when some part
 * exists, then the single values, the labelled telephones, e-mails, web pages and addresses, the
 * groups as CATEGORIES, photo and note. Each labelled value goes through KindOf, which turns words
 * of its label into TYPE parameters; a label with no known word puts the line into a numbered
 * itemN group with an X-ABLABEL line, and one counter numbers these groups across the whole card.
 */
#include "interchange/csvcards.h"

#include <algorithm>
#include <string_view>

#include "interchange/vcardtext.h"
#include "phonebook/personvalues.h"

namespace cimtekercs::interchange {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool Has(const std::string& text, std::string_view word) {
  return text.find(word) != std::string::npos;
}

// What a label says as the standard's types, and the label itself where they do not say it all.
struct Kind {
  std::string types;   // ";TYPE=..." or empty
  std::string custom;  // a label of the user's own, for X-ABLABEL
};

// Example: TEL with "* Home fax" gives PREF from the star, then FAX and HOME from the words, so
// ";TYPE=PREF,FAX,HOME" and no custom label; "Partner" matches no word and becomes the custom
// label, in its own case.
Kind KindOf(std::string_view property, std::string label) {
  Kind kind;
  std::vector<std::string_view> types;
  if (property == "EMAIL") types.push_back("INTERNET");
  // The star is only taken as preferred at the very start, followed by a space.
  if (label.rfind("* ", 0) == 0) {
    types.push_back("PREF");
    label.erase(0, 2);
  }
  const std::string lower = Lower(label);
  const auto word = [&](std::string_view w, std::string_view type) {
    if (!Has(lower, w)) return false;
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    return true;
  };
  // An empty, "other" or "main" label adds no type, but it still needs no X-ABLABEL.
  bool known = lower.empty() || lower == "other" || lower == "main";
  if (property == "TEL") {
    // `|` rather than `||`, so every word is tested and each one found adds its type.
    known = word("mobile", "CELL") | known;
    known = word("cell", "CELL") | known;
    known = word("fax", "FAX") | known;
    known = word("pager", "PAGER") | known;
    known = word("primary", "PREF") | known;
  }
  known = word("home", "HOME") | known;
  known = word("work", "WORK") | known;
  known = word("business", "WORK") | known;
  for (std::size_t i = 0; i < types.size(); ++i) {
    kind.types += i == 0 ? ";TYPE=" : ",";
    kind.types += types[i];
  }
  if (!known) kind.custom = label;
  return kind;
}

void Line(std::string& out, std::string_view head, std::string_view value_escaped) {
  std::string line(head);
  line += ':';
  line += value_escaped;
  AppendFolded(out, line);
}

// A cell's line breaks, CR LF too, are the card's "\n".
std::string Escaped(std::string_view text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before LF is removed; a lone CR is kept.
    if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') lines += text[i];
  }
  std::string out;
  AppendEscaped(out, lines);
  return out;
}

std::string Structured(std::initializer_list<const std::string*> parts) {
  std::string out;
  bool first = true;
  for (const std::string* part : parts) {
    if (!first) out += ';';
    first = false;
    out += Escaped(*part);
  }
  return out;
}

// A value with its label: the label's types on the line, or the line and its label in a group.
void AppendLabelled(std::string& out, std::string_view property, const std::string& value,
              const std::string& label, int& group) {
  const Kind kind = KindOf(property, label);
  std::string head;
  // The counter is raised before use, so a card's first custom label is item1, and its X-ABLABEL
  // line below reuses the same number.
  if (!kind.custom.empty()) head = "item" + std::to_string(++group) + ".";
  head += property;
  head += kind.types;
  Line(out, head, value);
  if (!kind.custom.empty()) {
    Line(out, "item" + std::to_string(group) + ".X-ABLABEL", Escaped(kind.custom));
  }
}

// Google writes several values of a cell with " ::: " between them.
std::vector<std::string> CellValues(const std::string& cell) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = cell.find(" ::: ", start);
    // "a ::: b" gives {"a", "b"}; a cell without the separator, an empty one too, gives a single
    // value.
    out.push_back(cell.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return out;
    start = sep + 5;
  }
}

}  // namespace

bool CsvCardRow::Empty() const {
  // Texts, and the labelled lists, count only when a value is non-empty; addresses and groups
  // count by being present at all.
  for (const std::string* text : {&family, &given, &additional, &prefixes, &suffixes, &formatted,
                                  &birthday, &note, &nickname, &org, &department, &title, &photo}) {
    if (!text->empty()) return false;
  }
  for (const auto* list : {&tel, &email, &web}) {
    for (const Labelled& item : *list) {
      if (!item.value.empty()) return false;
    }
  }
  return addresses.empty() && groups.empty();
}

void AppendCsvCard(std::string& out, const CsvCardRow& row) {
  out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  std::string formatted = row.formatted;
  if (formatted.empty()) {
    // Surname first, as the program writes a name.
    for (const std::string* part :
         {&row.prefixes, &row.family, &row.given, &row.additional, &row.suffixes}) {
      if (part->empty()) continue;
      if (!formatted.empty()) formatted += ' ';
      formatted += *part;
    }
  }
  Line(out, "FN", Escaped(formatted));
  const bool parts = !row.family.empty() || !row.given.empty() || !row.additional.empty() ||
                     !row.prefixes.empty() || !row.suffixes.empty();
  // Without parts the name is the formatted one alone: the reading splits it as it splits FN.
  if (parts) {
    Line(out, "N",
         Structured({&row.family, &row.given, &row.additional, &row.prefixes, &row.suffixes}));
  }
  if (!row.nickname.empty()) Line(out, "NICKNAME", Escaped(row.nickname));
  if (!row.birthday.empty()) {
    // A birthday that parses as a date is written with the parameters and value CardDate gives;
    // anything else is kept as escaped text.
    if (const auto date = ParseTypedDate(row.birthday)) {
      const TCardDate written = CardDate(*date, false);
      Line(out, "BDAY" + written.params, written.value);
    } else {
      Line(out, "BDAY;VALUE=text", Escaped(row.birthday));
    }
  }
  if (!row.org.empty() || !row.department.empty()) {
    // With a department the value is the structured "org;department", otherwise the organisation
    // alone.
    Line(out, "ORG", row.department.empty() ? Escaped(row.org)
                                            : Structured({&row.org, &row.department}));
  }
  if (!row.title.empty()) Line(out, "TITLE", Escaped(row.title));
  // Shared by every labelled property below, so item groups stay unique within the card.
  int group = 0;
  const std::pair<std::string_view, const std::vector<CsvCardRow::Labelled>*> lists[] = {
      {"TEL", &row.tel}, {"EMAIL", &row.email}, {"URL", &row.web}};
  for (const auto& [property, list] : lists) {
    for (const CsvCardRow::Labelled& item : *list) {
      for (const std::string& value : CellValues(item.value)) {
        // Each value of a " ::: " cell becomes its own line with the item's label; empty pieces
        // are skipped.
        if (!value.empty()) AppendLabelled(out, property, Escaped(value), item.label, group);
      }
    }
  }
  for (const CsvCardRow::LabelledAddress& a : row.addresses) {
    const AddressParts& p = a.parts;
    AppendLabelled(out, "ADR",
             Structured({&p.po_box, &p.extended, &p.street, &p.locality, &p.region,
                         &p.postal_code, &p.country}),
             a.label, group);
  }
  if (!row.groups.empty()) {
    std::string value;
    for (const std::string& name : row.groups) {
      if (!value.empty()) value += ',';
      value += Escaped(name);
    }
    Line(out, "CATEGORIES", value);
  }
  // The photo is written as a URI, unescaped.
  if (!row.photo.empty()) Line(out, "PHOTO;VALUE=uri", row.photo);
  if (!row.note.empty()) Line(out, "NOTE", Escaped(row.note));
  out += "END:VCARD\r\n";
}

}  // namespace cimtekercs::interchange
