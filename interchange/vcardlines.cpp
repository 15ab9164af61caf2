/*
 * Splits the lines of a vCard file into what they say: case-insensitive comparison of names, a
 * content line cut into group, name, parameters and value, and quoted-printable undone. Parse
 * finds the value's colon with ValueColon, then walks the parameters one by one, keeping quoted
 * text together, and hands each to TakeParam, which fills Params. IsQuotedPrintable and IsBase64
 * first look for the word in the line's head and call Parse only when it is there, so that only a
 * parameter decides.
 */
#include "interchange/vcardlines.h"

#include <algorithm>

namespace cimtekercs::interchange::vcardlines {

// Only ASCII letters fold; the bytes of UTF-8 text pass through unchanged.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

namespace {

// Tries every start from 0 to text.size() - word.size(); an empty word is found at once.
bool ContainsNoCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (EqualsNoCase(text.substr(i, word.size()), word)) return true;
  }
  return false;
}

// The part of a content line before its value: name and parameters, up to the first ':' outside
// double quotes. Quotes count only among the parameters, where Parse reads them: a '"' in a
// property's name quotes nothing. npos when the line has no value.
std::size_t ValueColon(std::string_view line) {
  bool quoted = false;
  bool in_params = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ';') in_params = true;
    if (line[i] == '"' && in_params) quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

// A bare parameter (no '=') is a vCard 2.1 word: only PREF, QUOTED-PRINTABLE and BASE64 count, any
// other is ignored. Keyed ranks only ever lower through std::min, so the strongest of TYPE=PREF
// and PREF=n stays.
void TakeParam(std::string_view key, std::string_view value, bool bare, Params& p) {
  if (bare) {
    // vCard 2.1 names types and encodings without "TYPE=" and "ENCODING=".
    if (EqualsNoCase(key, "PREF")) p.rank = 1;
    if (EqualsNoCase(key, "QUOTED-PRINTABLE")) p.quoted_printable = true;
    if (EqualsNoCase(key, "BASE64")) p.base64 = true;
    return;
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  const auto items = [&](auto&& each) {
    std::size_t start = 0;
    // With `<=`, a trailing comma gives a last empty item, and an empty value gives one empty
    // item.
    while (start <= value.size()) {
      std::size_t comma = value.find(',', start);
      if (comma == std::string_view::npos) comma = value.size();
      std::string_view item = value.substr(start, comma - start);
      if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
        item = item.substr(1, item.size() - 2);
      }
      each(item);
      start = comma + 1;
    }
  };
  if (EqualsNoCase(key, "TYPE")) {
    items([&](std::string_view item) {
      if (EqualsNoCase(item, "PREF")) p.rank = std::min(p.rank, 1);
    });
  } else if (EqualsNoCase(key, "PREF")) {
    int n = 0;
    // At most three digits, so "100" is the largest that can pass; "0", "101" or "2a" leave the
    // rank as it was.
    bool digits = !value.empty() && value.size() <= 3;
    for (const char c : value) {
      if (!digits || c < '0' || c > '9') {
        digits = false;
        break;
      }
      n = n * 10 + (c - '0');
    }
    if (digits && n >= 1 && n <= 100) p.rank = std::min(p.rank, n);
  } else if (EqualsNoCase(key, "ENCODING")) {
    if (EqualsNoCase(value, "QUOTED-PRINTABLE")) p.quoted_printable = true;
    if (EqualsNoCase(value, "B") || EqualsNoCase(value, "BASE64")) p.base64 = true;
  } else if (EqualsNoCase(key, "CHARSET")) {
    p.charset = CharsetByName(value);
    // The unknown name is kept so that decoding can warn about it.
    if (!p.charset) p.unknown_charset = std::string(value);
  } else if (EqualsNoCase(key, "VALUE")) {
    // Both flags are set anew, so the last VALUE parameter decides.
    p.value_uri = EqualsNoCase(value, "URI");
    p.value_text = EqualsNoCase(value, "TEXT");
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<ContentLine> Parse(std::string_view line) {
  const std::size_t colon = ValueColon(line);
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view head = line.substr(0, colon);
  ContentLine out;
  out.value = line.substr(colon + 1);
  // The name ends at the first ';'; its group is what stands before its last '.', so "item1.TEL"
  // gives name "TEL" and full_name "item1.TEL".
  std::size_t semi = head.find(';');
  std::string_view name = head.substr(0, semi);
  out.full_name = name;
  // The parameter text keeps its leading ';', one before each parameter.
  out.params_text = semi == std::string_view::npos ? std::string_view() : head.substr(semi);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    name.remove_prefix(dot + 1);
  }
  out.name = name;
  while (semi != std::string_view::npos) {
    const std::size_t start = semi + 1;
    bool quoted = false;
    std::size_t end = start;
    // A ';' inside double quotes does not end the parameter: ;TYPE="a;b" stays one parameter.
    while (end < head.size() && (quoted || head[end] != ';')) {
      if (head[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string_view param = head.substr(start, end - start);
    const std::size_t eq = param.find('=');
    if (eq == std::string_view::npos) {
      TakeParam(param, {}, true, out.params);
    } else {
      TakeParam(param.substr(0, eq), param.substr(eq + 1), false, out.params);
    }
    // An end short of the head stands on the next ';', which begins the next parameter.
    semi = end < head.size() ? end : std::string_view::npos;
  }
  return out;
}

// Whether the line's parameters make its value quoted-printable, as Parse reads them (the word
// in a property's name or in another parameter does not).
bool IsQuotedPrintable(std::string_view line) {
  const std::size_t colon = ValueColon(line);
  if (colon == std::string_view::npos ||
      !ContainsNoCase(line.substr(0, colon), "QUOTED-PRINTABLE")) {
    return false;
  }
  // Parse finds the same colon ValueColon did, so it gives a line here.
  return Parse(line)->params.quoted_printable;
}

// Whether the line's parameters make its value base64, as Parse reads them.
bool IsBase64(std::string_view line) {
  const std::size_t colon = ValueColon(line);
  if (colon == std::string_view::npos) return false;
  const std::string_view head = line.substr(0, colon);
  // "ENCODING=B" also matches "ENCODING=BASE64"; Parse then tells the real parameter from the word
  // elsewhere.
  if (!ContainsNoCase(head, "BASE64") && !ContainsNoCase(head, "ENCODING=B")) return false;
  return Parse(line)->params.base64;
}

// A line of nothing but base64's letters: no content line, which has a ':'.
bool IsBase64Text(std::string_view line) {
  return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
  });
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs both hex digits within the text: "=3D" gives '=', while "=4" at the end or
    // "=ZZ" is kept as it stands.
    if (text[i] == '=' && i + 2 < text.size()) {
      const int hi = HexDigit(text[i + 1]);
      const int lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// True for empty text; any byte of 0x80 or above makes it false.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace cimtekercs::interchange::vcardlines
