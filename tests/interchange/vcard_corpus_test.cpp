// A corpus of cards as phones, mail programs, address-book servers and spreadsheet exports write
// them, opened as a vCard book and saved: every card keeps every property and value.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/vcardbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "tests/interchange/streamcheck.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

// Made-up binary contents, as base64.
const std::string kJpeg =
    "/9j/4KVNyhglMLsdbRMs3tYjey7ZHj9yH8sZcRdElNZJPJ1cNGC+MSAeaf7aoO7ouZl/XHwpmf2v5ZMlPNZUr0361xQ"
    "noK6z/ukjL4ryIR+e5JHFsQvstVY7/B5vk0J+y8j+KVXlzY5G3I7Ut8J2TSpaTXZ3BvhdhpACSta9o0Ab6cjLzMk19s0"
    "fYSJq4VM4rho0AE0zug0kasBMgbG68j47+e71958rSTSvh/VSC2m5Sw2YLoW7VbZyqHJjes10Zvy2Dg6P8YRjsOSyuil"
    "wNHTwZKxo9wD1sCs9xmb0W96qLMrtzStRV0EOTe5K8rNPQwoHNEfeY2wOgGyVe6aE1kMfterXQk0J4V0CTFhI8j0fpvc"
    "2HX9hjRUy5w4g4qZmjef0foRn5UbVPsjioSV72yVsmz5Pu0mBRu9wMMv5U3JS3M6t12S2oy+7Ca3q4QnEqZcgOXU1K4e"
    "LFFyKQtiEz0z9py2OHV3ZJYkILYUqcSKHPugFrdWJQhZ6OFKGGVxnn5xplORbirEJgBIHCWHzfeQ23f3JnW51r2VHz7E"
    "bQgckgtxTHCvDkHyWF+teUInkAYa6qKV9EZ5vtl0Aq8Mq845mfwIuhy1JzBXJC5mbdytPx6b9TJFKFttHCHUrDxVEuDX"
    "A5xkJffqHAekjLyHygSaHeGl26/zDJ/WTF2UnS6mCm0QG9h/4iTJv+pSS7e7uPGafK/IIlOon5onGa2smLkiGuEOPObp"
    "2/vjJDFEB++bPmkjV/9k=";
// Made-up PNG contents in base64. They are used as a photo folded at 75 octets, as a 2.1 photo on
// indented lines, and inside a 4.0 data: URI.
const std::string kPng =
    "iVBORw0KGgqwwKE9qQCmrcs9ZAaUgb4hyccnuNuMGI80GpJMf4jfoWG/2w7MaCkZ0uZGkvgZQVfx1K+QmIKFz3qa98k9"
    "VVImav5w56rm2kdifC5Zry6jeryEZwrTxNNrwIqtH/+OuEBuL4p/xMzk3Z8LQRDZ8voAJcjv5X83ck9NN+orFABAdxOb"
    "QYDfOTIkmWLGhXIABZrrjqF883h+DtKdHAtj/9cpg3TZvXT8Ea3XucplA5Uiaf1mn2N27nGHlzf9X3L41RxKyRttDEjUG"
    "g==";
const std::string kPgpKey =
    "mQEeXsnmoDkoVKhhXu8Qn8G/qeJWNwEojymz1z9qwrae3SwZ8mS+5GKluvIP0n7PFMAR7SAfg2MgrbmLqxaGoo2YASEMd"
    "zbz7sWA3PxD/l0Em014p6PruShlyFF+0CER9qZS2jUkhytqMdf/5Fh3RNXreD6Wlo+JvoKFZeB+X314TpBg";

// A content line folded as most writers fold it: every 75 octets, wherever that falls (inside a
// parameter or a UTF-8 character too).
std::string Folded75(std::string_view line) {
  // The first physical line holds 75 octets. Each continuation line holds "\n", one blank and then
  // up to 74 octets, so every line is 75 octets long counting the blank. For example, a 200-octet
  // line gives lines of 75, 75 and 51 octets. The "\n" endings become CR LF in CorpusFile unless
  // the row is lf_only.
  std::string out(line.substr(0, 75));
  for (line.remove_prefix(std::min<std::size_t>(75, line.size())); !line.empty();
       line.remove_prefix(std::min<std::size_t>(74, line.size()))) {
    out += "\n ";
    out += line.substr(0, 74);
  }
  // The final "\n" ends the content line, so the next property can simply be appended.
  return out + "\n";
}

// 2.1's base64: the first line beside the name, the rest indented, a blank line after.
std::string Base64Lines21(std::string_view head, std::string_view data) {
  std::string out(head);
  // The first line carries data up to 76 characters in all. With the head
  // "PHOTO;ENCODING=BASE64;JPEG:" of 27 characters, that is 49 characters of data.
  out += data.substr(0, 76 - head.size());
  for (data.remove_prefix(std::min(data.size(), 76 - head.size())); !data.empty();
       data.remove_prefix(std::min<std::size_t>(72, data.size()))) {
    // Each continuation line is four blanks and up to 72 characters, again 76 in all.
    out += "\n    ";
    out += data.substr(0, 72);
  }
  // The blank line ends the 2.1 base64 value, as the checker's reader expects it to.
  return out + "\n\n";
}

// Base64 from the line after the name on, 76 characters a line indented by two blanks.
std::string IndentedLines(std::string_view data) {
  std::string out;
  // Every line, the first too, is two blanks and up to 76 characters of data. No blank line
  // follows, so the caller adds the "\n" that ends the value.
  for (; !data.empty(); data.remove_prefix(std::min<std::size_t>(76, data.size()))) {
    out += "  ";
    out += data.substr(0, 76);
    out += "\n";
  }
  return out;
}

std::string Repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// One corpus entry. `what` names it in failure messages, and `card` is its text as the file holds
// it.
struct Row {
  std::string what;
  std::string card;  // lines ended by "\n": written with CRLF unless `lf_only`
  // Set when the card's line ends must stay as written: LF only, CR only, or a card ending without
  // any line end.
  bool lf_only = false;
};

// The rows are joined by CorpusFile in this order. The first row begins with a UTF-8 byte order
// mark. The last row ends without a line end, and the tests rely on both facts.
std::vector<Row> Corpus() {
  std::vector<Row> rows = {
      {"3.0 address book export: item groups, labels, a photo, after a byte order mark",
       "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Teszt Kft.//Névjegyek 9.1//HU\n"
       "N:Kovács;Katalin;Erzsébet;dr.;\nFN:dr. Kovács Katalin\n"
       "ORG:Példa Bt.;Pénzügy;Bérszámfejtés\nTITLE:osztályvezető\n"
       "item1.EMAIL;type=INTERNET;type=WORK;type=pref:kovacs.katalin@pelda.example.hu\n"
       "item1.X-ABLabel:_$!<Work>!$_\nitem2.EMAIL;type=INTERNET:kati@example.com\n"
       "item2.X-ABLabel:magán\nTEL;type=CELL;type=VOICE;type=pref:+36 30 123 4567\n"
       "TEL;type=WORK;type=VOICE:+36 1 234 5678\nitem3.TEL:+36 20 765 4321\n"
       "item3.X-ABLabel:_$!<Other>!$_\n"
       "item4.ADR;type=WORK;type=pref:;;Váci út 12.;Budapest;;1132;Magyarország\n"
       "item4.X-ABADR:hu\nitem5.URL;type=pref:https://pelda.example.hu\n"
       "item5.X-ABLabel:_$!<HomePage>!$_\nitem6.X-ABRELATEDNAMES;type=pref:Kovács Péter\n"
       "item6.X-ABLabel:_$!<Spouse>!$_\nBDAY;value=date:1975-03-14\nX-ABShowAs:COMPANY\n" +
           Folded75("PHOTO;ENCODING=b;TYPE=JPEG:" + kJpeg) +
           "CATEGORIES:Munka,Kollégák\n"
           "X-ABUID:5C0B7D2E-1F3A-4B6C-9D8E-7A6B5C4D3E2F:ABPerson\nEND:VCARD\n"},
      {"2.1 phone: quoted-printable UTF-8, a soft line break inside a character",
       "BEGIN:VCARD\nVERSION:2.1\n"
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Sz=C5=91ke;=C3=96d=C3=B6n;;;\n"
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Sz=C5=91ke =C3=96d=C3=B6n\n"
       "TEL;CELL;PREF:+36301112222\nTEL;HOME:+3612223333\nTEL;WORK;FAX:+3613334444\n"
       "TEL;CELL:+36 70 444 5555,,12\nEMAIL;INTERNET;HOME:odon@example.hu\nTITLE;CHARSET=UTF-8:főnök\n"
       "X-JEL;ENCODING=QUOTED-PRINTABLE:a=3Db=20=09c=20\n"
       "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Els=C5=91 sor, vessz=C5=91vel=0D=0AM=C3=A1so=\n"
       "dik sor; pontosvessz=C5=\n=91vel=0D=0Av=C3=A9ge\n"
       "X-IRMC-LUID:000200000012\nREV:20110512T103000Z\nEND:VCARD\n"},
      {"2.1 mail program: Windows-1250, quoted-printable LABEL, organisation with a unit",
       "BEGIN:VCARD\nVERSION:2.1\n"
       "N;CHARSET=Windows-1250;ENCODING=QUOTED-PRINTABLE:T=F3th;=C1rp=E1d\n"
       "FN;CHARSET=Windows-1250;ENCODING=QUOTED-PRINTABLE:T=F3th =C1rp=E1d\n"
       "ORG;CHARSET=Windows-1250;ENCODING=QUOTED-PRINTABLE:Gy=F5ri M=FBvek Zrt.;Karbantart=E1s\n"
       "TITLE;CHARSET=Windows-1250:m\xE9rn\xF6k\n"
       "TEL;WORK;VOICE:(96) 555-123\nTEL;HOME;VOICE:(96) 555-456\nTEL;CELL;VOICE:(30) 555-7890\n"
       "TEL;WORK;FAX:(96) 555-124\n"
       "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=Windows-1250:;;Ipar u. 5.;Gy=F5r;;9027;Magyarorsz="
       "\n=E1g\n"
       "LABEL;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=Windows-1250:Ipar u. 5.=0D=0AGy=F5r 9027=0D=0AMa=\n"
       "gyarorsz=E1g\n"
       "URL;WORK:http://www.gyorimuvek.example.hu/\nEMAIL;PREF;INTERNET:arpad.toth@gyorimuvek.example.hu\n"
       "BDAY:19660304\nX-WAB-GENDER:2\nREV:20090101T080000Z\n" +
           // The data from the next line on, indented by two blanks.
           std::string("PHOTO;TYPE=PNG;ENCODING=BASE64:\n") + IndentedLines(kPng) + "\nEND:VCARD\n"},
      {"2.1 phone: a base64 photo over many lines, custom labels",
       "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Balogh;J=C3=BAlia;;;\n"
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BAlia Balogh\nTEL;CELL:+36-20-555-0101\n"
       "TEL;X-CUSTOM(CHARSET=UTF-8,ENCODING=QUOTED-PRINTABLE,Nyaral=C3=B3):+36 87 555 0102\n"
       "EMAIL;X-Munkahely:julia.balogh@example.hu\n"
       "X-ANDROID-CUSTOM;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:vnd.android.cursor.item/nickname;J="
       "C3=BAli;1;;;;;;;;;;;;;\n"
       "BDAY:1990-11-02\n" +
           Base64Lines21("PHOTO;ENCODING=BASE64;JPEG:", kJpeg) + "END:VCARD\n"},
      {"2.1 phone: a photo's base64 lines at the line start, ended by the blank line",
       "BEGIN:VCARD\nVERSION:2.1\nN:Fekete;Bence;;;\nTEL;CELL:+36 30 555 0303\n"
       "PHOTO;ENCODING=BASE64;TYPE=JPEG:\n" +
           kJpeg.substr(0, 76) + "\n" + kJpeg.substr(76, 76) + "\n" + kJpeg.substr(152) +
           "\n\nEND:VCARD\n"},
      {"2.1 mail program: a certificate from the line after the name on, indented",
       "BEGIN:VCARD\nVERSION:2.1\nN:Kulcsos;Klára\nFN:Kulcsos Klára\nKEY;X509;ENCODING=BASE64:\n" +
           IndentedLines(kPgpKey) + "\nEMAIL;PREF;INTERNET:klara@example.hu\nEND:VCARD\n"},
      {"2.1 with AGENT: a secretary's card inside the card",
       "BEGIN:VCARD\nVERSION:2.1\nN:Igazgató;Irén;;;\nTEL;WORK:+36 1 555 0400\nAGENT:\n"
       "BEGIN:VCARD\nVERSION:2.1\nN:Titkár;Tünde\nTEL;WORK;VOICE:+36 1 555 0401\n"
       "NOTE;ENCODING=QUOTED-PRINTABLE:h=C3=ADvhat=C3=B3, reggel 8-t=C3=B3l=3B d=\n=C3=A9lut=C3=A1n nem\n"
       "END:VCARD\nEMAIL;INTERNET:iren@example.hu\nEND:VCARD\n"},
      {"2.1 old phone: Latin-2 bytes, a folded line keeps its blank",
       "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-2:Sz\xFB" "cs;G\xE9za\n"
       "FN;CHARSET=ISO-8859-2:Sz\xFB" "cs G\xE9za\n"
       "ADR;HOME;CHARSET=ISO-8859-2:;;F\xF5 utca 1.;\xC9rd;;2030;Magyarorsz\xE1g\n"
       "TEL;VOICE:06 23 555 666\n"
       "NOTE:Ez egy hosszabb megjegyzes, amelyet a telefon a hetvenotodik oszlop utan\n"
       " tord meg.\nEND:VCARD\n"},
      {"3.0 contacts server, LF only: escapes, lists, several addresses",
       "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Teszt//Szerver 2.4//HU\n"
       "UID:6f1c2a9e-0b7d-4e36-8a51-2d4c9b7e1f08\nREV:2024-02-29T11:22:33Z\n"
       "N:Farkas;Levente;András;;\nFN:Farkas Levente\nNICKNAME:Levi,Lev\n"
       "EMAIL;TYPE=INTERNET,HOME:levente@example.org\n"
       "EMAIL;TYPE=INTERNET,WORK,pref:l.farkas@ceg.example.hu\nEMAIL;TYPE=INTERNET:farkas.l@example.net\n"
       "TEL;TYPE=CELL,VOICE,pref:+36 30 987 6543\nTEL;TYPE=HOME,VOICE:+36 1 987 6543\n"
       "TEL;TYPE=WORK,FAX:+36 1 987 6500\n"
       "ADR;TYPE=HOME,pref:;2. em. 5.;Rózsa u. 8.;Debrecen;Hajdú-Bihar;4025;Magyarország\n"
       "ADR;TYPE=WORK:Pf. 112;;Piac u. 1\\, B épület;Debrecen;;4024;Magyarország\n"
       "URL;TYPE=HOME:https://levente.example.org/\n"
       "URL;TYPE=WORK:https://ceg.example.hu/munkatarsak?nev=farkas&id=12\n"
       "CATEGORIES:Család,Barátok,Futás\n"
       "NOTE:Kedvenc: túrós rétes\\, mákos guba\\; nem szereti a spenótot.\\nSzületésnapi\n"
       "  ajándék: könyv\\\\lemez\\NÚj sor nagybetűs escape-pel\n"
       "BDAY:1985-07-21\nORG:Debreceni Egyetem;Informatikai Kar;Szoftvertechnológia Tanszék\n"
       "TITLE:egyetemi adjunktus\nROLE:oktató\n"
       "X-SOCIALPROFILE;TYPE=twitter;X-USER=levi:https://social.example/levi\nCLASS:PUBLIC\n"
       "END:VCARD\n",
       true},
      {"3.0: long lines folded at 75 octets, inside characters and parameters",
       "BEGIN:VCARD\nVERSION:3.0\nN:Szabó;Ödön;;;\nFN:Szabó Ödön\n"
       // Folded by hand between the two bytes of an 'ő' and of an 'ű'.
       "NOTE:Ez a sor a hetvenötödik oktett után, egy kétbájtos betű közepén t\xC5\n"
       " \x91rik: őrzi-e az olvasó a betűt? Még egy: t\xC5\n \xB1z.\n" +
           Folded75("EMAIL;TYPE=INTERNET,WORK,pref:nagyon.hosszu.nevu.munkatars.aki.sok.helyen"
                    ".dolgozik@ceg-hosszu-nev.example.hu") +
           Folded75("ADR;TYPE=HOME;LABEL=\"Lépcsőház B, 3. emelet 12. ajtó: Szentendrei út 101–103.\":"
                    ";Lépcsőház B\\, 3. emelet 12. ajtó;Szentendrei út 101–103.;Budapest;;1033;"
                    "Magyarország") +
           Folded75("X-UZENET;X-MEGJEGYZES=alpha:" + Repeated("árvíztűrő tükörfúrógép ", 6)) +
           "END:VCARD\n"},
      {"3.0 spreadsheet export: every column, the empty ones too",
       "BEGIN:VCARD\nVERSION:3.0\nN:Takács;Ilona;;;\nFN:Takács Ilona\nORG:\nTITLE:\n"
       "EMAIL;TYPE=INTERNET:ilona.takacs@example.hu\nEMAIL;TYPE=INTERNET:\nTEL;TYPE=WORK:\n"
       "TEL;TYPE=HOME:+36 52 555 111\nTEL;TYPE=CELL:+36 30 555 2222\n"
       "ADR;TYPE=HOME:;;Kossuth tér 3.;Nyíregyháza;;4400;\nADR;TYPE=WORK:;;;;;;\nNOTE:\nBDAY:\n"
       "URL:\nEND:VCARD\n"},
      {"3.0: more than ten numbers, five e-mail and ten web addresses",
       "BEGIN:VCARD\nVERSION:3.0\nN:Sokszámú;Sándor;;;\nFN:Sokszámú Sándor\n"
       "TEL;TYPE=CELL:+36 30 000 0001\nTEL;TYPE=CELL:+36 30 000 0002\nTEL;TYPE=HOME:+36 1 000 0003\n"
       "TEL;TYPE=WORK:+36 1 000 0004\nTEL;TYPE=WORK,FAX:+36 1 000 0005\nTEL;TYPE=PAGER:+36 1 000 0006\n"
       "TEL;TYPE=CAR:+36 30 000 0007\nTEL;TYPE=ISDN:+36 1 000 0008\nTEL;TYPE=VIDEO:+36 1 000 0009\n"
       "TEL;TYPE=MSG:+36 1 000 0010\nTEL;TYPE=HOME,pref:+36 1 000 0011\nTEL:+36 1 000 0012\n"
       "EMAIL;TYPE=INTERNET:s1@example.hu\nEMAIL;TYPE=INTERNET:s2@example.hu\n"
       "EMAIL;TYPE=INTERNET:s3@example.hu\nEMAIL;TYPE=INTERNET,pref:s4@example.hu\n"
       "EMAIL;TYPE=INTERNET:s5@example.hu\nEMAIL;TYPE=INTERNET:s6@example.hu\n"
       "EMAIL;TYPE=X400:c=HU;a=posta;s=Sokszamu\n"
       "URL:https://1.example.hu/\nURL:https://2.example.hu/\nURL:https://3.example.hu/\n"
       "URL:https://4.example.hu/\nURL:https://5.example.hu/\nURL:https://6.example.hu/\n"
       "URL:https://7.example.hu/\nURL:https://8.example.hu/\nURL:https://9.example.hu/\n"
       "URL:https://10.example.hu/\nURL:https://11.example.hu/\nEND:VCARD\n"},
      {"3.0: very long values",
       "BEGIN:VCARD\nVERSION:3.0\nN:Hosszú;Hanna;;;\nFN:Hosszú Hanna\n" +
           Folded75("NOTE:" + Repeated("Hosszú megjegyzés\\, sok sorban\\; ékezetekkel: őű. ", 80)) +
           Folded75("X-ADAT;X-FORRAS=import:" + Repeated("0123456789abcdef", 100)) +
           Folded75("EMAIL;TYPE=INTERNET:hanna." + Repeated("hosszu", 15) + "@example.hu") +
           Folded75("ADR;TYPE=HOME:;;" + Repeated("Nagyon Hosszú Nevű ", 10) + "utca 1.;Pécs;;7621;") +
           "TEL;TYPE=WORK:+36 72 555 1234 (mellék: 1234\\, titkárság)\nEND:VCARD\n"},
      {"3.0: binary values, URIs and X- properties with parameters",
       "BEGIN:VCARD\nVERSION:3.0\nN:Horváth;Gábor;;;\nFN:Horváth Gábor\n" +
           Folded75("PHOTO;TYPE=PNG;ENCODING=B:" + kPng) +
           "LOGO;VALUE=uri:https://ceg.example.hu/logo.png\n" +
           Folded75("KEY;ENCODING=b;TYPE=PGP:" + kPgpKey) +
           "SOUND;VALUE=uri:https://example.hu/gabor.ogg\nX-JABBER;TYPE=HOME:gabor@jabber.example.hu\n"
           "IMPP;X-SERVICE-TYPE=Skype;type=HOME;type=pref:skype:horvath.gabor\n"
           "X-PHONETIC-LAST-NAME:Horvát\n"
           "X-CUSTOM-FIELD;X-LABEL=\"Ruhaméret: L, M\";CHARSET=UTF-8:L\nTZ:+01:00\n"
           "GEO:47.497912;19.040235\nMAILER:Levelező 4.2\nSORT-STRING:Horváth Gábor\n"
           "AGENT;VALUE=uri:mailto:titkar@ceg.example.hu\nTEL;TYPE=CELL:+36 30 246 8101\n"
           "END:VCARD\n"},
      {"3.0 mail program: a charset and quoted-printable in 3.0, a fold with a tab",
       "BEGIN:VCARD\nVERSION:3.0\nN;CHARSET=utf-8:Molnár;Eszter;;;\nFN;CHARSET=utf-8:Molnár Eszter\n"
       "NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:Tal=C3=A1lkoz=C3=B3: h=C3=A9tf=C5=91=0D=0A=\n"
       "Helysz=C3=ADn: iroda\nEMAIL;TYPE=PREF,INTERNET:eszter.molnar@example.hu\n"
       "TEL;TYPE=WORK,VOICE:+36 1 555 7777\nX-MAIL-FORMAT:HTML\nTITLE:projekt\n\tvezető\nEND:VCARD\n"},
      {"4.0: URIs, preferences, dates with a time, a data: photo",
       "BEGIN:VCARD\nVERSION:4.0\nKIND:individual\nFN:Papp Zsófia\nN:Papp;Zsófia;;;\nGENDER:F\n"
       "LANG;PREF=1:hu\nLANG;PREF=2:en\nTZ;VALUE=text:Europe/Budapest\nGEO:geo:47.4979,19.0402\n"
       "TEL;VALUE=uri;TYPE=\"voice,cell\";PREF=1:tel:+36-30-123-4567\n"
       "TEL;VALUE=uri;TYPE=work:tel:+36-1-234-5678;ext=102\nTEL;TYPE=home:+36 1 222 3333\n"
       "EMAIL;TYPE=work;PREF=1:zsofia.papp@ceg.example.hu\nEMAIL;TYPE=home:zsofi@example.org\n"
       "IMPP;PREF=1:xmpp:zsofia@example.hu\nIMPP:sip:papp.zsofia@voip.example.hu\n"
       "BDAY:19880229T0630\nANNIVERSARY:20120915T150000Z\n"
       "RELATED;TYPE=spouse:urn:uuid:1f3b5d7f-2a4c-4e6a-8c0e-9b7d5f3a1c2e\n"
       "RELATED;TYPE=friend;VALUE=text:Kiss Emese\n" +
           Folded75("PHOTO:data:image/png;base64," + kPng) +
           "URL;TYPE=work:https://ceg.example.hu/papp\n"
           "NOTE;LANGUAGE=hu:Szökőnapon született\\, így négyévente ünnepel.\n"
           "SOURCE:https://dav.example.hu/addressbooks/zsofia/contacts/papp.vcf\n"
           "UID:urn:uuid:3e4d5c6b-7a89-4b0c-9d1e-2f3a4b5c6d7e\nREV:20240101T120000Z\n"
           "PRODID:-//Teszt//Névjegy 4.0//HU\nEND:VCARD\n"},
      {"4.0: PIDs, names in two languages under one ALTID, quoted parameter values",
       "BEGIN:VCARD\nVERSION:4.0\nCLIENTPIDMAP:1;urn:uuid:53e374d9-337e-4727-8803-a1e9c14e0556\n"
       "CLIENTPIDMAP:2;urn:uuid:1f762d2b-03c4-4a83-9a03-75ff658a6eee\n"
       "FN;ALTID=1;LANGUAGE=hu;PID=1.1:Nagy Béla\nFN;ALTID=1;LANGUAGE=en;PID=1.2:Béla Nagy\n"
       "N;ALTID=1;LANGUAGE=hu:Nagy;Béla;;dr.;PhD,MBA\nN;ALTID=1;LANGUAGE=en:Nagy;Béla;;Dr.;PhD,MBA\n"
       "TITLE;ALTID=2;LANGUAGE=hu:igazgató\nTITLE;ALTID=2;LANGUAGE=en:director\n"
       "EMAIL;PID=1.1,2.1;PREF=1:bela.nagy@example.hu\n"
       "TEL;PID=1.1;VALUE=uri;TYPE=cell:tel:+36-70-111-2222\n"
       "TEL;PID=2.1;VALUE=uri;TYPE=\"work,voice\":tel:+36-1-333-4444\n"
       "ADR;LABEL=\"Fő utca 1.^nBudapest, 1011: 2. emelet ^'B^'\";GEO=\"geo:47.5,19.04\";"
       "TZ=Europe/Budapest;TYPE=home:;;Fő utca 1.;Budapest;;1011;Magyarország\n"
       "X-CUSTOM;X-PARAM=\"érték, vesszővel: és kettősponttal\";X-OTHER=a,b:x\n"
       "BDAY:--0517\nANNIVERSARY:--0612\nORG;SORT-AS=\"Nagy Cég\":Nagy Cég Kft.;Kereskedelem\n"
       "UID:urn:uuid:0e7602cc-443e-4b82-b4b1-90f62f99a199\nEND:VCARD\n"},
      {"4.0 group card: members, no N",
       "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Családi levelezőlista\n"
       "MEMBER:urn:uuid:3e4d5c6b-7a89-4b0c-9d1e-2f3a4b5c6d7e\n"
       "MEMBER:urn:uuid:0e7602cc-443e-4b82-b4b1-90f62f99a199\nMEMBER:mailto:nagymama@example.hu\n"
       "MEMBER:xmpp:unoka@example.hu\nUID:urn:uuid:7a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9\n"
       "END:VCARD\n"},
      {"4.0: a birthday of a year only, dates as text, a gender with its identity",
       "BEGIN:VCARD\nVERSION:4.0\nFN:Lakatos Ferenc\nN:Lakatos;Ferenc;;;\nBDAY:1931\n"
       "DEATHDATE:20191103T2215+0100\nANNIVERSARY;VALUE=text:valamikor 1960 nyarán\n"
       "GENDER:M;nyugdíjas\nTEL;VALUE=text:06 62 555 888\nBIRTHPLACE:Szeged\nEND:VCARD\n"},
      {"3.0 in lower case, with odd groups",
       "begin:vcard\nversion:3.0\nn:Kis;Ádám;;;\nfn:Kis Ádám\nItem1.tel;type=cell:+36 20 111 0000\n"
       "item1.x-ablabel:saját\nhome.email;type=internet:adam@example.hu\nX-Anniversary:2015-06-20\n"
       "end:vcard\n"},
      {"2.1 phone: quoted-printable UTF-8 in lower case, bare types, 8-bit text, a comma in GEO",
       "BEGIN:VCARD\nVERSION:2.1\n"
       "N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:V=c3=b6r=c3=b6s;Ern=c5=91;;;\n"
       "FN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:V=C3=B6r=C3=B6s Ern=C5=91\n"
       "TEL;PREF;WORK;VOICE:+3646555100\nTEL;HOME:+3646555101\n"
       "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Sz=C3=A9chenyi u. 10.;Miskolc;;3525;Magy="
       "\narorsz=C3=A1g\n"
       "LABEL;HOME;encoding=quoted-printable;charset=utf-8:Sz=C3=A9chenyi u. 10.=0D=0A3525 Miskolc\n"
       "NOTE;CHARSET=UTF-8;ENCODING=8BIT:Sz\xC3\xA1mla: havonta\n"
       "GEO:48.1035,20.7784\nX-CLASS:PRIVATE\nEND:VCARD\n"},
      {"3.0 with old line ends (CR only)",
       "BEGIN:VCARD\rVERSION:3.0\rN:Régi;Rozália;;;\rFN:Régi Rozália\rTEL;TYPE=HOME:+36 99 555 000\r"
       "NOTE:sorvég: csak CR\rEND:VCARD\r",
       true},
      {"3.0 last card, LF only, the file ending without a line end",
       "BEGIN:VCARD\nVERSION:3.0\nN:Végső;Vilma;;;\nFN:Végső Vilma\nEMAIL:vilma@example.hu\n"
       "END:VCARD",
       true},
  };
  // Returned by value, so each caller may reorder or keep its own copy without touching another's.
  return rows;
}

// Builds the corpus file from the rows in order. Every "\n" of a row that is not lf_only is
// written as CR LF, and the CR-only and LF-only rows are copied unchanged.
std::string CorpusFile() {
  std::string file;
  for (const Row& row : Corpus()) {
    for (const char c : row.card) {
      if (c == '\n' && !row.lf_only) file += '\r';
      file += c;
    }
  }
  return file;
}

// The checker's own reading of a vCard file, as the standards describe it, independent of the
// program's reader.

char UpperChar(char c) {
  // Only ASCII letters change. Bytes of 0x80 and above are kept, so the bytes of UTF-8 and Latin-2
  // text stay unchanged.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperChar);
  return out;
}

// Starts with one empty part, so an empty text gives one empty part. The quote characters stay in
// the parts, and the quote state flips before the separator test. For example, splitting a,"b,c",d
// on ',' gives a, "b,c" and d.
std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Strips only a matching pair of quotes around the whole text. A lone quote, or a text shorter
// than two characters, is returned unchanged.
std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

struct Param {
  std::string key, value;
  // Set for a parameter without '=', as 2.1 writes types and encodings (CELL, QUOTED-PRINTABLE).
  bool bare = false;
};
struct Line {
  std::string group, name;  // as written
  std::vector<Param> params;
  std::string value;  // as written, unfolded
  // Set for a 2.1 AGENT line. Its value is the nested card's lines joined by '\n', and Meaning
  // takes it as written.
  bool literal = false;  // a 2.1 AGENT's card: its lines, no escapes
};

// The value starts after the first colon outside double quotes, so a quoted parameter such as
// LABEL="...: ..." does not end the name. A line without a colon has an empty value, and the whole
// line is read as name and parameters.
Line Parsed(std::string_view text) {
  std::size_t colon = std::string_view::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size() && colon == std::string_view::npos; ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == ':' && !quoted) colon = i;
  }
  Line line;
  line.value = colon == std::string_view::npos ? "" : std::string(text.substr(colon + 1));
  const std::vector<std::string> head = SplitOutsideQuotes(text.substr(0, colon), ';');
  line.name = head[0];
  // The group is everything before the last dot of the name, so item1.EMAIL gives group item1 and
  // name EMAIL. A name without a dot has no group.
  if (const std::size_t dot = line.name.rfind('.'); dot != std::string::npos) {
    line.group = line.name.substr(0, dot);
    line.name.erase(0, dot + 1);
  }
  for (std::size_t i = 1; i < head.size(); ++i) {
    // A parameter is split at its first '=' only, so a value that itself holds '=' stays whole.
    const std::size_t eq = head[i].find('=');
    if (eq == std::string::npos) {
      line.params.push_back({head[i], "", true});
    } else {
      line.params.push_back({head[i].substr(0, eq), head[i].substr(eq + 1)});
    }
  }
  return line;
}

// Accepts both forms: 2.1's bare QUOTED-PRINTABLE and ENCODING=QUOTED-PRINTABLE. Case is ignored
// in either form.
bool IsQuotedPrintable(const Line& line) {
  return std::any_of(line.params.begin(), line.params.end(), [](const Param& p) {
    return p.bare ? Upper(p.key) == "QUOTED-PRINTABLE"
                  : Upper(p.key) == "ENCODING" && Upper(p.value) == "QUOTED-PRINTABLE";
  });
}

// The base64 alphabet with its '=' padding. A 2.1 line made only of these characters is taken as
// more of the base64 value before it.
constexpr std::string_view kBase64Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Accepts 2.1's bare BASE64, and ENCODING=B or ENCODING=BASE64 in any case. Other parameters are
// not considered.
bool IsBase64(const Line& line) {
  return std::any_of(line.params.begin(), line.params.end(), [](const Param& p) {
    const std::string value = Upper(p.value);
    return p.bare ? Upper(p.key) == "BASE64"
                  : Upper(p.key) == "ENCODING" && (value == "B" || value == "BASE64");
  });
}

struct Card {
  bool version21 = false;
  std::vector<Line> lines;  // VERSION left out: the writer's own line
  // Rebuilt from the physical lines with "\n" after each. Two readings of the same lines therefore
  // compare equal whatever line ends the file used.
  std::string text;         // BEGIN to END as the file holds it
};

std::vector<std::string> PhysicalLines(std::string_view bytes) {
  // A UTF-8 byte order mark is dropped only at the very start of the bytes.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // CR, LF and CR LF each end a line. So CR CR LF gives a line and then an empty one, and Cards
    // skips the empty lines.
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end is still kept, as in the final corpus card.
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::vector<Card> Cards(std::string_view bytes) {
  const std::vector<std::string> physical = PhysicalLines(bytes);
  std::vector<Card> cards;
  // Only a line that is exactly BEGIN:VCARD, in any case, starts a card. Anything between cards is
  // skipped.
  for (std::size_t i = 0; i < physical.size(); ++i) {
    if (Upper(physical[i]) != "BEGIN:VCARD") continue;
    std::size_t end = i + 1;
    // Depth counting pairs the END:VCARD with its own BEGIN, so a 2.1 AGENT's nested card does not
    // end the outer card. Without an END, `end` runs to the number of lines, and the loops below
    // stop at the last line.
    for (int depth = 1; end < physical.size(); ++end) {
      if (Upper(physical[end]) == "BEGIN:VCARD") ++depth;
      if (Upper(physical[end]) == "END:VCARD" && --depth == 0) break;
    }
    Card card;
    for (std::size_t k = i; k <= end && k < physical.size(); ++k) card.text += physical[k] + "\n";
    for (std::size_t k = i + 1; k < end; ++k) {
      // The version is found before unfolding, because 2.1 and later versions unfold differently.
      if (Upper(physical[k]) == "VERSION:2.1") card.version21 = true;
    }
    std::vector<std::string> logical;
    for (std::size_t k = i + 1; k < end; ++k) {
      const std::string& l = physical[k];
      // A quoted-printable soft line break is checked first. It joins the next line whatever that
      // line holds, whether a blank, an empty line or a line looking like a new property. For
      // example, "M=C3=A1so=" and "dik sor" join into "M=C3=A1sodik sor".
      if (!logical.empty() && logical.back().ends_with('=') &&
          IsQuotedPrintable(Parsed(logical.back()))) {
        logical.back().pop_back();  // a soft line break
        logical.back() += l;
      } else if (l.empty()) {
        continue;  // the blank line after 2.1's base64
      } else if ((l[0] == ' ' || l[0] == '\t') && !logical.empty()) {
        // 2.1 unfolds by taking the line end away; 3.0 and 4.0 take the blank after it too.
        logical.back() += card.version21 ? l : l.substr(1);
      } else if (card.version21 && !logical.empty() && IsBase64(Parsed(logical.back())) &&
                 l.find_first_not_of(kBase64Letters) == std::string::npos) {
        logical.back() += l;  // 2.1's base64 runs to the blank line
      } else {
        logical.push_back(l);
      }
    }
    for (std::size_t k = 0; k < logical.size(); ++k) {
      // A nested BEGIN:VCARD becomes the value of the line before it (the AGENT line), with the
      // nested lines joined by '\n' up to the matching END:VCARD. It is marked literal, so no
      // decoding is applied.
      if (Upper(logical[k]) == "BEGIN:VCARD" && !card.lines.empty()) {
        // 2.1's AGENT and the card after it, whose lines are its value.
        Line& agent = card.lines.back();
        agent.literal = true;
        agent.value = logical[k];
        for (int depth = 1; depth > 0 && ++k < logical.size();) {
          if (Upper(logical[k]) == "BEGIN:VCARD") ++depth;
          if (Upper(logical[k]) == "END:VCARD") --depth;
          agent.value += "\n" + logical[k];
        }
        continue;
      }
      Line line = Parsed(logical[k]);
      // VERSION is left out, because each writer writes its own version line.
      if (Upper(line.name) != "VERSION") card.lines.push_back(std::move(line));
    }
    cards.push_back(std::move(card));
    // Goes on after this card's END, so a nested card is not read again as a card of its own.
    i = end;
  }
  return cards;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lowercase hex digits are accepted because some phones write them.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;  // written by some phones
  return -1;
}

std::string QuotedPrintableDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only '=' followed by two hex digits is decoded, and anything else is kept as it is. For
    // example, "a=3Db=20=09c=20" gives "a=b", a blank, a tab, "c" and a blank.
    if (text[i] == '=' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The Hungarian letters of ISO-8859-2 and Windows-1250 (the same bytes in both), the only ones the
// corpus uses.
std::string HungarianToUtf8(std::string_view bytes) {
  // Every byte of 0x80 and above must appear here. Any other such byte fails the test instead of
  // being guessed.
  static const std::map<unsigned char, std::string> kLetters = {
      {0xC1, "Á"}, {0xC9, "É"}, {0xCD, "Í"}, {0xD3, "Ó"}, {0xD6, "Ö"}, {0xD5, "Ő"},
      {0xDA, "Ú"}, {0xDC, "Ü"}, {0xDB, "Ű"}, {0xE1, "á"}, {0xE9, "é"}, {0xED, "í"},
      {0xF3, "ó"}, {0xF6, "ö"}, {0xF5, "ő"}, {0xFA, "ú"}, {0xFC, "ü"}, {0xFB, "ű"}};
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else if (const auto it = kLetters.find(u); it != kLetters.end()) {
      out += it->second;
    } else {
      ADD_FAILURE() << "the checker cannot read byte " << int(u);
    }
  }
  return out;
}

// A text value's meaning: escapes undone, line breaks as '\n', the separators that split it
// marked (\x1F before them). 2.1 has no lists: its commas are text.
std::string TextMeaning(std::string_view text, bool version21) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // CR, LF and CR LF each become one '\n'. This covers the =0D=0A that quoted-printable decoding
    // leaves.
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      // An escaped comma, semicolon or backslash becomes plain text. Any other escape keeps its
      // backslash, so that pair stays as written.
      if (next == 'n' || next == 'N') {
        out += '\n';
      } else if (next == ',' || next == ';' || next == '\\') {
        out += next;
      } else {
        out += '\\';
        out += next;
      }
    } else if (c == ';' || (c == ',' && !version21)) {
      out += '\x1F';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// One property as the comparison sees it. Allowed normalisations: the case of names, parameter
// names and the enumerated parameter values (TYPE, VALUE, ENCODING); 2.1's bare parameters are
// its types; the order of parameters and of TYPE's values; quoted-printable and the character
// set undone (the value is UTF-8 then, so both parameters go); base64 compared as its text
// without the blanks that folding put in, so the same bytes.
std::string Meaning(const Line& line, bool version21) {
  bool base64 = false;
  bool quoted_printable = false;
  std::string charset;
  std::set<std::string> types;
  std::map<std::string, std::vector<std::string>> params;
  for (const Param& p : line.params) {
    const std::string key = Upper(p.key);
    if (p.bare) {
      if (key == "QUOTED-PRINTABLE") {
        quoted_printable = true;
      } else if (key == "BASE64") {
        base64 = true;
      } else if (key != "8BIT" && key != "7BIT") {
        types.insert(key);
      }
      continue;
    }
    if (key == "ENCODING") {
      const std::string value = Upper(Unquoted(p.value));
      base64 = base64 || value == "B" || value == "BASE64";
      quoted_printable = quoted_printable || value == "QUOTED-PRINTABLE";
      continue;
    }
    if (key == "CHARSET") {
      // The charset is only used to decode the value, so it never appears in the meaning.
      charset = Upper(p.value);
      continue;
    }
    // Other parameters are split on commas outside quotes and keep their order. Only VALUE's items
    // are uppercased, so X-OTHER=a,b and X-OTHER=b,a differ.
    for (const std::string& item : SplitOutsideQuotes(p.value, ',')) {
      if (key == "TYPE") {
        types.insert(Upper(Unquoted(item)));
      } else {
        params[key].push_back(key == "VALUE" ? Upper(Unquoted(item)) : Unquoted(item));
      }
    }
  }
  // Bare types and TYPE= values go into the same set, so TEL;CELL and TEL;TYPE=cell have the same
  // meaning.
  if (!types.empty()) params["TYPE"].assign(types.begin(), types.end());
  // Every base64 spelling becomes ENCODING=B. The quoted-printable marking never appears, because
  // its value is decoded.
  if (base64) params["ENCODING"] = {"B"};
  std::string out =
      line.group.empty() ? Upper(line.name) : Upper(line.group) + "." + Upper(line.name);
  for (const auto& [key, items] : params) {
    out += ";" + key + "=";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  }
  out += ':';
  if (line.literal) return out + line.value;
  if (base64) {
    // Only blanks and tabs are removed from base64. These are the indents that folding and 2.1's
    // indented lines put in, so equal meanings mean equal data.
    for (const char c : line.value) {
      if (c != ' ' && c != '\t') out += c;
    }
    return out;
  }
  // Quoted-printable is undone first, because the charset applies to the decoded bytes, not to the
  // =XX text.
  std::string bytes = quoted_printable ? QuotedPrintableDecoded(line.value) : line.value;
  if (charset == "ISO-8859-2" || charset == "WINDOWS-1250") {
    bytes = HungarianToUtf8(bytes);
  } else if (!charset.empty() && charset != "UTF-8") {
    ADD_FAILURE() << "the checker does not read " << charset;
  }
  return out + TextMeaning(bytes, version21);
}

std::vector<std::string> Meanings(const Card& card) {
  std::vector<std::string> out;
  for (const Line& line : card.lines) out.push_back(Meaning(line, card.version21));
  // Sorting makes the order of lines within a card irrelevant, while a repeated line still counts
  // twice, as in a multiset.
  std::sort(out.begin(), out.end());
  return out;
}

// What one multiset has that the other has not, for the failure message.
std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
  std::string out;
  for (const std::string& m : only) out += "\n    " + m.substr(0, 200);
  return out;
}

class VCardCorpus : public ::testing::Test {
 protected:
  void SetUp() override { InstallBookKinds(); }
  void TearDown() override { SetBookStorageChooser({}); }

  // The corpus opened as a book and saved; the saved file's bytes.
  std::string OpenedAndSaved(const std::string& path) {
    TAdatlapLista book;
    // kNoLockWait makes the open fail at once if the book is locked, and the EXPECT records the
    // failure.
    EXPECT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
    EXPECT_TRUE(book.KeepsExtras());
    // SaveBook writes to the path the book was opened from, so the file read back is the saved
    // book.
    EXPECT_TRUE(book.SaveBook(prompts_));
    return ReadBytes(path);
  }

  ScratchDir dir_;
  ScriptedPrompts prompts_;
};

TEST_F(VCardCorpus, OpenAndSaveGiveBackEveryCardAsItCame) {
  const std::string path = dir_.File("telefonok.vcf");
  WriteBytes(path, CorpusFile());
  // Every card byte for byte; the byte order mark before the first card is no card's, and the
  // last card gets the line end it lacked.
  EXPECT_EQ(OpenedAndSaved(path), CorpusFile().substr(3) + "\n");
}

TEST_F(VCardCorpus, AnEditedPersonKeepsItsOtherPropertiesAndTheOtherCardsStay) {
  const std::vector<Row> rows = Corpus();
  const std::string path = dir_.File("telefonok.vcf");
  const std::string file = CorpusFile();
  // The unedited file is parsed once, and every edit starts again from the same bytes written
  // afresh.
  const std::vector<Card> before = Cards(file);
  ASSERT_EQ(before.size(), rows.size());
  // Every card, in every line form it came in, one at a time.
  for (std::size_t edited = 0; edited < rows.size(); ++edited) {
    WriteBytes(path, file);
    // The command line takes card numbers from 1, so card `edited` is number edited + 1.
    const auto edit = RunCli({"edit", path, std::to_string(edited + 1), "--knev", "Jolán"});
    ASSERT_EQ(edit.status, 0) << edit.err;
    const std::vector<Card> after = Cards(ReadBytes(path));
    ASSERT_EQ(after.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i != edited) {
        // card.text is rebuilt from physical lines, so this checks the other cards line by line.
        // Their line ends are checked by the first test.
        EXPECT_EQ(after[i].text, before[i].text)
            << rows[edited].what << " edited, then " << rows[i].what;
        continue;
      }
      // The first N and FN are the record's; they and REV are written anew, the rest stays.
      const auto without_own = [](Card card, std::vector<std::string>* own) {
        for (const char* name : {"N", "FN"}) {
          const auto first = std::find_if(card.lines.begin(), card.lines.end(),
                                          [&](const Line& l) { return Upper(l.name) == name; });
          if (first == card.lines.end()) continue;
          own->push_back(Meaning(*first, card.version21));
          card.lines.erase(first);
        }
        std::erase_if(card.lines, [](const Line& l) { return Upper(l.name) == "REV"; });
        return card;
      };
      std::vector<std::string> own_before, own_after;
      const std::vector<std::string> kept_before = Meanings(without_own(before[i], &own_before));
      const std::vector<std::string> kept_after = Meanings(without_own(after[i], &own_after));
      // A UID is given to a changed card that had none.
      const bool had_uid = std::any_of(kept_before.begin(), kept_before.end(),
                                       [](const auto& m) { return m.starts_with("UID:"); });
      std::vector<std::string> kept = kept_after;
      if (!had_uid) {
        // Drops every urn:uuid UID from the edited card's list. Exactly one must have been there:
        // the UID the program gave the card.
        std::erase_if(kept, [](const std::string& m) { return m.starts_with("UID:urn:uuid:"); });
        EXPECT_EQ(kept.size() + 1, kept_after.size()) << rows[i].what << ": no new UID";
      }
      EXPECT_TRUE(kept == kept_before)
          << rows[i].what << "\n  lost:" << Difference(kept_before, kept)
          << "\n  gained:" << Difference(kept, kept_before);
      // After the edit the card has both an N and an FN, even when it came without one.
      ASSERT_EQ(own_after.size(), 2u) << rows[i].what;
      // A card without a name (a group's) gets one from the record; the N check is for names.
      if (own_before.size() < 2) continue;
      // N: the given name is the new one, its additional names went with the old one; the
      // family name, the prefixes and the suffixes (the parts no field was edited of) stay.
      const auto components = [](const std::string& meaning) {
        std::vector<std::string> parts(1);
        for (std::size_t at = 0; at < meaning.size(); ++at) {
          if (meaning.compare(at, 2, "\x1F;") == 0) {
            parts.emplace_back();
            ++at;
          } else {
            parts.back() += meaning[at];
          }
        }
        parts.resize(5);
        return parts;
      };
      std::vector<std::string> n_before = components(own_before[0]);
      // Component 1 is the given name, set to the new value. Component 2 holds the additional
      // names, which the edit empties.
      n_before[1] = "Jolán";
      n_before[2] = "";
      EXPECT_EQ(components(own_after[0]), n_before) << rows[i].what;
      // The FN written anew must contain the new given name.
      EXPECT_NE(own_after[1].find("Jolán"), std::string::npos) << own_after[1];
      const auto rev = std::find_if(after[i].lines.begin(), after[i].lines.end(),
                                    [](const Line& l) { return Upper(l.name) == "REV"; });
      ASSERT_NE(rev, after[i].lines.end()) << rows[i].what;
      // A REV value found nowhere in the unedited file shows that REV was written anew, not kept.
      EXPECT_EQ(file.find("REV:" + rev->value), std::string::npos) << rows[i].what;
    }
  }
}

// The readers that go through a book once read it block by block: the corpus gives the same cards.
TEST_F(VCardCorpus, ReadBlockByBlockGivesTheCardsOfTheWholeReading) {
  // An empty result means the whole reading found no damage and no torn end in the corpus.
  EXPECT_TRUE(streamcheck::ExpectStreamedAsLoaded(CorpusFile(), dir_.Path()).empty());
}

// A search reads only the cards its sieve lets through: it finds what the loaded corpus gives.
TEST_F(VCardCorpus, SearchesCardByCardFindWhatTheLoadedBookFinds) {
  // More than 100 runs must find something, so the comparisons are not all between empty results.
  EXPECT_GT(streamcheck::ExpectSearchedAsLoaded(CorpusFile(), dir_.Path()), 100u);
}

}  // namespace
}  // namespace cimtekercs::interchange
