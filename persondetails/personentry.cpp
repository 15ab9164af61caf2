#include "persondetails/personentry.h"

#include <algorithm>

#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"

namespace cimtekercs {
namespace {

// The fields that change together: a single field alone, a list with all its slots.
std::pair<std::uint8_t, std::uint8_t> FieldGroup(std::uint8_t field) {
  if (field < kFieldTel) return {field, static_cast<std::uint8_t>(field + 1)};
  if (field < kFieldEmail) return {kFieldTel, kFieldEmail};
  if (field < kFieldWeb) return {kFieldEmail, kFieldWeb};
  return {kFieldWeb, kFieldCount};
}

// The properties the window shows as details.
constexpr std::string_view kShown[] = {"NOTE",     "BDAY",       "ORG",   "TITLE",
                                       "NICKNAME", "CATEGORIES", "PHOTO"};
// The ones the program keeps by itself.
constexpr std::string_view kOwn[] = {"VERSION", "UID", "REV"};

}  // namespace

TFieldTexts FieldTextsOf(const TAdatlap& record, const TExtras* extras) {
  TFieldTexts texts;
  for (std::uint8_t f = 0; f < kFieldCount; ++f) texts[f] = FieldTextOf(record, extras, f);
  return texts;
}

TPersonDetails DetailsOf(const TExtras* extras) {
  TPersonDetails details;
  details.note = PropertyText(extras, "NOTE");
  if (const auto date = PersonDateOf(extras, "BDAY")) {
    details.birthday = PersonDateText(*date);
  } else {
    details.birthday = PropertyText(extras, "BDAY");
  }
  details.org = OrgText(extras);
  details.title = PropertyText(extras, "TITLE");
  details.nickname = PropertyText(extras, "NICKNAME");
  details.groups = GroupsOf(extras);
  details.photo = PhotoOf(extras);
  if (!details.photo) details.photo_link = PhotoLinkOf(extras).value_or(std::string());
  return details;
}

bool IsBirthdayText(const std::string& text) {
  return text.empty() || IsPersonDateText(text);
}

TExtras ChangedExtras(const TExtras* stored, const TAdatlap& record, const TFieldTexts& shown,
                      const TFieldTexts& edited, const TPersonDetails& shown_details,
                      const TPersonDetails& edited_details) {
  TExtras extras = stored ? *stored : TExtras{};
  for (std::uint8_t f = 0; f < kFieldCount; ++f) {
    const auto [from, to] = FieldGroup(f);
    const bool changed = !std::equal(shown.begin() + from, shown.begin() + to, edited.begin() + from);
    if (!changed) continue;
    std::erase_if(extras.whole, [f](const TWholeText& w) { return w.field == f; });
    // An empty text has nothing to keep (the record may hold a slot the window does not show).
    if (!edited[f].empty() && edited[f] != ansitext::ToUtf8(RecordFieldBytes(record, f))) {
      extras.whole.push_back({f, edited[f]});
    }
  }
  const TPersonDetails& was = shown_details;
  const TPersonDetails& now = edited_details;
  // Each changes the first property of its name; a card's second note stays as it came.
  const std::pair<const std::string TPersonDetails::*, const char*> texts[] = {
      {&TPersonDetails::note, "NOTE"},
      {&TPersonDetails::title, "TITLE"},
      {&TPersonDetails::nickname, "NICKNAME"}};
  for (const auto& [member, property] : texts) {
    if (was.*member != now.*member) SetPropertyText(extras, property, now.*member);
  }
  if (was.org != now.org) SetOrgText(extras, now.org);
  // A date typed the Hungarian way is stored as a card writes it; the same day typed otherwise
  // is no change.
  const std::optional<TPersonDate> typed = ParseTypedDate(now.birthday);
  const std::string birthday = typed ? PersonDateText(*typed) : now.birthday;
  if (was.birthday != birthday && IsBirthdayText(now.birthday)) {
    // A new date takes the old one's place, as the card's version writes it.
    SetPersonDate(extras, "BDAY", typed);
  }
  if (was.groups != now.groups) SetGroups(extras, now.groups);
  if (was.photo != now.photo || was.photo_link != now.photo_link) SetPhoto(extras, now.photo);
  return extras;
}

std::size_t KeptPropertyCount(const TExtras* extras) {
  if (extras == nullptr) return 0;
  std::size_t kept = 0;
  // The names whose first property the part shows already.
  std::vector<std::string_view> shown;
  // A photo that shows neither as a picture nor as a link is one of those kept.
  if (!PhotoOf(extras) && !PhotoLinkOf(extras)) shown.push_back("PHOTO");
  for (const TExtraProperty& p : extras->properties) {
    const auto named = [&p](std::string_view name) { return p.Is(name); };
    if (p.feeds != kNoField || std::any_of(std::begin(kOwn), std::end(kOwn), named)) continue;
    const auto detail = std::find_if(std::begin(kShown), std::end(kShown), named);
    // The details show the first property of each name; the groups gather every CATEGORIES.
    if (detail != std::end(kShown) &&
        (*detail == "CATEGORIES" || std::find(shown.begin(), shown.end(), *detail) == shown.end())) {
      shown.push_back(*detail);
      continue;
    }
    ++kept;
  }
  return kept;
}

}  // namespace cimtekercs
