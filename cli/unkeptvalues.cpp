#include "cli/unkeptvalues.h"

#include <cstdio>
#include <string_view>

#include "phonebook/adatlap.h"
#include "phonebook/ansitext.h"
#include "phonebook/utf8.h"

namespace cimtekercs::cli {
namespace {

constexpr const char* kTextOptions[] = {"vnev",  "knev", "enev", "orszag",
                                        "varos", "irsz", "utca", "hazsz"};
struct ListOption {
  const char* name;
  std::size_t slots;
};
constexpr ListOption kListOptions[] = {
    {"tel", kTelSlots}, {"email", kEmailSlots}, {"web", kWebSlots}};

// A character the record keeps is one byte of its code page that reads back as a letter of its
// own: ASCII, or a byte above it (ô and û stand for ő and ű). A stand-in (ł stored as l, 日 as ?)
// is no keeping.
bool Kept(std::string_view character, char32_t code_point) {
  if (code_point < 0x80) return true;
  const std::string stored = ansitext::FromUtf8(character);
  return stored.size() == 1 && static_cast<unsigned char>(stored[0]) >= 0x80;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// What of `value` cannot be kept, or empty.
std::string Unkept(std::string_view value) {
  for (std::size_t at = 0; at < value.size();) {
    const utf8::TDecoded read = utf8::DecodeAt(value, at);
    if (!read.valid) {
      return "is not valid UTF-8 (byte 0x" + Hex(static_cast<unsigned char>(value[at]), 2) +
             " at " + std::to_string(at + 1) + ")";
    }
    const std::string_view character = value.substr(at, read.length);
    if (!Kept(character, read.code_point)) {
      return std::string(character) + " (U+" + Hex(read.code_point, 4) +
             ") is not in the record's character set";
    }
    at += read.length;
  }
  return {};
}

}  // namespace

std::optional<std::string> FirstUnkeptValue(const Args& args) {
  const auto check = [&args](const char* option) -> std::optional<std::string> {
    for (const std::string& value : args.Values(option)) {
      const std::string unkept = Unkept(value);
      if (unkept.empty()) continue;
      // Broken UTF-8 is not repeated on a terminal: its stored form is shown instead.
      const std::string shown = unkept.rfind("is not valid", 0) == 0
                                    ? ansitext::ToUtf8(ansitext::FromUtf8(value))
                                    : value;
      return "--" + std::string(option) + " \"" + shown + "\" " + unkept;
    }
    return std::nullopt;
  };
  for (const char* option : kTextOptions) {
    if (auto unkept = check(option)) return unkept;
  }
  for (const ListOption& list : kListOptions) {
    if (auto unkept = check(list.name)) return unkept;
    const std::size_t given = args.Values(list.name).size();
    if (given > list.slots) {
      return "--" + std::string(list.name) + " is given " + std::to_string(given) +
             " times, the record holds " + std::to_string(list.slots);
    }
  }
  return std::nullopt;
}

}  // namespace cimtekercs::cli
