/*
 * Turns one phone-book record into a single-line JSON object, in two ways. RecordJson builds a
 * std::string: each field's bytes go through ansitext::ToUtf8 and JsonString. WriteRecordJson
 * writes the same keys in the same order straight into a caller's buffer, using a 256-entry table
 * of per-byte forms that is built once from JsonString itself. The extras overload of RecordJson
 * takes the plain object, removes its closing brace, appends keys for cut field texts, known vCard
 * kinds, groups and leftover properties, then closes it again.
 */
#include "cli/json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"

namespace cimtekercs::cli {
namespace {

// Writes "name": and the quoted UTF-8 text; the name goes in unescaped, so only plain literal keys
// fit, and the separating comma is the caller's.
void AppendField(std::string& out, const char* name, std::string_view bytes) {
  out += '"';
  out += name;
  out += "\":";
  out += JsonString(ansitext::ToUtf8(bytes));
}

// A JSON array holding every slot's text in slot order, each quoted on its own.
template <class Slots>
void AppendSlots(std::string& out, const char* name, const Slots& slots) {
  out += '"';
  out += name;
  out += "\":[";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) out += ',';
    out += JsonString(ansitext::ToUtf8(slots[i].View()));
  }
  out += ']';
}

// Every byte's JSON form inside a string literal (its character in UTF-8, escaped where JSON wants
// it), at most six bytes, kept in one word so that it is stored with one move.
struct ByteForm {
  // Up to eight bytes of the form; only the first `length` count, and the rest stay zero from the
  // table's value-initialisation.
  std::uint64_t bytes;
  std::uint64_t length;
};

std::array<ByteForm, 256> MakeByteForms() {
  std::array<ByteForm, 256> forms{};
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string quoted = JsonString(ansitext::ToUtf8(std::string_view(&byte, 1)));
    const std::string_view form = std::string_view(quoted).substr(1, quoted.size() - 2);
    // The form must fit the eight-byte word; the bytes past it keep their zero.
    std::memcpy(&forms[b].bytes, form.data(), form.size());
    forms[b].length = form.size();
  }
  return forms;
}

// Built on the first call only; initialisation of a function-local static runs once, even with
// several threads.
const std::array<ByteForm, 256>& ByteForms() {
  static const std::array<ByteForm, 256> forms = MakeByteForms();
  return forms;
}

// Copies a literal's characters (not its closing zero) and moves `out` past them.
template <std::size_t N>
void Put(char*& out, const char (&text)[N]) {
  // N counts the closing zero, so for "\",\"" N is 4 and three bytes are copied.
  std::memcpy(out, text, N - 1);
  out += N - 1;
}

// Stores the whole eight-byte word for every byte but advances only by its length, so the next
// store overwrites the surplus. The buffer therefore needs up to eight bytes of room past the
// current end.
void PutText(char*& out, std::string_view bytes, const std::array<ByteForm, 256>& forms) {
  for (const char c : bytes) {
    const ByteForm& form = forms[static_cast<unsigned char>(c)];
    std::memcpy(out, &form.bytes, sizeof form.bytes);
    out += form.length;
  }
}

// Slots joined by "," between quotes; the caller writes the opening quote before the first slot
// and the closing quote after the last.
template <class Slots>
void PutSlots(char*& out, const Slots& slots, const std::array<ByteForm, 256>& forms) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) Put(out, "\",\"");
    PutText(out, slots[i].View(), forms);
  }
}

}  // namespace

// Each literal closes the previous value's quote, writes the next key and opens the next value's
// quote, so the keys come in RecordJson's order. No terminating zero is written.
std::size_t WriteRecordJson(const TAdatlap& r, char* const start) {
  const std::array<ByteForm, 256>& forms = ByteForms();
  char* out = start;
  Put(out, "{\"vnev\":\"");
  PutText(out, r.vnev.View(), forms);
  Put(out, "\",\"knev\":\"");
  PutText(out, r.knev.View(), forms);
  Put(out, "\",\"enev\":\"");
  PutText(out, r.enev.View(), forms);
  Put(out, "\",\"orszag\":\"");
  PutText(out, r.orszag.View(), forms);
  Put(out, "\",\"varos\":\"");
  PutText(out, r.varos.View(), forms);
  Put(out, "\",\"irsz\":\"");
  PutText(out, r.irsz.View(), forms);
  Put(out, "\",\"utca\":\"");
  PutText(out, r.utca.View(), forms);
  Put(out, "\",\"hazsz\":\"");
  PutText(out, r.hazsz.View(), forms);
  // The tel array opens with [" so the first slot's text follows directly.
  Put(out, "\",\"tel\":[\"");
  PutSlots(out, r.tel, forms);
  Put(out, "\"],\"email\":[\"");
  PutSlots(out, r.email, forms);
  Put(out, "\"],\"web\":[\"");
  PutSlots(out, r.web, forms);
  Put(out, "\"]}");
  // The count of bytes written, from the moving pointer back to the start.
  return static_cast<std::size_t>(out - start);
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast keeps bytes 0x80 and up, which are negative where char is signed, out of the
        // control range.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Same keys and order as WriteRecordJson; the record's "tartalek" field, which FieldName knows, is
// not written.
std::string RecordJson(const TAdatlap& r) {
  std::string out = "{";
  AppendField(out, "vnev", r.vnev.View());
  out += ',';
  AppendField(out, "knev", r.knev.View());
  out += ',';
  AppendField(out, "enev", r.enev.View());
  out += ',';
  AppendField(out, "orszag", r.orszag.View());
  out += ',';
  AppendField(out, "varos", r.varos.View());
  out += ',';
  AppendField(out, "irsz", r.irsz.View());
  out += ',';
  AppendField(out, "utca", r.utca.View());
  out += ',';
  AppendField(out, "hazsz", r.hazsz.View());
  out += ',';
  AppendSlots(out, "tel", r.tel);
  out += ',';
  AppendSlots(out, "email", r.email);
  out += ',';
  AppendSlots(out, "web", r.web);
  out += '}';
  return out;
}

namespace {

// Indexes below kFieldTel come from the table by index; later ones are numbered from 1 within
// their kind, so kFieldEmail + 2 gives "email3".
std::string FieldName(std::uint8_t field) {
  static const char* const kSingles[] = {"vnev",   "knev",  "tartalek", "enev", "orszag",
                                         "varos",  "irsz",  "utca",     "hazsz"};
  if (field < kFieldTel) return kSingles[field];
  if (field < kFieldEmail) return "tel" + std::to_string(field - kFieldTel + 1);
  if (field < kFieldWeb) return "email" + std::to_string(field - kFieldEmail + 1);
  return "web" + std::to_string(field - kFieldWeb + 1);
}

}  // namespace

std::string RecordJson(const TAdatlap& record, const TExtras* extras) {
  std::string out = RecordJson(record);
  // No extras, or empty ones, give exactly the plain object.
  if (extras == nullptr || extras->Empty()) return out;
  // The plain object always ends in '}'; it is put back at the end, after the new keys.
  out.pop_back();  // the closing brace
  // Always starts with a comma: the plain object already holds the fields.
  const auto key = [&](std::string_view name) {
    out += ",";
    out += JsonString(name);
    out += ':';
  };
  // Only fields whose full text from the extras differs from the record's own bytes, which is
  // where the record holds a cut copy.
  std::string whole;
  for (std::uint8_t f = 0; f < kFieldCount; ++f) {
    const std::string text = FieldTextOf(record, extras, f);
    if (text == ansitext::ToUtf8(RecordFieldBytes(record, f))) continue;
    // The first entry opens the nested object.
    whole += whole.empty() ? "{" : ",";
    whole += JsonString(FieldName(f)) + ":" + JsonString(text);
  }
  if (!whole.empty()) {
    key("whole");
    out += whole + "}";
  }
  // Upper-case vCard property name to JSON key; the output follows the order of the properties,
  // not of this table.
  static const std::pair<const char*, const char*> kKinds[] = {
      {"NOTE", "note"},         {"BDAY", "birthday"}, {"ANNIVERSARY", "anniversary"},
      {"ORG", "org"},           {"TITLE", "title"},   {"NICKNAME", "nickname"},
      {"PHOTO", "photo"},       {"UID", "uid"},       {"REV", "rev"}};
  std::vector<TPropertyView> more;
  std::vector<std::string> groups;
  // Keys already written: only the first property of each kind goes under its key.
  std::vector<std::string> seen;
  std::string kinds;
  for (const TPropertyView p : extras->properties) {
    // A property that feeds a record field is left to "whole".
    if (p.feeds != kNoField) continue;
    // With no dot, rfind gives npos and npos + 1 wraps to 0, keeping the whole name; "item1.EMAIL"
    // becomes "EMAIL".
    std::string name(p.name.substr(p.name.rfind('.') + 1));  // without its group
    // ASCII upper-casing, so "bday" matches "BDAY".
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name == "VERSION") continue;
    // The values of every CATEGORIES property are added to groups; no duplicates are removed here.
    if (name == "CATEGORIES") {
      for (auto& g : SplitListValue(p.value)) groups.push_back(std::move(g));
      continue;
    }
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& k) { return name == k.first; });
    // A second property of a kind already seen fails this test and lands in "more".
    if (kind != std::end(kKinds) &&
        std::find(seen.begin(), seen.end(), kind->second) == seen.end()) {
      seen.push_back(kind->second);
      // A date as the program writes it, whatever form the card gave it (1604-02-29 with a
      // year to omit is --02-29).
      const std::optional<TPersonDate> date =
          name == "BDAY" || name == "ANNIVERSARY" ? PersonDateOf(extras, name) : std::nullopt;
      // A date is taken from PersonDateOf by the property's name rather than from this property's
      // value; PHOTO keeps its raw value, and every other kind is unescaped.
      kinds += "," + JsonString(kind->second) + ":" +
               JsonString(date                ? PersonDateText(*date)
                          : name == "PHOTO"   ? std::string(p.value)
                                              : UnescapedValue(p.value));
      continue;
    }
    more.push_back(p);
  }
  // Order of the added keys: whole, the kinds, groups, more.
  out += kinds;
  if (!groups.empty()) {
    key("groups");
    out += '[';
    for (std::size_t i = 0; i < groups.size(); ++i) out += (i ? "," : "") + JsonString(groups[i]);
    out += ']';
  }
  if (!more.empty()) {
    key("more");
    out += '[';
    for (std::size_t i = 0; i < more.size(); ++i) {
      // The stored name keeps its group and original case; params is appended directly, so it must
      // carry its own leading semicolon.
      std::string line(more[i].name);
      line.append(more[i].params).append(":").append(more[i].value);
      out += (i ? "," : "") + JsonString(line);
    }
    out += ']';
  }
  out += '}';
  return out;
}

}  // namespace cimtekercs::cli
