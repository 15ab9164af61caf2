#include "interchange/vcard4form.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/vcardtext.h"
#include "phonebook/personvalues.h"

namespace cimtekercs::interchange {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// One parameter: its name in upper case and its values (split at the commas outside quotes, the
// quotes kept).
struct Param {
  std::string key;
  std::vector<std::string> values;
};

std::vector<Param> ParseParams(std::string_view text) {
  std::vector<Param> out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ';') ++at;
    std::size_t end = at;
    bool quoted = false;
    while (end < text.size() && (quoted || text[end] != ';')) {
      if (text[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string_view param = text.substr(at, end - at);
    at = end;
    if (param.empty()) continue;
    const std::size_t eq = param.find('=');
    // A bare parameter is a type, as 2.1 writes them.
    Param p{eq == std::string_view::npos ? "TYPE" : Upper(param.substr(0, eq)), {}};
    {
      std::string value;
      quoted = false;
      for (const char c : param.substr(eq == std::string_view::npos ? 0 : eq + 1)) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
          p.values.push_back(std::move(value));
          value.clear();
        } else {
          value += c;
        }
      }
      p.values.push_back(std::move(value));
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::string WriteParams(const std::vector<Param>& params) {
  std::string out;
  for (const Param& p : params) {
    if (p.values.empty()) continue;
    out += ';';
    out += p.key;
    out += '=';
    for (std::size_t i = 0; i < p.values.size(); ++i) {
      if (i > 0) out += ',';
      out += p.values[i];
    }
  }
  return out;
}

Param* Find(std::vector<Param>& params, std::string_view key) {
  const auto it = std::find_if(params.begin(), params.end(),
                               [&](const Param& p) { return p.key == key; });
  return it == params.end() ? nullptr : &*it;
}

// A binary value's media type: the type 3.0 named (JPEG, X509, ...) or one already given as a
// media type; else what its first bytes say.
std::string MediaType(std::string_view property, const std::string& type, std::string_view base64) {
  if (type.find('/') != std::string::npos) return Lower(type);
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {"JPEG", "image/jpeg"}, {"JPG", "image/jpeg"},     {"PNG", "image/png"},
      {"GIF", "image/gif"},   {"BMP", "image/bmp"},      {"TIFF", "image/tiff"},
      {"WEBP", "image/webp"}, {"WAVE", "audio/wav"},     {"WAV", "audio/wav"},
      {"MP3", "audio/mpeg"},  {"BASIC", "audio/basic"},  {"OGG", "audio/ogg"},
      {"X509", "application/pkix-cert"}, {"X.509", "application/pkix-cert"},
      {"PGP", "application/pgp-keys"},   {"PGP-KEY", "application/pgp-keys"}};
  const std::string upper = Upper(type);
  for (const auto& [name, media] : kTypes) {
    if (upper == name) return std::string(media);
  }
  static const std::pair<std::string_view, std::string_view> kMagic[] = {
      {"/9j/", "image/jpeg"}, {"iVBORw0KGgo", "image/png"}, {"R0lGOD", "image/gif"}};
  for (const auto& [start, media] : kMagic) {
    if (base64.substr(0, start.size()) == start) return std::string(media);
  }
  if (property == "KEY") return "application/pkix-cert";
  return "application/octet-stream";
}

bool IsBinaryProperty(std::string_view name) {
  return name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY";
}

// TYPE's values as 4.0 has them: PREF becomes PREF=1, the ones 4.0 dropped go, the rest in lower
// case. A binary property's TYPE is its media type, taken out as `media`.
void FourTypes(std::string_view name, std::vector<Param>& params, std::string& media) {
  static constexpr std::string_view kDropped[] = {"INTERNET", "X400", "DOM",  "INTL", "POSTAL",
                                                  "PARCEL",   "MSG",  "BBS",  "MODEM", "ISDN",
                                                  "CAR"};
  bool pref = false;
  // Every TYPE's values go into the first one.
  std::vector<std::string> kept;
  Param* first = nullptr;
  for (Param& p : params) {
    if (p.key != "TYPE") continue;
    if (first == nullptr) first = &p;
    for (const std::string& value : p.values) {
      const std::string upper = Upper(value);
      if (upper == "PREF") {
        pref = true;
      } else if (IsBinaryProperty(name)) {
        media = value;
      } else if (upper == "PCS") {
        kept.push_back("cell");
      } else if (std::find(std::begin(kDropped), std::end(kDropped), upper) == std::end(kDropped)) {
        kept.push_back(Lower(value));
      }
    }
    p.values.clear();
  }
  if (first != nullptr) first->values = std::move(kept);
  if (pref && Find(params, "PREF") == nullptr) params.push_back({"PREF", {"1"}});
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// A date-time of the extended form in the basic one 4.0 writes: "1985-03-14T10:00:00Z" ->
// "19850314T100000Z".
std::string BasicForm(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c != '-' && c != ':') out += c;
  }
  return out;
}

// BDAY, ANNIVERSARY and DEATHDATE: a date in the basic form, a year that a parameter said to omit
// left out (--MMDD); a value that is no date is text.
void FourDate(std::vector<Param>& params, std::string& value) {
  const std::optional<TPersonDate> date = ParsePersonDate(Unescaped(value));
  if (!date) {
    if (Find(params, "VALUE") == nullptr) params.push_back({"VALUE", {"text"}});
    return;
  }
  std::optional<int> omitted;
  for (Param& p : params) {
    if (p.key.size() >= 9 && p.key.substr(p.key.size() - 9) == "OMIT-YEAR" && p.values.size() == 1 &&
        AllDigits(p.values[0])) {
      omitted = std::stoi(p.values[0]);
      if (date->year == omitted) p.values.clear();
    }
  }
  if (date->year && date->year == omitted) {
    TPersonDate yearless = *date;
    yearless.year.reset();
    value = BasicForm(PersonDateText(yearless)).insert(0, "--");
    return;
  }
  // --MM-DD -> --MMDD; 1985-03-14 -> 19850314; a time after it the same way.
  const bool yearless = value.size() >= 2 && value.compare(0, 2, "--") == 0;
  value = (yearless ? "--" : "") + BasicForm(value);
  if (Param* v = Find(params, "VALUE"); v && !v->values.empty()) v->values = {Lower(v->values[0])};
}

// A parameter value as 4.0 writes one that holds any text: quoted, its line breaks and quotes in
// the caret form.
std::string QuotedParam(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') {
      out += "^n";
    } else if (c == '^') {
      out += "^^";
    } else if (c == '"') {
      out += "^'";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out + '"';
}

std::string_view WithoutGroup(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// 4.0 wants a formatted name, which 2.1 could leave out: the name's parts, surname first, as the
// program writes a name ("dr. Kiss Anna PhD"), after the version.
void AddFormattedName(std::vector<TExtraProperty>& properties) {
  const auto named = [&](std::string_view name) {
    return std::find_if(properties.begin(), properties.end(), [&](const TExtraProperty& p) {
      return Upper(WithoutGroup(p.name)) == name;
    });
  };
  if (named("FN") != properties.end()) return;
  std::string text;
  if (const auto n = named("N"); n != properties.end()) {
    const std::vector<std::string> parts = SplitStructured(n->value, true);
    for (const std::size_t i : {3, 0, 1, 2, 4}) {
      if (i >= parts.size() || parts[i].empty()) continue;
      if (!text.empty()) text += ' ';
      text += parts[i];
    }
  }
  const auto version = named("VERSION");
  properties.insert(version == properties.end() ? properties.begin() : std::next(version),
                    {"FN", "", EscapedValue(text), kFieldKnev});
}

}  // namespace

TExtras AsVCard4(const TExtras& card) {
  TExtras four = card;
  const auto version = card.Value("VERSION");
  if (version && *version == "4.0") return four;
  std::vector<TExtraProperty> out;
  std::vector<std::string> labels;  // 3.0's LABEL properties: a parameter of ADR in 4.0
  std::string sort_as;
  for (const TPropertyView view : card.properties) {
    TExtraProperty p = view;
    const std::string name = Upper(WithoutGroup(p.name));
    const std::string group(p.name.substr(0, p.name.size() - WithoutGroup(p.name).size()));
    std::vector<Param> params = ParseParams(p.params);
    std::string media;
    FourTypes(name, params, media);
    bool base64 = false;
    for (Param& param : params) {
      if (param.key == "ENCODING") {
        base64 = !param.values.empty() && (Upper(param.values[0]) == "B" ||
                                           Upper(param.values[0]) == "BASE64");
        param.values.clear();
      } else if (param.key == "CHARSET") {
        param.values.clear();
      } else if (param.key == "VALUE" && !param.values.empty()) {
        const std::string kind = Upper(param.values[0]);
        // 2.1's URL and 3.0's URI are 4.0's uri; binary becomes a data: URI.
        if (kind == "URL" || kind == "URI") param.values = {"uri"};
        if (kind == "BINARY") {
          base64 = true;
          param.values.clear();
        }
      }
    }
    if (IsBinaryProperty(name)) {
      if (base64) {
        p.value = "data:" + MediaType(name, media, p.value) + ";base64," + p.value;
        // A URI is these properties' own kind of value in 4.0.
        if (Param* v = Find(params, "VALUE")) v->values.clear();
      } else {
        if (!media.empty()) params.push_back({"MEDIATYPE", {MediaType(name, media, "")}});
        // A key written as text says so: a URI is what 4.0 takes it for otherwise.
        if (name == "KEY" && Find(params, "VALUE") == nullptr) params.push_back({"VALUE", {"text"}});
      }
    } else if (name == "BDAY" || name == "ANNIVERSARY" || name == "DEATHDATE") {
      FourDate(params, p.value);
    } else if (name == "REV" && p.value.size() >= 10 && AllDigits(p.value.substr(0, 4)) &&
               p.value[4] == '-') {
      p.value = BasicForm(p.value);
    } else if (name == "TEL" && Find(params, "VALUE") == nullptr) {
      // 4.0 reads a bare TEL as a URI where it looks like one: the number is text.
      params.push_back({"VALUE", {"text"}});
    } else if (name == "UID" && Find(params, "VALUE") == nullptr &&
               p.value.find(':') == std::string::npos) {
      // A UID is a URI in 4.0 unless it says otherwise.
      params.push_back({"VALUE", {"text"}});
    } else if (name == "GEO" && p.value.compare(0, 4, "geo:") != 0) {
      const std::size_t semi = p.value.find(';');
      if (semi != std::string::npos) {
        p.value = "geo:" + p.value.substr(0, semi) + "," + p.value.substr(semi + 1);
      }
    } else if (name == "TZ" && Find(params, "VALUE") == nullptr && !p.value.empty() &&
               (p.value[0] == '+' || p.value[0] == '-')) {
      p.value = BasicForm(p.value.substr(1)).insert(0, 1, p.value[0]);
      params.push_back({"VALUE", {"utc-offset"}});
    } else if (name == "LABEL") {
      labels.push_back(UnescapedValue(p.value));
      continue;
    } else if (name == "SORT-STRING") {
      sort_as = UnescapedValue(p.value);
      continue;
    } else if (name == "AGENT") {
      // The agent is a related person: a URI, or the card as text.
      p.name = group + "RELATED";
      params.push_back({"TYPE", {"agent"}});
      if (Find(params, "VALUE") == nullptr) params.push_back({"VALUE", {"text"}});
    } else if (name == "CLASS" || name == "NAME" || name == "MAILER" || name == "PROFILE") {
      // 4.0 has no such property: kept as the program's own, under the X- names.
      p.name = group + "X-" + name;
    }
    p.params = WriteParams(params);
    out.push_back(std::move(p));
  }
  // Each label goes onto an address as its LABEL parameter, in order; one left over stays as the
  // program's own property.
  std::size_t next_label = 0;
  for (TExtraProperty& p : out) {
    const std::string name = Upper(WithoutGroup(p.name));
    if (name == "N" && !sort_as.empty()) p.params += ";SORT-AS=" + QuotedParam(sort_as);
    if (name == "ADR" && next_label < labels.size() &&
        Upper(p.params).find(";LABEL=") == std::string::npos) {
      p.params += ";LABEL=" + QuotedParam(labels[next_label++]);
    }
  }
  for (; next_label < labels.size(); ++next_label) {
    out.push_back({"X-LABEL", "", EscapedValue(labels[next_label])});
  }
  AddFormattedName(out);
  four.properties = TPropertyList(out);
  four.Set("VERSION", "4.0");
  return four;
}

}  // namespace cimtekercs::interchange
