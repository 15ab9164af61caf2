// A vCard book as a user gathers one: the exports of seven programs joined into the single file of
// a sync tool, each card as its program writes it (2.1 with quoted-printable and its own base64,
// 3.0 folded base64, 4.0, lines ended CR CR LF, a file without a final line end joined with the
// next one, the sync tool's BEGIN:VADDRESSBOOK wrapper around them all).
#pragma once

#include <string>
#include <vector>

namespace cimtekercs::testing {

// Made-up base64 contents, long enough to be folded.
inline const std::string kJpegBase64 =
    "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQ"
    "ERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU";
// A second made-up base64 text. The 2.1 organiser card uses it as its KEY value, which starts on
// the line after the property's name.
inline const std::string kCertBase64 =
    "MIICajCCAdOgAwIBAgICBEUwDQYJKoZIhvcNAQEEBQAwdzELMAkGA1UEBhMCSFUxLDAqBgNVBAoTI1BlbGRhIEtmdC4g"
    "VGFudXNpdHZhbnlrZWxvIEtvenBvbnQxHDAaBgNVBAsTE0luZm9ybWF0aWthaSBPc3p0YWx5";

// base64 cut into lines of `width` characters, each line after the first begun by `indent`.
inline std::string Folded(const std::string& text, std::size_t first, std::size_t width,
                          const std::string& indent, const std::string& line_end) {
  // The first `first` characters stay on the property's own line. Each further piece of up to
  // `width` characters goes on a new line, begun by `line_end` and then `indent`. For example,
  // Folded(kJpegBase64, 50, 74, " ", "\r\r\n") keeps 50 characters beside the name and puts the
  // rest in pieces of 74, each after CR CR LF and one blank. With `first` 0, nothing stays beside
  // the name and the value begins on the next line.
  std::string out = text.substr(0, first);
  for (std::size_t at = first; at < text.size(); at += width) {
    out += line_end + indent + text.substr(at, width);
  }
  // No line end follows the last piece; each caller adds its own, and for the 2.1 values also the
  // blank line that ends base64.
  return out;
}

// Each program's cards as its export file holds them; the book is their files joined inside the
// wrapper.
struct ProgramExport {
  // A description of the export the card imitates; SixProgramsBook joins only the cards.
  const char* program;
  std::string card;
};

inline const std::vector<ProgramExport>& SixProgramsExports() {
  // The cards imitate seven exports, in this order: a 2.1 card with quoted-printable names and a
  // base64 photo ended by a blank line; a 3.0 card with item groups; a webmail card; a 4.0 card; a
  // card with CR CR LF line ends whose END:VCARD has no line end; a Windows-1250 2.1 card with a
  // certificate; and a card fetched from a CardDAV server. The vector is built on the first call
  // and returned by reference after that.
  static const std::vector<ProgramExport> exports = {
      {"a phone's 2.1 export: quoted-printable UTF-8, bare types, 2.1's base64 photo",
       "BEGIN:VCARD\r\nVERSION:2.1\r\n"
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Sz=C5=91l=C5=91s;=C3=81rp=C3=A1d;;;\r\n"
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Sz=C5=91l=C5=91s =C3=81rp=C3=A1d\r\n"
       "TEL;CELL;PREF:+36 30 222 2222\r\nTEL;HOME:+36 1 333 4444\r\nEMAIL;HOME:arpad@example.hu\r\n"
       "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Els=C5=91 sor=0D=0A=\r\nM=C3=A1sodik sor\r\n"
       "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Árpi;1;;;;;;;;;;;;;\r\n"
       "PHOTO;ENCODING=BASE64;JPEG:" +
           Folded(kJpegBase64, 60, 72, " ", "\r\n") + "\r\n\r\nEND:VCARD\r\n"},
      {"a phone's 3.0 export: item groups, a photo folded with two blanks, a year-less birthday",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Telefon//Nevjegyek 16.2//HU\r\n"
       "N:Kiss;Zsuzsanna;;;\r\nFN:Kiss Zsuzsanna\r\nORG:Egyetem;Matematika Intézet;\r\n"
       "item1.EMAIL;type=INTERNET;type=pref:zsuzsanna.kiss@egyetem.example.hu\r\n"
       "item1.X-ABLabel:_$!<Other>!$_\r\nTEL;type=CELL;type=VOICE;type=pref:+36 20 123 4567\r\n"
       "item2.ADR;type=HOME;type=pref:;;Petőfi Sándor utca 3.;Szeged;;6720;Magyarország\r\n"
       "item2.X-ABADR:hu\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-08-01\r\n"
       "PHOTO;ENCODING=b;TYPE=JPEG:" +
           Folded(kJpegBase64, 46, 74, "  ", "\r\n") + "\r\nEND:VCARD\r\n"},
      {"a webmail's 3.0 export: a long e-mail address, a labelled link, groups",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nagy Béla\r\nN:Nagy;Béla;;;\r\nNICKNAME:Béci\r\n"
       "EMAIL;TYPE=INTERNET;TYPE=HOME:bela.nagy.hosszu.cim@levelezo.example.com\r\n"
       "TEL;TYPE=CELL:+36 70 555 6666\r\nADR;TYPE=HOME:;;Kossuth tér 1.;Debrecen;;4024;HU\r\n"
       "item1.URL:https\\://bela.example.hu\r\nitem1.X-ABLabel:Blog\r\n"
       "CATEGORIES:myContacts,Barátok\r\nNOTE:Kérdezd meg a kerti bútorról\\, jövő héten.\r\n"
       "END:VCARD\r\n"},
      {"a desktop mail program's 4.0 export",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nPRODID:-//Levelezo 115//HU\r\n"
       "UID:9a1c7e32-5b1f-4d6f-8e0f-6b1a2f3c4d5e\r\nFN:Tóth Ildikó\r\nN:Tóth;Ildikó;;;\r\n"
       "EMAIL;PREF=1:ildiko.toth@example.org\r\nEMAIL:ildi@example.net\r\n"
       "TEL;VALUE=TEXT;TYPE=cell:+36 30 777 8888\r\nNOTE:Könyvklub\\nminden csütörtökön\r\n"
       "REV:20240315T101500Z\r\nEND:VCARD\r\n"},
      {"a phone's 3.0 export with lines ended CR CR LF and no final line end",
       "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Varga;Katalin;;;\r\r\nFN:Varga Katalin\r\r\n"
       "TEL;TYPE=CELL:+36 30 999 0000\r\r\nPHOTO;ENCODING=b;TYPE=JPEG:" +
           Folded(kJpegBase64, 50, 74, " ", "\r\r\n") + "\r\r\nEMAIL:kati@example.hu\r\r\nEND:VCARD"},
      {"a desktop organiser's 2.1 export: Windows-1250, a certificate on the lines after its name",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=Windows-1250:Fekete;G\xE1"
       "bor\r\nFN;CHARSET=Windows-1250:Fekete G\xE1"
       "bor\r\nORG:Pelda Kft.\r\nTITLE:igazgato\r\nTEL;WORK;VOICE:+36 1 222 3333\r\n"
       "ADR;WORK;PREF;CHARSET=Windows-1250:;;V\xE1"
       "ci \xFAt 99.;Budapest;;1138;Magyarorsz\xE1g\r\n"
       "LABEL;WORK;PREF;CHARSET=Windows-1250;ENCODING=QUOTED-PRINTABLE:V=E1ci =FAt 99.=0D=0A1138 "
       "Budapest\r\nX-MS-OL-DEFAULT-POSTAL-ADDRESS:2\r\n"
       "EMAIL;PREF;INTERNET:gabor.fekete@pelda.example.hu\r\nKEY;X509;ENCODING=BASE64:" +
           Folded(kCertBase64, 0, 76, "    ", "\r\n") +
           "\r\n\r\nREV:20240101T120000Z\r\nEND:VCARD\r\n"},
      {"a CardDAV server's card, as the sync tool fetched it",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c7b0d1e2-3f40-4a5b-9c6d-7e8f9a0b1c2d\r\n"
       "FN:Molnár Eszter\r\nN:Molnár;Eszter;;;\r\nTEL;TYPE=WORK:+36 1 444 5555\r\n"
       "X-CIMTEKERCS-CIM:Rózsa utca\\n7/b\\nMagyarország\r\n"
       "ADR:;;Rózsa utca 7/b;Budapest;;1064;Magyarország\r\nEND:VCARD\r\n"},
  };
  return exports;
}

// The sync tool's wrapper. It goes once before the first card and once after the last, not around
// each card.
inline const std::string kWrapperBeginning = "BEGIN:VADDRESSBOOK\r\n";
inline const std::string kWrapperEnding = "END:VADDRESSBOOK\r\n";

// The cards are joined as they are, with nothing between them. The card that lacks a final line
// end therefore has its END:VCARD followed by the next card's BEGIN:VCARD on the same line.
inline std::string SixProgramsBook() {
  std::string book = kWrapperBeginning;
  for (const ProgramExport& e : SixProgramsExports()) book += e.card;
  return book + kWrapperEnding;
}

}  // namespace cimtekercs::testing
