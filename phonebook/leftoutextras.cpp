/*
 * Walks each record's extras for what the record's fixed fields do not carry, and counts those
 * items by kind into one line of text. ForEachLeftOutItem yields the whole texts that still match
 * the record's cut, and the properties that feed no field. LeftOutSummary sorts each item into a
 * Kind, whose order sets both the counters' layout and the summary's order, and kLabels names each
 * Kind at the same index.
 */
#include "phonebook/leftoutextras.h"

#include <array>
#include <string_view>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

// The kinds in the order the question names them: what people write themselves first, the
// program's own bookkeeping (UID, REV) and the rest last.
enum Kind : std::size_t {
  kNote,
  kBirthday,
  kAnniversary,
  kOrg,
  kTitle,
  kNickname,
  kGroup,
  kPhoto,
  // The five long kinds and the five letters kinds follow FieldGroup's order, names to web, so a
  // group number added to kLongName or kLettersName picks the field's kind.
  kLongName,
  kLongAddress,
  kLongTel,
  kLongEmail,
  kLongWeb,
  kLettersName,
  kLettersAddress,
  kLettersTel,
  kLettersEmail,
  kLettersWeb,
  kMoreTel,
  kMoreEmail,
  kMoreWeb,
  kMoreAddress,
  kUid,
  kRev,
  kOther,
  kKindCount
};

// One label per Kind at that Kind's index; a new Kind needs its label at the same place.
constexpr std::array<const char*, kKindCount> kLabels = {"megjegyzés",
                                                         "születésnap",
                                                         "évforduló",
                                                         "szervezet",
                                                         "beosztás",
                                                         "becenév",
                                                         "csoport",
                                                         "fénykép",
                                                         "hosszú név",
                                                         "hosszú postacím",
                                                         "hosszú telefonszám",
                                                         "hosszú e-mail cím",
                                                         "hosszú webcím",
                                                         "név eredeti betűkkel",
                                                         "postacím eredeti betűkkel",
                                                         "telefonszám eredeti betűkkel",
                                                         "e-mail cím eredeti betűkkel",
                                                         "webcím eredeti betűkkel",
                                                         "további telefonszám",
                                                         "további e-mail cím",
                                                         "további webcím",
                                                         "további postacím",
                                                         "azonosító (UID)",
                                                         "módosítás ideje (REV)",
                                                         "egyéb tulajdonság"};

// Names, address, telephone, e-mail, web: 0..4, by the record's field order.
std::size_t FieldGroup(std::uint8_t field) {
  // Field numbers 0 to 3 are the names; each later group starts at its own field constant.
  if (field < 4) return 0;
  if (field < kFieldTel) return 1;
  if (field < kFieldEmail) return 2;
  if (field < kFieldWeb) return 3;
  return 4;
}

// The labels of a CATEGORIES value: its parts between unescaped commas, empty ones not counted.
std::size_t GroupLabels(std::string_view value) {
  // An escaped character, even an escaped comma, fills the current label, and blanks alone never
  // do: "a,,b\,c, " counts 2.
  std::size_t labels = 0;
  bool filled = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      ++i;
      filled = true;
    } else if (value[i] == ',') {
      labels += filled ? 1 : 0;
      filled = false;
    } else if (value[i] != ' ') {
      filled = true;
    }
  }
  return labels + (filled ? 1 : 0);
}

// CATEGORIES adds one per label rather than one per property; any other name is matched against
// the table in order, and an unknown one counts as kOther.
void CountProperty(const TExtraProperty& p, std::array<std::size_t, kKindCount>& counts) {
  struct Named {
    const char* name;
    Kind kind;
  };
  static constexpr Named kNamed[] = {
      {"NOTE", kNote},   {"BDAY", kBirthday},   {"ANNIVERSARY", kAnniversary},
      {"ORG", kOrg},     {"TITLE", kTitle},     {"NICKNAME", kNickname},
      {"PHOTO", kPhoto}, {"TEL", kMoreTel},     {"EMAIL", kMoreEmail},
      {"URL", kMoreWeb}, {"ADR", kMoreAddress}, {"UID", kUid},
      {"REV", kRev}};
  if (p.Is("CATEGORIES")) {
    counts[kGroup] += GroupLabels(p.value);
    return;
  }
  for (const Named& named : kNamed) {
    if (p.Is(named.name)) {
      ++counts[named.kind];
      return;
    }
  }
  ++counts[kOther];
}

}  // namespace

void ForEachLeftOutItem(const TAdatlapLista& book,
                        const std::function<void(const TLeftOutItem&)>& visit) {
  // No extras anywhere in the book means nothing to visit, without looking at each record.
  if (!book.AllExtras().Any()) return;
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    const TExtras* extras = book.Extras(i);
    if (extras == nullptr) continue;
    const TAdatlap& record = book.Record(i);
    for (const TWholeText& whole : extras->whole) {
      // A whole text whose cut the record no longer holds says nothing about the record.
      if (FieldTextOf(record, extras, whole.field) != whole.utf8) continue;
      visit({i, &whole, nullptr});
    }
    for (const TExtraProperty& p : extras->properties) {
      // A property feeding a field is already in the record, and VERSION is skipped whatever it
      // feeds.
      if (p.feeds != kNoField || p.Is("VERSION")) continue;
      visit({i, nullptr, &p});
    }
  }
}

std::string LeftOutSummary(const TAdatlapLista& book) {
  std::array<std::size_t, kKindCount> counts{};
  ForEachLeftOutItem(book, [&counts](const TLeftOutItem& item) {
    if (item.property != nullptr) {
      CountProperty(*item.property, counts);
      return;
    }
    const std::uint8_t field = item.whole->field;
    // Measured in the stored encoding: a 52-byte text for a field holding 40 counts as long, while
    // one that fits was kept for its letters; for an e-mail field, group 3 turns these into
    // kLongEmail or kLettersEmail.
    const bool cut = ansitext::FromUtf8(item.whole->utf8).size() > RecordFieldCapacity(field);
    ++counts[(cut ? kLongName : kLettersName) + FieldGroup(field)];
  });
  std::string summary;
  // Kinds with no items are left out, so a book with nothing left out yields an empty string.
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (counts[k] == 0) continue;
    if (!summary.empty()) summary += ", ";
    summary += std::to_string(counts[k]) + " " + kLabels[k];
  }
  return summary;
}

}  // namespace cimtekercs
