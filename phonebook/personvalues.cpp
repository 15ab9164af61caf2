#include "phonebook/personvalues.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cimtekercs {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool DayExists(const std::optional<int>& year, int month, int day) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  return !(month == 2 && day == 29 && year && !LeapYear(*year));
}

// The year that a parameter such as "X-…-OMIT-YEAR=1604" says stands for no year.
std::optional<int> OmittedYear(std::string_view params) {
  static constexpr std::string_view kKey = "OMIT-YEAR=";
  std::string upper(params);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::size_t at = upper.find(kKey);
  if (at == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(upper).substr(at + kKey.size());
  rest = rest.substr(0, rest.find(';'));
  if (rest.size() != 4 || !AllDigits(rest)) return std::nullopt;
  return Number(rest);
}

}  // namespace

std::optional<TPersonDate> ParsePersonDate(std::string_view text) {
  text = text.substr(0, text.find('T'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  TPersonDate date;
  std::string_view monthday;
  if (text.size() >= 2 && text.substr(0, 2) == "--") {
    monthday = text.substr(2);
  } else if (text.size() >= 4 && AllDigits(text.substr(0, 4))) {
    date.year = Number(text.substr(0, 4));
    monthday = text.substr(4);
    if (!monthday.empty() && monthday.front() == '-') {
      monthday.remove_prefix(1);
      if (monthday.size() != 5) return std::nullopt;  // YYYY-MM-DD only
    } else if (monthday.size() != 4) {
      return std::nullopt;  // YYYYMMDD only
    }
  } else {
    return std::nullopt;
  }
  if (monthday.size() == 5 && monthday[2] == '-') {
    if (!AllDigits(monthday.substr(0, 2)) || !AllDigits(monthday.substr(3))) return std::nullopt;
    date.month = Number(monthday.substr(0, 2));
    date.day = Number(monthday.substr(3));
  } else if (monthday.size() == 4 && AllDigits(monthday)) {
    date.month = Number(monthday.substr(0, 2));
    date.day = Number(monthday.substr(2));
  } else {
    return std::nullopt;
  }
  if (!DayExists(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

std::string PersonDateText(const TPersonDate& date) {
  char text[16];
  if (date.year) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", *date.year, date.month, date.day);
  } else {
    std::snprintf(text, sizeof text, "--%02d-%02d", date.month, date.day);
  }
  return text;
}

bool IsPersonDateText(std::string_view text) {
  const std::optional<TPersonDate> date = ParsePersonDate(text);
  return date && PersonDateText(*date) == text;
}

std::optional<TPersonDate> PersonDateOf(const TExtras* extras, std::string_view property) {
  if (extras == nullptr) return std::nullopt;
  for (const TExtraProperty& p : extras->properties) {
    if (p.feeds != kNoField || !p.Is(property)) continue;
    std::optional<TPersonDate> date = ParsePersonDate(UnescapedValue(p.value));
    if (date && date->year && OmittedYear(p.params) == date->year) date->year.reset();
    return date;
  }
  return std::nullopt;
}

std::vector<std::string> SplitListValue(std::string_view value) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      out.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == ',') {
      out.emplace_back();
    } else {
      out.back() += value[i];
    }
  }
  for (auto& text : out) text = UnescapedValue(text);
  std::erase(out, std::string());
  return out;
}

std::vector<std::string> GroupsOf(const TExtras* extras) {
  std::vector<std::string> groups;
  if (extras == nullptr) return groups;
  for (const TExtraProperty& p : extras->properties) {
    if (p.feeds != kNoField || !p.Is("CATEGORIES")) continue;
    for (std::string& group : SplitListValue(p.value)) {
      if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
        groups.push_back(std::move(group));
      }
    }
  }
  return groups;
}

void SetGroups(TExtras& extras, const std::vector<std::string>& groups) {
  std::string value;
  for (const std::string& group : groups) {
    if (group.empty()) continue;
    if (!value.empty()) value += ',';
    value += EscapedValue(group);
  }
  // Set keeps the place of the first CATEGORIES line; the others go.
  if (value.empty()) {
    extras.Remove("CATEGORIES");
  } else {
    extras.Set("CATEGORIES", value);
  }
}

std::string PropertyText(const TExtras* extras, std::string_view property) {
  if (extras == nullptr) return {};
  const std::optional<std::string> value = extras->Value(property);
  return value ? UnescapedValue(*value) : std::string();
}

void SetPropertyText(TExtras& extras, std::string_view property, std::string_view text) {
  if (text.empty()) {
    extras.Remove(property);
  } else {
    extras.Set(property, EscapedValue(text));
  }
}

}  // namespace cimtekercs
