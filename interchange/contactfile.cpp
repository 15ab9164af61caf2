/*
 * Turns a contact file's bytes into an ImportResult. Readable first turns UTF-16 with a byte order
 * mark into UTF-8 and refuses empty or binary input. The format is then the one named or, when
 * none is, the one LooksLikeVCard finds, and the CSV or vCard readers do the rest. Readable may
 * return a view into the caller's `utf8` string, so that string must outlive every use of `bytes`.
 */
#include "interchange/contactfile.h"

#include <string>
#include <utility>

#include "interchange/charsets.h"
#include "interchange/csvreader.h"
#include "interchange/importerror.h"
#include "interchange/vcardreader.h"
#include "phonebook/utf8.h"

namespace cimtekercs::interchange {
namespace {

// Only this many leading bytes are searched for a NUL; one further on is not caught here.
constexpr std::size_t kSniffBytes = 4096;

// UTF-16 with its byte order mark, as some address books export, turned into UTF-8.
std::string FromUtf16(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  // Starts at 2 to step over the byte order mark; a last odd byte has no pair and is not read.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // A high surrogate with no low one after it becomes U+FFFD, and the unit after it is read
        // again as a character of its own.
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp < 0xE000) {
      // A lone low surrogate, or a high one in the last unit, becomes U+FFFD.
      cp = 0xFFFD;
    }
    utf8::Append(out, cp);
  }
  return out;
}

// The bytes as text to read (UTF-16 turned into UTF-8 in `utf8`), after the checks every contact
// file passes.
std::string_view Readable(std::string_view bytes, std::string& utf8) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    // FE FF leads big-endian text, FF FE little-endian.
    utf8 = FromUtf16(bytes, bytes[0] == '\xFE');
    bytes = utf8;
  }
  // An empty file, or one of blanks only, is refused before any format is guessed.
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    throw ImportError("A file üres");
  }
  if (bytes.substr(0, kSniffBytes).find('\0') != std::string_view::npos) {
    throw ImportError("A file nem vCard és nem CSV: bináris adat");
  }
  return bytes;
}

}  // namespace

ImportResult ReadContactFileAsCards(std::string_view bytes, std::optional<ContactFormat> format) {
  std::string utf8;
  bytes = Readable(bytes, utf8);
  if (!format) format = LooksLikeVCard(bytes) ? ContactFormat::VCard : ContactFormat::Csv;
  if (*format == ContactFormat::Csv) return ReadCsvCards(bytes);
  // A format named as vCard is still checked against the content; a named CSV is not.
  if (!LooksLikeVCard(bytes)) {
    throw ImportError("A file nem vCard: nem BEGIN:VCARD sorral kezdődik");
  }
  ImportResult cards = ReadVCardBook(bytes);
  // What a damaged file loses is told as the report tells the rest.
  for (auto& line : cards.damage) cards.Warn(std::move(line));
  return cards;
}

ImportResult ReadContactFile(std::string_view bytes, std::optional<ContactFormat> format,
                             RecordBatchSink sink) {
  std::string utf8;
  bytes = Readable(bytes, utf8);
  if (!format) format = LooksLikeVCard(bytes) ? ContactFormat::VCard : ContactFormat::Csv;
  return *format == ContactFormat::VCard ? ReadVCards(bytes, std::move(sink))
                                          : ReadCsv(bytes, std::move(sink));
}

}  // namespace cimtekercs::interchange
