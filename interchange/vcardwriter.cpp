#include "interchange/vcardwriter.h"

#include "interchange/addressrules.h"
#include "interchange/contactparts.h"
#include "interchange/contactrecord.h"
#include "interchange/vcardtext.h"
#include "phonebook/hugepages.h"

namespace cimtekercs::interchange {
namespace {

void AppendProperty(std::string& out, std::string& line, std::string_view head,
                    std::initializer_list<std::string_view> components) {
  line.assign(head);
  line += ':';
  bool first = true;
  for (const auto component : components) {
    if (!first) line += ';';
    first = false;
    AppendEscaped(line, component);
  }
  AppendFolded(out, line);
}

std::string FormattedName(const Contact& c) {
  // As the record holds it, surname first: "dr. Szőke Ödön" is how a Hungarian reads the name.
  std::string name;
  for (const std::string* part : {&c.enev, &c.vnev, &c.knev}) {
    if (part->empty()) continue;
    if (!name.empty()) name += ' ';
    name += *part;
  }
  return name;
}

// With `uid` the card ends with a UID made from its text: readers that keep one file per card, or
// find a card again by it, need one, the same one in each export.
void AppendCard(std::string& out, std::string& line, const Contact& c, VCardVersion version,
                bool uid) {
  const std::size_t start = out.size();
  out += "BEGIN:VCARD\r\n";
  out += version == VCardVersion::V4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  AppendProperty(out, line, "FN", {FormattedName(c)});
  // The standard's N: family; given; additional names; honorific prefixes; suffixes. The record's
  // given name field holds the given name first and any further ones after it.
  const GivenNames names = SplitGivenNames(c.knev);
  AppendProperty(out, line, "N", {c.vnev, names.given, names.additional, c.enev, ""});
  if (!c.utca.empty() || !c.hazsz.empty() || !c.varos.empty() || !c.irsz.empty() ||
      !c.orszag.empty()) {
    AppendProperty(
        out, line, "ADR",
        {"", "", JoinStreet(c.utca, c.hazsz), c.varos, "", c.irsz, CountryForFile(c.orszag)});
    if (!AddressSurvivesFile(c.utca, c.hazsz, c.orszag)) {
      line.assign(kExactAddressProperty);
      line += ':';
      line += ExactAddressValue(c.utca, c.hazsz, c.orszag);
      AppendFolded(out, line);
    }
  }
  const std::string_view tel = version == VCardVersion::V4 ? "TEL;VALUE=text" : "TEL";
  for (const auto& number : c.tel) {
    if (!number.empty()) AppendProperty(out, line, tel, {number});
  }
  for (const auto& address : c.email) {
    if (!address.empty()) AppendProperty(out, line, "EMAIL", {address});
  }
  for (const auto& address : c.web) {
    if (!address.empty()) AppendProperty(out, line, "URL", {address});
  }
  if (uid) {
    // Made from the card as 3.0 writes it: the same in an export of either version.
    std::string three;
    if (version == VCardVersion::V4) AppendCard(three, line, c, VCardVersion::V3, false);
    const std::string_view before_end =
        std::string_view(three).substr(0, three.empty() ? 0 : three.size() - 11);  // END:VCARD
    line = "UID:" + ContentUrnUuid(version == VCardVersion::V4 ? before_end
                                                               : std::string_view(out).substr(start));
    AppendFolded(out, line);
  }
  out += "END:VCARD\r\n";
}

}  // namespace

void AppendVCard(std::string& out, const TAdatlap& record, VCardVersion version) {
  std::string line;
  AppendCard(out, line, RecordToContact(record), version, true);
}

void AppendContactCard(std::string& out, const Contact& contact) {
  std::string line;
  AppendCard(out, line, contact, VCardVersion::V3, false);
}

void WriteVCards(const RecordSource& records, VCardVersion version, const TextSink& sink) {
  std::string out;
  out.reserve(kTextBlock + 8192);
  std::string line;
  Contact contact;
  records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t) {
    for (std::size_t i = 0; i < count; ++i) {
      if (IsBlank(first[i])) continue;
      RecordToContact(first[i], contact);
      AppendCard(out, line, contact, version, true);
      PassOn(out, sink);
    }
    return true;
  });
  PassOn(out, sink, /*last=*/true);
}

std::string WriteVCards(const RecordStore& records, VCardVersion version) {
  std::string out;
  // Room for long cards: pages of it never written cost nothing.
  ReserveWithHugePages(out, records.Size() * 512);
  WriteVCards(StoreRecordSource(records), version,
              [&out](std::string_view block) { out.append(block); });
  return out;
}

}  // namespace cimtekercs::interchange
