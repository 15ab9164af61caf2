/*
 * Converts between the record's separate street, house number and short country name and the
 * one-line street and country text of contact files. SplitStreet and JoinStreet are inverses only
 * for house numbers that are a short last word starting with a digit. CountryFromFile and
 * CountryForFile do the same for the country. AddressSurvivesFile chains both round trips to check
 * whether a record's address comes back unchanged.
 */
#include "interchange/addressrules.h"

namespace cimtekercs::interchange {
namespace {

constexpr std::size_t kHouseNumberBytes = 3;

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::pair<std::string, std::string> SplitStreet(std::string_view street) {
  const std::size_t blank = street.rfind(' ');
  // With no blank, or only a leading one, there is no separate last word, so everything stays in
  // the street.
  if (blank == std::string_view::npos || blank == 0) return {std::string(street), {}};
  const std::string_view word = street.substr(blank + 1);
  // "Fő utca 12a" gives the house number "12a" (3 bytes). "Fő utca 1234" is too long and "Fő utca
  // A" does not start with a digit, so both stay whole.
  if (word.empty() || word.size() > kHouseNumberBytes || word[0] < '0' || word[0] > '9') {
    return {std::string(street), {}};
  }
  return {std::string(street.substr(0, blank)), std::string(word)};
}

std::string JoinStreet(std::string_view utca, std::string_view hazsz) {
  if (hazsz.empty()) return std::string(utca);
  if (utca.empty()) return std::string(hazsz);
  return std::string(utca) + " " + std::string(hazsz);
}

std::string CountryFromFile(std::string_view country) {
  // Only ASCII letters are lowered, so the mixed form with a capital Á has to be listed on its
  // own. A match returns kHungary; any other text is returned untrimmed.
  const std::string key = AsciiLower(Trimmed(country));
  if (key == "hungary" || key == "hu" || key == "hun" || key == "magyarország" ||
      key == "magyarorszÁg" || key == "magyarorszag" || key == "magyar") {
    return std::string(kHungary);
  }
  return std::string(country);
}

std::string CountryForFile(std::string_view orszag) {
  return orszag == kHungary ? "Magyarország" : std::string(orszag);
}

bool AddressSurvivesFile(std::string_view utca, std::string_view hazsz, std::string_view orszag) {
  const auto [street, number] = SplitStreet(JoinStreet(utca, hazsz));
  // utca "Fő utca 12" with an empty hazsz joins to the same line but splits into {"Fő utca",
  // "12"}, so it does not survive. Texts that the country names turn into kHungary do not survive
  // either.
  return street == utca && number == hazsz && CountryFromFile(CountryForFile(orszag)) == orszag;
}

}  // namespace cimtekercs::interchange
