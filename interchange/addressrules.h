// How the record's street, house number and country meet the one-line street and the country of
// contact files.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace cimtekercs::interchange {

inline constexpr std::string_view kHungary = "Magyar";

// "Fő utca 12" -> {"Fő utca", "12"}: a last word that starts with a digit and fits the record's
// house number (3 bytes) is the house number. Anything else stays whole in the street.
std::pair<std::string, std::string> SplitStreet(std::string_view street);
// The other way: street and house number on one line, a blank between them.
std::string JoinStreet(std::string_view utca, std::string_view hazsz);

// "Hungary", "HU", "Magyarország" (any case) are the record's "Magyar"; other texts stay as they
// are.
std::string CountryFromFile(std::string_view country);
// "Magyar" is written as "Magyarország", for programs that do not know the record's short form.
std::string CountryForFile(std::string_view orszag);

// Whether a file that holds JoinStreet and CountryForFile gives back exactly these three texts.
bool AddressSurvivesFile(std::string_view utca, std::string_view hazsz, std::string_view orszag);

}  // namespace cimtekercs::interchange
