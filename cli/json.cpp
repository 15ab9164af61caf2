#include "cli/json.h"

#include <cstdio>

#include "phonebook/ansitext.h"

namespace cimtekercs::cli {
namespace {

void AppendField(std::string& out, const char* name, std::string_view bytes) {
  out += '"';
  out += name;
  out += "\":";
  out += JsonString(ansitext::ToUtf8(bytes));
}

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

}  // namespace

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

}  // namespace cimtekercs::cli
