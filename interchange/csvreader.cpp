#include "interchange/csvreader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interchange/charsets.h"
#include "interchange/contactparts.h"
#include "interchange/contactrecord.h"
#include "interchange/csvcards.h"
#include "interchange/csvcolumns.h"
#include "interchange/csvtext.h"
#include "interchange/importerror.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardwriter.h"
#include "phonebook/adatlap.h"
#include "phonebook/utf8.h"

namespace cimtekercs::interchange {
namespace {

enum class Role {
  None,
  Given,
  Family,
  Additional,
  Prefix,
  Suffix,
  Formatted,
  Tel,
  TelLabel,
  Email,
  EmailLabel,
  Web,
  WebLabel,
  Street,
  MoreStreet,
  City,
  Region,
  PostalCode,
  Country,
  PoBox,
  Extended,
  AddressLabel,
  AddressFormatted,  // the address's parts written as one text: kept as its parts
  // What only a vCard book's card has a place for.
  Birthday,
  Note,
  Nickname,
  OrgName,
  OrgTitle,
  OrgDepartment,
  Groups,
  Photo,
};

bool CardOnly(Role role) { return role >= Role::Birthday; }

// What a column of another program's export holds; `group` tells numbered columns apart
// ("Phone 2 - Value", "Business Street").
struct Column {
  Role role = Role::None;
  int group = 0;
};

std::string Lower(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Google Contacts: "Given Name" or "First Name", and numbered groups such as "Phone 1 - Value",
// "E-mail 2 - Label", "Address 1 - Street".
Column GoogleColumn(const std::string& h) {
  static const std::map<std::string, Role> kNames = {
      {"given name", Role::Given},
      {"first name", Role::Given},
      {"family name", Role::Family},
      {"last name", Role::Family},
      {"additional name", Role::Additional},
      {"middle name", Role::Additional},
      {"name prefix", Role::Prefix},
      {"name suffix", Role::Suffix},
      {"name", Role::Formatted},
      {"birthday", Role::Birthday},
      {"notes", Role::Note},
      {"nickname", Role::Nickname},
      {"group membership", Role::Groups},
      {"labels", Role::Groups},
      {"photo", Role::Photo},
      {"organization name", Role::OrgName},
      {"organization title", Role::OrgTitle},
      {"organization department", Role::OrgDepartment},
  };
  if (const auto it = kNames.find(h); it != kNames.end()) return {it->second, 0};
  const std::size_t dash = h.find(" - ");
  if (dash == std::string::npos) return {};
  const std::string left = h.substr(0, dash);
  const std::string part = h.substr(dash + 3);
  const std::size_t blank = left.rfind(' ');
  if (blank == std::string::npos) return {};
  const std::string kind = left.substr(0, blank);
  int group = 0;
  for (const char c : left.substr(blank + 1)) {
    if (c < '0' || c > '9' || group > 100000) return {};
    group = group * 10 + (c - '0');
  }
  const bool label = part == "type" || part == "label";
  if (kind == "phone")
    return {part == "value" ? Role::Tel : label ? Role::TelLabel : Role::None, group};
  if (kind == "e-mail")
    return {part == "value" ? Role::Email : label ? Role::EmailLabel : Role::None, group};
  if (kind == "website")
    return {part == "value" ? Role::Web : label ? Role::WebLabel : Role::None, group};
  if (kind == "organization") {
    // A card has one organisation: the first.
    if (group != 1) return {};
    if (part == "name") return {Role::OrgName, group};
    if (part == "title") return {Role::OrgTitle, group};
    if (part == "department") return {Role::OrgDepartment, group};
    return {};
  }
  if (kind != "address") return {};
  static const std::map<std::string, Role> kParts = {
      {"street", Role::Street},
      {"city", Role::City},
      {"region", Role::Region},
      {"postal code", Role::PostalCode},
      {"country", Role::Country},
      {"po box", Role::PoBox},
      {"extended address", Role::Extended},
      {"type", Role::AddressLabel},
      {"label", Role::AddressLabel},
      {"formatted", Role::AddressFormatted},
  };
  if (const auto it = kParts.find(part); it != kParts.end()) return {it->second, group};
  return {};
}

// Outlook: "First Name", "Last Name", the Home, Business and Other addresses, telephone columns by
// kind, "E-mail Address", "E-mail 2 Address", "Web Page".
Column OutlookColumn(const std::string& h) {
  static const std::map<std::string, Column> kColumns = {
      {"first name", {Role::Given, 0}},       {"last name", {Role::Family, 0}},
      {"middle name", {Role::Additional, 0}}, {"title", {Role::Prefix, 0}},
      {"suffix", {Role::Suffix, 0}},          {"primary phone", {Role::Tel, -1}},
      {"e-mail address", {Role::Email, 1}},   {"e-mail 2 address", {Role::Email, 2}},
      {"e-mail 3 address", {Role::Email, 3}}, {"web page", {Role::Web, 1}},
      {"personal web page", {Role::Web, 2}},
      {"birthday", {Role::Birthday, 0}},      {"notes", {Role::Note, 0}},
      {"nickname", {Role::Nickname, 0}},      {"company", {Role::OrgName, 0}},
      {"job title", {Role::OrgTitle, 0}},     {"department", {Role::OrgDepartment, 0}},
      {"categories", {Role::Groups, 0}},
  };
  if (const auto it = kColumns.find(h); it != kColumns.end()) return it->second;
  static const std::pair<const char*, int> kAddressGroups[] = {
      {"home ", 1}, {"business ", 2}, {"other ", 3}};
  for (const auto& [prefix, group] : kAddressGroups) {
    if (h.rfind(prefix, 0) != 0) continue;
    static const std::map<std::string, Role> kParts = {
        {"street", Role::Street},          {"street 2", Role::MoreStreet},
        {"street 3", Role::MoreStreet},    {"city", Role::City},
        {"state", Role::Region},           {"postal code", Role::PostalCode},
        {"country/region", Role::Country}, {"country", Role::Country},
        {"po box", Role::PoBox},           {"post office box", Role::PoBox},
    };
    if (const auto it = kParts.find(h.substr(std::string_view(prefix).size()));
        it != kParts.end()) {
      return {it->second, group};
    }
  }
  if (EndsWith(h, "phone") || EndsWith(h, "phone 2") || EndsWith(h, "fax") || h == "pager" ||
      h == "callback" || h == "isdn" || h == "telex") {
    return {Role::Tel, 0};
  }
  return {};
}

bool IsGoogle(const std::vector<std::string>& headings) {
  for (const auto& h : headings) {
    const Role role = GoogleColumn(h).role;
    if (role == Role::Tel || role == Role::Email || role == Role::Web || role == Role::Street) {
      return true;
    }
  }
  return false;
}

bool IsOutlook(const std::vector<std::string>& headings) {
  for (const auto& h : headings) {
    if (h == "e-mail address" || h == "home phone" || h == "business phone" ||
        h == "mobile phone" || h == "home street" || h == "business street") {
      return true;
    }
  }
  return false;
}

// Google puts several values of one kind into a cell, " ::: " between them.
std::vector<std::string> CellValues(const std::string& cell) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = cell.find(" ::: ", start);
    out.push_back(cell.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return out;
    start = sep + 5;
  }
}

void AppendTo(std::string& text, const std::string& more, std::string_view between) {
  if (more.empty()) return;
  if (!text.empty()) text += between;
  text += more;
}

// The groups a cell names: Google's " ::: " between them, without its own "* myContacts" that
// every contact is in (the star of its other groups of its own goes); Outlook's ";" between them.
std::vector<std::string> GroupNames(const std::string& cell) {
  std::vector<std::string> out;
  for (std::string name : CellValues(cell)) {
    for (std::size_t start = 0; start <= name.size();) {
      std::size_t end = name.find(';', start);
      if (end == std::string::npos) end = name.size();
      std::string one = name.substr(start, end - start);
      start = end + 1;
      while (!one.empty() && one.front() == ' ') one.erase(0, 1);
      while (!one.empty() && one.back() == ' ') one.pop_back();
      if (one == "* myContacts") continue;
      if (one.rfind("* ", 0) == 0) one.erase(0, 2);
      if (!one.empty()) out.push_back(std::move(one));
    }
  }
  return out;
}

// The card's label of an Outlook column by its heading ("mobile phone", "business fax"), or of an
// address by its group (home, business, other).
std::string OutlookLabel(const std::string& heading, Role role, int group) {
  if (role == Role::Tel) return group < 0 ? "primary" : heading;
  static const char* kAddressLabels[] = {"", "home", "business", "other"};
  if (group >= 1 && group <= 3) return kAddressLabels[group];
  return {};
}

// `headings` as the file writes them, for the report. With `card` (a vCard book's import) the
// row's values also go there with their labels, and what only a card has a place for is no
// longer left out.
ContactParts PartsOfRow(const std::vector<Column>& columns, const std::vector<std::string>& headings,
                        const std::vector<std::string>& row, bool outlook = false,
                        CsvCardRow* card = nullptr) {
  ContactParts p;
  // The labels of each group, for the card.
  std::map<std::pair<Role, int>, std::string> labels;
  // Labels first: a preferred entry is marked "* " in its group's label ("* Mobile").
  std::map<std::pair<Role, int>, bool> preferred;
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    const Role r = columns[i].role;
    if (r == Role::TelLabel || r == Role::EmailLabel || r == Role::WebLabel ||
        r == Role::AddressLabel) {
      preferred[{r, columns[i].group}] = row[i].rfind("*", 0) == 0;
      labels[{r, columns[i].group}] = row[i];
    }
    // A label only orders its group's entries: the record keeps no kind of number or address.
    // A card keeps the labels and what only it has a place for.
    const bool label = r == Role::TelLabel || r == Role::EmailLabel || r == Role::WebLabel ||
                       r == Role::AddressLabel;
    const bool unkept = r == Role::None || (card == nullptr && (label || CardOnly(r)));
    if (unkept && !row[i].empty()) {
      p.dropped.push_back({headings[i], row[i]});
    }
  }
  const auto rank = [&](Role label, int group) {
    const auto it = preferred.find({label, group});
    return it != preferred.end() && it->second ? 1 : kNotPreferred;
  };
  std::map<int, std::vector<RankedText>> tel, email, web;
  std::map<int, AddressParts> addresses;
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    const Column& col = columns[i];
    const std::string& cell = row[i];
    switch (col.role) {
      case Role::Given:
        p.given = cell;
        p.has_name_parts = true;
        break;
      case Role::Family:
        p.family = cell;
        p.has_name_parts = true;
        break;
      case Role::Additional:
        p.additional = cell;
        p.has_name_parts = true;
        break;
      case Role::Prefix:
        p.prefixes = cell;
        p.has_name_parts = true;
        break;
      case Role::Suffix:
        p.suffixes = cell;
        p.has_name_parts = true;
        break;
      case Role::Formatted:
        p.formatted = cell;
        break;
      case Role::Tel:
        for (auto& v : CellValues(cell)) {
          // Outlook's "Primary Phone" is group -1: the preferred number.
          tel[col.group].push_back({v, col.group < 0 ? 1 : rank(Role::TelLabel, col.group)});
        }
        if (card && !cell.empty()) {
          card->tel.push_back({cell, outlook ? OutlookLabel(headings[i], col.role, col.group)
                                             : labels[{Role::TelLabel, col.group}]});
        }
        break;
      case Role::Email:
        for (auto& v : CellValues(cell)) {
          email[col.group].push_back({v, rank(Role::EmailLabel, col.group)});
        }
        if (card && !cell.empty()) card->email.push_back({cell, labels[{Role::EmailLabel, col.group}]});
        break;
      case Role::Web:
        for (auto& v : CellValues(cell))
          web[col.group].push_back({v, rank(Role::WebLabel, col.group)});
        if (card && !cell.empty()) card->web.push_back({cell, labels[{Role::WebLabel, col.group}]});
        break;
      case Role::Birthday:
        if (card) card->birthday = cell;
        break;
      case Role::Note:
        if (card) card->note = cell;
        break;
      case Role::Nickname:
        if (card) card->nickname = cell;
        break;
      case Role::OrgName:
        if (card) card->org = cell;
        break;
      case Role::OrgTitle:
        if (card) card->title = cell;
        break;
      case Role::OrgDepartment:
        if (card) card->department = cell;
        break;
      case Role::Groups:
        if (card) {
          for (std::string& name : GroupNames(cell)) card->groups.push_back(std::move(name));
        }
        break;
      case Role::Photo:
        if (card) card->photo = cell;
        break;
      case Role::Street:
        AppendTo(addresses[col.group].street, cell, ", ");
        break;
      case Role::MoreStreet:
        AppendTo(addresses[col.group].extended, cell, ", ");
        break;
      case Role::City:
        addresses[col.group].locality = cell;
        break;
      case Role::Region:
        addresses[col.group].region = cell;
        break;
      case Role::PostalCode:
        addresses[col.group].postal_code = cell;
        break;
      case Role::Country:
        addresses[col.group].country = cell;
        break;
      case Role::PoBox:
        addresses[col.group].po_box = cell;
        break;
      case Role::Extended:
        AppendTo(addresses[col.group].extended, cell, ", ");
        break;
      default:
        break;
    }
  }
  const auto flatten = [](std::map<int, std::vector<RankedText>>& groups,
                          std::vector<RankedText>& out) {
    for (auto& [group, items] : groups) out.insert(out.end(), items.begin(), items.end());
  };
  flatten(tel, p.tel);
  flatten(email, p.email);
  flatten(web, p.web);
  for (auto& [group, a] : addresses) {
    if (a.street.empty() && a.extended.empty() && a.locality.empty() && a.region.empty() &&
        a.postal_code.empty() && a.country.empty() && a.po_box.empty()) {
      continue;
    }
    a.rank = rank(Role::AddressLabel, group);
    p.addresses.push_back(a);
    if (card) {
      card->addresses.push_back(
          {a, outlook ? OutlookLabel({}, Role::Street, group) : labels[{Role::AddressLabel, group}]});
    }
  }
  if (card) {
    card->family = p.family;
    card->given = p.given;
    card->additional = p.additional;
    card->prefixes = p.prefixes;
    card->suffixes = p.suffixes;
    card->formatted = p.formatted;
  }
  return p;
}

// The row into `c`, whose texts keep their room from the row before.
void OwnRow(const std::vector<std::optional<std::size_t>>& columns,
            const std::vector<std::string>& headings, const std::vector<std::string>& row,
            Contact& c) {
  std::string* singles[kOwnSingleFields] = {&c.vnev,  &c.knev, &c.tartalek, &c.enev, &c.orszag,
                                            &c.varos, &c.irsz, &c.utca,     &c.hazsz};
  for (std::string* single : singles) single->clear();
  for (auto* list : {&c.tel, &c.email, &c.web}) {
    for (std::string& text : *list) text.clear();
  }
  c.tel.resize(kTelSlots);
  c.email.resize(kEmailSlots);
  c.web.resize(kWebSlots);
  c.dropped.clear();
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i >= columns.size()) {
      if (!row[i].empty()) c.dropped.push_back({std::to_string(i + 1) + ". oszlop", row[i]});
      continue;
    }
    if (!columns[i]) {
      if (!row[i].empty()) c.dropped.push_back({headings[i], row[i]});
      continue;
    }
    std::size_t k = *columns[i];
    if (k < kOwnSingleFields) {
      *singles[k] = row[i];
    } else if ((k -= kOwnSingleFields) < kTelSlots) {
      c.tel[k] = row[i];
    } else if ((k -= kTelSlots) < kEmailSlots) {
      c.email[k] = row[i];
    } else {
      c.web[k - kEmailSlots] = row[i];
    }
  }
}

// How the file's bytes become text. UTF-8 when it has a byte order mark or when its valid
// characters beyond ASCII outnumber its broken ones: a broken one is then one bad byte in a
// UTF-8 file, read as U+FFFD in its field (and reported with its contact). Otherwise it was
// written in the Windows code page of Central Europe, where most Hungarian letters are single
// bytes that UTF-8 never allows.
enum class Decoding { Utf8, Utf8Repaired, Windows1250 };

Decoding ChooseDecoding(std::string_view bytes, bool bom) {
  std::size_t valid = 0, broken = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const utf8::TDecoded read = utf8::DecodeAt(bytes, i);
    (read.valid ? valid : broken) += 1;
    i += read.length;
  }
  if (broken == 0) return Decoding::Utf8;
  return bom || valid > broken ? Decoding::Utf8Repaired : Decoding::Windows1250;
}

// The fields' bytes as UTF-8 text. The separators and quotes are ASCII in either encoding, so the
// rows are split before their fields are decoded.
void Decode(std::vector<std::string>& fields, Decoding decoding) {
  if (decoding == Decoding::Utf8) return;
  for (std::string& field : fields) {
    if (decoding == Decoding::Utf8Repaired) {
      if (!IsValidUtf8(field)) field = ToUtf8(field, Charset::Utf8);
    } else if (std::any_of(field.begin(), field.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      field = ToUtf8(field, Charset::Windows1250);
    }
  }
}

// What a card cannot keep of a row, noted as the records' import notes it.
void NoteDropped(ImportResult& result, std::size_t number, const std::string& name,
                 const std::vector<DroppedItem>& dropped) {
  for (const DroppedItem& item : dropped) {
    if (result.notes.size() >= ImportResult::kKeptNotes) return;
    ImportNote note{number, Excerpt(name), Excerpt(item.field), ImportNote::Kind::Dropped, {}, {}};
    note.value = Excerpt(item.value, &note.value_chars);
    if (note.value.size() == item.value.size()) note.value_chars = 0;
    result.notes.push_back(std::move(note));
  }
}

// The rows as records, or with `cards` as a vCard book's cards' text.
ImportResult ReadRows(std::string_view bytes, RecordBatchSink sink, std::string* cards) {
  const bool sink_given = static_cast<bool>(sink);
  ImportResult result(std::move(sink));
  const bool bom = WithoutBom(bytes).size() != bytes.size();
  bytes = WithoutBom(bytes);
  const Decoding decoding = ChooseDecoding(bytes, bom);
  if (decoding == Decoding::Windows1250) {
    result.warnings.push_back("a file nem UTF-8: Windows-1250 szerint olvasva");
  }
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    throw ImportError("A file üres");
  }
  CsvRows rows(bytes, DetectSeparator(bytes));
  std::vector<std::string> row;
  rows.Next(row);
  Decode(row, decoding);
  // No heading of any known export is long: a long first line is no heading row at all.
  constexpr std::size_t kLongestHeading = 200;
  std::vector<std::string> headings;
  for (const auto& h : row) headings.push_back(h.size() <= kLongestHeading ? Lower(h) : "");
  const std::vector<std::string> written_headings = row;

  std::vector<std::optional<std::size_t>> own;
  bool any_own = false;
  for (const auto& h : headings) {
    own.push_back(OwnColumn(h));
    any_own = any_own || own.back().has_value();
  }
  std::vector<Column> columns;
  bool outlook = false;
  if (!any_own) {
    const bool google = IsGoogle(headings);
    if (!google && !IsOutlook(headings)) {
      throw ImportError(
          "A file nem vCard, és CSV-fejléce sem ismert: a program saját oszlopai (Vezetéknév, "
          "Keresztnév, ...), vagy a Google Contacts, illetve az Outlook exportjának oszlopai "
          "kellenek");
    }
    outlook = !google;
    for (const auto& h : headings) columns.push_back(google ? GoogleColumn(h) : OutlookColumn(h));
  } else {
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (!own[i] && !row[i].empty()) {
        result.Warn("ismeretlen oszlop, kihagyva: " + row[i]);
      }
    }
  }

  // Room for the rows once: a row per line end, no more than rows of every heading's field fit.
  const auto line_ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  ReserveRecords(
      result.records,
      std::min({line_ends, bytes.size() / std::max<std::size_t>(headings.size(), 1),
                std::size_t{1} << 20, sink_given ? ImportResult::kRecordBatch : SIZE_MAX}));
  std::size_t number = 0;
  Contact contact;
  CsvCardRow card;
  while (rows.Next(row)) {
    ++number;
    Decode(row, decoding);
    if (cards != nullptr) {
      // Every row of the program's own columns is a card; another export's empty row is none.
      // What the card cannot keep: the columns it has no place for (a second address is no
      // such thing, as it is for a record).
      std::vector<DroppedItem> dropped;
      if (any_own) {
        OwnRow(own, written_headings, row, contact);
        AppendContactCard(*cards, contact);
        dropped = std::move(contact.dropped);
      } else {
        card = CsvCardRow{};
        dropped = PartsOfRow(columns, written_headings, row, outlook, &card).dropped;
        if (card.Empty()) {
          if (!dropped.empty()) {
            result.warnings.push_back(std::to_string(number) +
                                      ". névjegy: nincs benne névjegybe írható adat, kimaradt");
          }
          continue;
        }
        AppendCsvCard(*cards, card);
        contact.vnev = card.family;
        contact.knev = card.given;
      }
      NoteDropped(result, number, contact.vnev + (contact.vnev.empty() ? "" : " ") + contact.knev,
                  dropped);
      continue;
    }
    if (any_own) {
      OwnRow(own, written_headings, row, contact);
    } else {
      contact = PartsOfRow(columns, written_headings, row).ToContact();
    }
    if (!any_own && IsEmpty(contact)) {
      if (!contact.dropped.empty()) {
        result.warnings.push_back(std::to_string(number) +
                                  ". névjegy: nincs benne adatlapba írható adat, kimaradt");
      }
      continue;
    }
    result.AddRecord(ContactToRecord(contact, number, result.notes));
  }
  result.PassOnRecords();
  if (rows.Unterminated()) {
    result.Warn("az utolsó idézőjeles mező nincs lezárva: a file végéig tart");
  }
  return result;
}

}  // namespace

ImportResult ReadCsv(std::string_view bytes, RecordBatchSink sink) {
  return ReadRows(bytes, std::move(sink), nullptr);
}

ImportResult ReadCsvCards(std::string_view bytes) {
  std::string text;
  ImportResult rows = ReadRows(bytes, {}, &text);
  ImportResult cards = ReadVCardBook(text);
  cards.warnings.insert(cards.warnings.begin(), rows.warnings.begin(), rows.warnings.end());
  cards.notes = std::move(rows.notes);
  return cards;
}

}  // namespace cimtekercs::interchange
