/*
 * Reads and writes a person's dates, group lists, single texts and organisation, all kept as vCard
 * properties in TExtras. Card text goes through ParsePersonDate, while typed input goes through
 * ParseTypedDate, which tries the card form first and then splits Hungarian-style words with
 * DateWords and MonthNamed; DayExists is the last check for both. Writing goes the other way:
 * CardDate picks the form for the card's VERSION, and the setters rebuild the property list
 * through Unpacked and TPropertyList, or through TExtras::Set and Remove. List and ORG values are
 * split at unescaped separators before unescaping, so an escaped comma or semicolon stays inside
 * its part.
 */
#include "phonebook/personvalues.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every caller first checks the run with AllDigits and limits it to at most four characters, so
// there is no sign or overflow handling; "0314" gives 314.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// kDays allows 29 for February so that a yearless --02-29 passes; only a known non-leap year
// rejects it, so 2023-02-29 fails. The month is range-checked before it indexes kDays.
bool DayExists(const std::optional<int>& year, int month, int day) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  return !(month == 2 && day == 29 && year && !LeapYear(*year));
}

// The year that a parameter such as "X-…-OMIT-YEAR=1604" says stands for no year.
std::optional<int> OmittedYear(std::string_view params) {
  static constexpr std::string_view kKey = "OMIT-YEAR=";
  // Upper-casing makes the key match in any case, and find matches it at any position, so
  // "x-apple-omit-year=1604" is found too.
  std::string upper(params);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::size_t at = upper.find(kKey);
  if (at == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(upper).substr(at + kKey.size());
  // The value ends at the next ';' or at the end and must be exactly four digits:
  // "OMIT-YEAR=1604;VALUE=date" gives 1604, and "OMIT-YEAR=16" gives none.
  rest = rest.substr(0, rest.find(';'));
  if (rest.size() != 4 || !AllDigits(rest)) return std::nullopt;
  return Number(rest);
}

// The texts of `value` between the `separator`s that are not escaped, each unescaped.
std::vector<std::string> UnescapedParts(std::string_view value, char separator) {
  // Starts with one empty part, so an empty value gives [""] and "a,,b" gives three parts. A
  // backslash pair is copied raw, so a separator after a backslash stays in its part until
  // UnescapedValue resolves it.
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      out.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == separator) {
      out.emplace_back();
    } else {
      out.back() += value[i];
    }
  }
  for (auto& text : out) text = UnescapedValue(text);
  return out;
}

// The first property named `property` given `value`, or added; removed when there is none.
void SetFirstValue(TExtras& extras, std::string_view property, std::optional<std::string> value) {
  // Works on an unpacked copy and repacks the whole list, so only the first matching property
  // changes and the rest keep their places.
  std::vector<TExtraProperty> properties = extras.properties.Unpacked();
  const auto first = std::find_if(properties.begin(), properties.end(),
                                  [&](const TExtraProperty& p) { return p.Is(property); });
  if (first == properties.end()) {
    if (value) extras.Set(property, std::move(*value));
    return;
  }
  if (value) {
    first->value = std::move(*value);
  } else {
    // Only the first match is erased; later properties of the same name stay.
    properties.erase(first);
  }
  extras.properties = TPropertyList(properties);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A number or a word of a typed date, and whether a dot closes it.
struct TDateWord {
  std::string_view text;
  bool dot = false;
};

// The words of "1985. márc. 14.": digits or letters, each closed by a dot, a blank or both; none
// for any other character.
std::optional<std::vector<TDateWord>> DateWords(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Any byte of a UTF-8 sequence counts as a letter here; the month's name is checked later.
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  std::vector<TDateWord> words;
  std::size_t i = 0;
  // Blanks between words are skipped. Each word is one run of a single kind, ended by a dot, a
  // blank or the end: "1985. márc. 14." gives 1985., márc., 14.; "3a" fails because the digit run
  // ends at a letter.
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    const bool digits = digit(text[i]);
    if (!digits && !letter(text[i])) return std::nullopt;
    const std::size_t start = i;
    while (i < text.size() && (digits ? digit(text[i]) : letter(text[i]))) ++i;
    TDateWord word{text.substr(start, i - start)};
    if (i < text.size() && text[i] == '.') {
      word.dot = true;
      ++i;
    } else if (i < text.size() && !IsBlank(text[i])) {
      return std::nullopt;  // "március14"
    }
    words.push_back(word);
  }
  return words;
}

// The month (1..12) a Hungarian month's name gives, whole or its first three letters or more,
// accents and case not counting; 0 for none.
int MonthNamed(std::string_view word) {
  static constexpr std::string_view kMonths[] = {"januar",     "februar", "marcius",  "aprilis",
                                                 "majus",      "junius",  "julius",   "augusztus",
                                                 "szeptember", "oktober", "november", "december"};
  // The code page's bytes of á Á é É í Í ó Ó ö Ö ő Ő ú Ú ü Ü ű Ű, and their base letters.
  static constexpr std::string_view kAccented =
      "\xE1\xC1\xE9\xC9\xED\xCD\xF3\xD3\xF6\xD6\xF4\xD4\xFA\xDA\xFC\xDC\xFB\xDB";
  static constexpr std::string_view kBase = "aaeeiioooooouuuuuu";
  std::string folded;
  // FromUtf8 turns each accented letter into one code-page byte, which is looked up in kAccented;
  // kBase is aligned with it index by index. So "Márc" folds to "marc".
  for (const char byte : ansitext::FromUtf8(word)) {
    const std::size_t accented = kAccented.find(byte);
    if (accented != std::string_view::npos) {
      folded += kBase[accented];
    } else {
      folded += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
    }
  }
  // At least three letters are needed, so "ju" matches neither June nor July. No two month names
  // share their first three letters, so at most one month can match.
  if (folded.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (kMonths[m].starts_with(folded)) return m + 1;
  }
  return 0;
}

}  // namespace

std::optional<TPersonDate> ParsePersonDate(std::string_view text) {
  // A time after 'T' is cut off (when there is no 'T', nothing is cut), and then trailing blanks
  // are trimmed.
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
  // This also rejects month 00 or 13 and day 00.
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

std::optional<TPersonDate> ParseTypedDate(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // The card form is accepted here only when it round-trips exactly. "19850314" and
  // "1985-03-14T10:00" fall through to the word parser, which rejects them.
  if (const auto date = ParsePersonDate(text); date && PersonDateText(*date) == text) return date;
  const std::optional<std::vector<TDateWord>> words = DateWords(text);
  // Two words are the month and the day; a third one in front is the year.
  if (!words || words->size() < 2 || words->size() > 3) return std::nullopt;
  TPersonDate date;
  std::size_t at = 0;
  if (words->size() == 3) {
    const TDateWord& year = (*words)[at++];
    // The year must be four digits closed by a dot, so "1985 03. 14." fails.
    if (!year.dot || year.text.size() != 4 || !AllDigits(year.text)) return std::nullopt;
    date.year = Number(year.text);
  }
  const TDateWord& month = (*words)[at++];
  if (AllDigits(month.text)) {
    // A numeric month needs its dot and at most two digits: "3. 14" passes, "3 14" fails. A named
    // month needs no dot; when MonthNamed gives 0, DayExists rejects the date.
    if (!month.dot || month.text.size() > 2) return std::nullopt;
    date.month = Number(month.text);
  } else {
    date.month = MonthNamed(month.text);
  }
  const TDateWord& day = (*words)[at];
  // The day's dot is never checked, so "03.14." and "03.14" both give --03-14.
  if (!AllDigits(day.text) || day.text.size() > 2) return std::nullopt;
  date.day = Number(day.text);
  if (!DayExists(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

bool IsPersonDateText(std::string_view text) {
  return ParseTypedDate(text).has_value();
}

std::optional<TPersonDate> PersonDateOf(const TExtras* extras, std::string_view property) {
  if (extras == nullptr) return std::nullopt;
  for (const TExtraProperty& p : extras->properties) {
    // Only properties that feed no field count. The first match decides, even when its value does
    // not parse.
    if (p.feeds != kNoField || !p.Is(property)) continue;
    std::optional<TPersonDate> date = ParsePersonDate(UnescapedValue(p.value));
    // The year is dropped only when it equals the omitted year: 1604-02-29 with OMIT-YEAR=1604
    // gives --02-29.
    if (date && date->year && OmittedYear(p.params) == date->year) date->year.reset();
    return date;
  }
  return std::nullopt;
}

TCardDate CardDate(const TPersonDate& date, bool version4) {
  char text[16];
  // 1985-03-14 becomes "19850314", and a yearless date becomes "--0314"; no parameters are added.
  if (version4) {
    if (date.year) {
      std::snprintf(text, sizeof text, "%04d%02d%02d", *date.year, date.month, date.day);
    } else {
      std::snprintf(text, sizeof text, "--%02d%02d", date.month, date.day);
    }
    return {"", text};
  }
  // Any other yearless date is written as "--MM-DD" with no parameters.
  if (!date.year && date.month == 2 && date.day == 29) {
    return {";X-APPLE-OMIT-YEAR=1604", "1604-02-29"};
  }
  return {"", PersonDateText(date)};
}

void SetPersonDate(TExtras& extras, std::string_view property,
                   const std::optional<TPersonDate>& date) {
  if (!date) {
    extras.Remove(property);
    return;
  }
  const std::optional<std::string> version = extras.Value("VERSION");
  // Only a VERSION of exactly "4.0" selects the basic form; a card without VERSION gets the older
  // form.
  TCardDate written = CardDate(*date, version && *version == "4.0");
  extras.Set(property, std::move(written.value));
  std::vector<TExtraProperty> properties = extras.properties.Unpacked();
  // The parameters of each remaining property of this name are replaced, which drops any old
  // omit-year or calendar parameter.
  for (TExtraProperty& p : properties) {
    if (p.Is(property)) p.params = written.params;
  }
  extras.properties = TPropertyList(properties);
}

std::vector<std::string> SplitListValue(std::string_view value) {
  std::vector<std::string> out = UnescapedParts(value, ',');
  // Empty parts are removed, so "a,,b," gives {a, b} and an empty value gives nothing.
  std::erase(out, std::string());
  return out;
}

std::vector<std::string> GroupsOf(const TExtras* extras) {
  std::vector<std::string> groups;
  if (extras == nullptr) return groups;
  for (const TExtraProperty& p : extras->properties) {
    if (p.feeds != kNoField || !p.Is("CATEGORIES")) continue;
    // A group repeated within one line or across lines is kept once, at its first place.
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
    // Empty names are skipped, and each name is escaped so that a comma inside it survives
    // SplitListValue.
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
  // Gives empty both when there is no such property and when its value is empty.
  return value ? UnescapedValue(*value) : std::string();
}

void SetPropertyText(TExtras& extras, std::string_view property, std::string_view text) {
  // The text is stored escaped, so PropertyText gives back the same text.
  SetFirstValue(extras, property,
                text.empty() ? std::nullopt : std::optional<std::string>(EscapedValue(text)));
}

std::string OrgText(const TExtras* extras) {
  if (extras == nullptr) return {};
  const std::optional<std::string> value = extras->Value("ORG");
  if (!value) return {};
  // An inner empty component stays, so "A;;B" shows as "A /  / B".
  std::vector<std::string> parts = UnescapedParts(*value, ';');
  // "Cég Kft.;" has no unit to show.
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += kOrgUnitSeparator;
    text += parts[i];
  }
  return text;
}

void SetOrgText(TExtras& extras, std::string_view text) {
  // An unchanged text keeps the stored value as it is, so "Cég Kft.;" shown as "Cég Kft." and
  // typed back unchanged keeps its trailing ';'.
  if (OrgText(&extras) == text) return;
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    // The text is split only at the exact " / ", so "A/B" stays one part. Each part is trimmed:
    // "Cég Kft. /  Informatika " gives "Cég Kft." and "Informatika".
    const std::size_t at = text.find(kOrgUnitSeparator, from);
    std::string_view part = text.substr(from, at == std::string_view::npos ? at : at - from);
    while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsBlank(part.back())) part.remove_suffix(1);
    parts.push_back(part);
    if (at == std::string_view::npos) break;
    from = at + kOrgUnitSeparator.size();
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  // Trailing empty parts were dropped, so an all-blank text removes the first ORG.
  if (parts.empty()) {
    SetFirstValue(extras, "ORG", std::nullopt);
    return;
  }
  std::string value;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) value += ';';
    value += EscapedValue(parts[i]);
  }
  SetFirstValue(extras, "ORG", std::move(value));
}

}  // namespace cimtekercs
