// The text rules of vCard values: escapes, structured values, folding of long lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cimtekercs::interchange {

// Carries the record's street, house number and country where the address property alone would not
// give them back exactly (a house number typed into the street, a country spelt "Hungary", ...).
inline constexpr std::string_view kExactAddressProperty = "X-CIMTEKERCS-CIM";

// Its value: the three texts, escaped as text, with an escaped line break ("\n") between them. A
// server that does not know the property keeps it as text: it escapes ';' and ',' and writes a
// line break as "\n", so this form comes back byte for byte, where components split at ';' (the
// form written before) came back as "Fő tér\;12\;Magyarország", one street.
std::string ExactAddressValue(std::string_view utca, std::string_view hazsz,
                              std::string_view orszag);
// The three texts of either form, also of the older one as such a server rewrote it.
std::vector<std::string> ExactAddressParts(std::string_view value);

// Undoes \\ \, \; \n \N (and \r, which this program writes for a carriage return).
std::string Unescaped(std::string_view value);
// Escapes backslash, comma, semicolon, line feed and carriage return.
void AppendEscaped(std::string& out, std::string_view text);

// A structured value (N, ADR): components split at unescaped ';'. With `lists`, a component's
// values split at unescaped ',' are joined by a blank (vCard 3.0 and 4.0); 2.1 has no such lists.
std::vector<std::string> SplitStructured(std::string_view value, bool lists);

// A new card's UID: "urn:uuid:" and a random (version 4) UUID.
std::string NewUrnUuid();
// An exported card's UID where it has none: "urn:uuid:" and a UUID made from the card's text
// (version 8, the form for UUIDs made otherwise), so that the same card exported again gets the
// same one.
std::string ContentUrnUuid(std::string_view content);

// Appends one content line folded at 75 octets (never inside a UTF-8 character), ended by CRLF; a
// line of kFoldAt octets or fewer goes as it is.
inline constexpr std::size_t kFoldAt = 75;
void AppendFolded(std::string& out, std::string_view line);

// One property's content line as a book writes it (name, parameters, ':', value), folded by
// AppendFolded.
void AppendPropertyLine(std::string& out, std::string_view name, std::string_view params,
                        std::string_view value);
// Whether `written` holds exactly the bytes AppendPropertyLine gives for the property; `scratch`
// is room for a folded line.
bool WrittenAsPropertyLine(std::string_view written, std::string_view name, std::string_view params,
                           std::string_view value, std::string& scratch);

}  // namespace cimtekercs::interchange
