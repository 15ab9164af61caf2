// Writes records as vCard 3.0 or 4.0: UTF-8, escaped, folded at 75 octets, CRLF line ends.
#pragma once

#include <string>

#include "interchange/contact.h"
#include "interchange/textsink.h"
#include "phonebook/adatlap.h"
#include "phonebook/recordsource.h"
#include "phonebook/recordstore.h"

namespace cimtekercs::interchange {

enum class VCardVersion { V3, V4 };

// One card with N, FN, ADR, TEL, EMAIL, URL and a UID made from its text (the same for the same
// record in every export); empty slots are left out.
void AppendVCard(std::string& out, const TAdatlap& record, VCardVersion version);

// A contact as a vCard 3.0 card, as AppendVCard writes a record's, its texts whole, without UID.
void AppendContactCard(std::string& out, const Contact& contact);

// Every record in list order, except all-zero ones (begun and never committed), handed to `sink`
// block by block as they are read. TIOError passes through.
void WriteVCards(const RecordSource& records, VCardVersion version, const TextSink& sink);
// The same as one text.
std::string WriteVCards(const RecordStore& records, VCardVersion version);

}  // namespace cimtekercs::interchange
