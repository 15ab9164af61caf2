/*
 * Builds the Hungarian heading list once, nine single fields followed by numbered telephone,
 * e-mail and web slots, and finds a heading's index in it by comparing trimmed keys with ASCII
 * letters lowered. Letters beyond ASCII, as in "Vezetéknév", are not lowered, so they must match
 * as written.
 */
#include "interchange/csvcolumns.h"

#include "phonebook/adatlap.h"

namespace cimtekercs::interchange {
namespace {

std::string Key(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::vector<std::string> MakeHeadings() {
  std::vector<std::string> h = {"Vezetéknév",     "Keresztnév", "Tartalék",
                                "Egyéb előtétek", "Ország",     "Város",
                                "Irányítószám",   "Utca / tér", "Házszám"};
  // Slot numbers start at 1: "Telefon 1" up to "Telefon " followed by kTelSlots.
  for (std::size_t i = 1; i <= kTelSlots; ++i) h.push_back("Telefon " + std::to_string(i));
  for (std::size_t i = 1; i <= kEmailSlots; ++i) h.push_back("eMail " + std::to_string(i));
  for (std::size_t i = 1; i <= kWebSlots; ++i) h.push_back("WEB " + std::to_string(i));
  return h;
}

}  // namespace

const std::vector<std::string>& OwnColumnHeadings() {
  static const std::vector<std::string> headings = MakeHeadings();
  return headings;
}

std::optional<std::size_t> OwnColumn(std::string_view heading) {
  // The keys are built once, on the first call, from the same heading list, so an index found here
  // is a heading's position in it.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const auto& h : OwnColumnHeadings()) k.push_back(Key(h));
    return k;
  }();
  const std::string key = Key(heading);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return i;
  }
  return std::nullopt;
}

}  // namespace cimtekercs::interchange
