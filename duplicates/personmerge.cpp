/*
 * Merges the records and vCard extras of one person. MergePeople sends a book without extras to
 * the record-only merge. Otherwise TPersonMerger takes source 0's card as the base and keeps its
 * lines, except those another source now supplies. It then adds the winning name and address
 * lines, the joined telephone, e-mail and web lists at the base's list position, the picked
 * extras, and finally the joined notes, groups and remaining properties. One TGroupRenamer, shared
 * by all these steps, keeps copied vCard groups from colliding.
 */
#include "duplicates/personmerge.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "duplicates/duplicatekeys.h"
#include "duplicates/keptapart.h"
#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"
#include "search/phonedigits.h"

namespace cimtekercs::duplicates {
namespace {

// Stands in for a source without extras, so the steps read an empty card instead of testing for
// null.
const TExtras kNoExtras;

const TExtras& ExtrasOf(const TMergeSource& source) {
  return source.extras ? *source.extras : kNoExtras;
}

// The extras' number of a merged text field: the record's reserved field lies between.
std::uint8_t ExtrasField(std::size_t field) {
  // Merged fields below kEnev keep their number; from kEnev on they shift up one, so merged field
  // kEnev is extras field kEnev + 1.
  return static_cast<std::uint8_t>(field < kEnev ? field : field + 1);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The group is what comes before the last dot: "item1.TEL" gives "item1", and a name without a dot
// gives no group.
std::string_view GroupOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
}

std::string_view WithoutGroup(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Names match ignoring group and case, while params and value must match byte for byte.
bool SameProperty(const TExtraProperty& a, const TExtraProperty& b) {
  return Upper(WithoutGroup(a.name)) == Upper(WithoutGroup(b.name)) && a.params == b.params &&
         a.value == b.value;
}

// Gives the properties of the other records group names that the merged card does not use yet,
// so that "item1.TEL" of one card never joins "item1.X-ABLABEL" of another.
class TGroupRenamer {
 public:
  explicit TGroupRenamer(const TExtras& base) {
    for (const auto& p : base.properties) {
      if (const auto group = GroupOf(p.name); !group.empty()) used_.insert(Upper(group));
    }
  }
  // Source 0 is the base and keeps its groups. Each other source maps each of its groups once, so
  // all of its lines in one group land in the same new group, and the new name stays reserved for
  // later sources. A name already in use tries ITEM1, ITEM2 and so on: when the base uses item1,
  // another card's "item1.TEL" becomes "ITEM2.TEL".
  TExtraProperty Copy(std::size_t source, TExtraProperty p) {
    if (source == 0) return p;
    const std::string group = Upper(GroupOf(p.name));
    if (group.empty()) return p;
    auto [it, made] = renamed_[source].try_emplace(group);
    if (made) {
      it->second = group;
      for (int n = 1; used_.count(it->second) > 0; ++n) it->second = "ITEM" + std::to_string(n);
      used_.insert(it->second);
    }
    p.name = it->second + "." + std::string(WithoutGroup(p.name));
    return p;
  }

 private:
  std::set<std::string> used_;
  std::map<std::size_t, std::map<std::string, std::string>> renamed_;
};

struct TListKind {
  TLeftOut::List list;
  std::uint8_t first_field;
  std::size_t slots;
  std::string_view property;
};
constexpr TListKind kLists[] = {
    {TLeftOut::List::Tel, kFieldTel, kTelSlots, "TEL"},
    {TLeftOut::List::Email, kFieldEmail, kEmailSlots, "EMAIL"},
    {TLeftOut::List::Web, kFieldWeb, kWebSlots, "URL"},
};

bool IsListProperty(const TExtraProperty& p) {
  return std::any_of(std::begin(kLists), std::end(kLists),
                     [&](const TListKind& kind) { return p.Is(kind.property); });
}

// The text a telephone, e-mail or web line holds, as its slot would.
std::string ItemText(const TExtraProperty& p, const TListKind& kind) {
  std::string text = UnescapedValue(p.value);
  // A telephone line written as a tel: URI, in any case, is cut to its number: "tel:+3612;ext=5"
  // gives "+3612".
  if (kind.list == TLeftOut::List::Tel && Upper(std::string_view(text).substr(0, 4)) == "TEL:") {
    text = text.substr(4, text.find(';') == std::string::npos ? std::string::npos : text.find(';') - 4);
  }
  return text;
}

// The key by which two items count as the same. A telephone uses its national number, or its raw
// ANSI bytes when none comes out; e-mail and web use the e-mail key.
std::string SameKey(const TListKind& kind, const std::string& utf8) {
  const std::string bytes = ansitext::FromUtf8(utf8);
  if (kind.list == TLeftOut::List::Tel) {
    std::string number = NationalNumber(bytes);
    return number.empty() ? bytes : number;
  }
  return std::string(EmailKey(bytes).View());
}

struct TItem {
  std::string whole;  // UTF-8
  std::string stored;  // the slot's bytes where it came from a slot
  std::size_t source = 0;
  std::optional<TExtraProperty> property;
  bool synced = false;  // the property's value says what the item holds
};

// Walks the sources in merge order, each record's slots before its unslotted lines, and keeps the
// first item for each key, so source 0's items lead and fill the slots first. Empty items are
// dropped.
std::vector<TItem> JoinedItems(const std::vector<TMergeSource>& sources, const TListKind& kind) {
  std::vector<TItem> items;
  std::set<std::string> seen;
  const auto add = [&](TItem item) {
    if (item.whole.empty() || !seen.insert(SameKey(kind, item.whole)).second) return;
    items.push_back(std::move(item));
  };
  for (std::size_t r = 0; r < sources.size(); ++r) {
    const TAdatlap& record = sources[r].record;
    const TExtras& extras = ExtrasOf(sources[r]);
    for (std::size_t slot = 0; slot < kind.slots; ++slot) {
      const auto field = static_cast<std::uint8_t>(kind.first_field + slot);
      const std::string_view stored = RecordFieldBytes(record, field);
      if (stored.empty()) continue;
      TItem item{FieldTextOf(record, sources[r].extras.get(), field), std::string(stored), r,
                 std::nullopt, false};
      for (const auto& p : extras.properties) {
        if (p.feeds == field) {
          item.property = TExtraProperty(p);
          // The card line mirrors the slot only while the card's stored hash for the field equals
          // the slot's current hash; a slot edited since then is not synced.
          item.synced = extras.field_hashes[field] == FieldHash(record, field);
          break;
        }
      }
      add(std::move(item));
    }
    for (const auto& p : extras.properties) {
      // An unslotted line is its own value, so it counts as synced.
      if (p.feeds == kNoField && p.Is(kind.property)) add({ItemText(p, kind), "", r, TExtraProperty(p), true});
    }
  }
  return items;
}

// Picks the source that supplied the most non-empty merged fields of a group; a tie goes to the
// lowest source index, and no votes give source 0. With kVnev and kKnev from source 1 and kEnev
// from source 0, source 1 wins 2 to 1.
std::size_t GroupSource(const TFieldChoices& choices, const TAdatlap& merged,
                        std::initializer_list<std::size_t> fields) {
  std::map<std::size_t, int> votes;
  for (const std::size_t field : fields) {
    if (!MergedFieldText(merged, field).empty()) ++votes[choices[field]];
  }
  std::size_t best = 0;
  int most = 0;
  for (const auto& [source, count] : votes) {
    if (count > most) best = source, most = count;
  }
  return best;
}

bool FeedsName(const TExtraProperty& p) { return p.feeds <= kFieldEnev; }
bool FeedsAddress(const TExtraProperty& p) { return p.feeds > kFieldEnev && p.feeds <= kFieldHazsz; }

class TPersonMerger {
 public:
  TPersonMerger(const std::vector<TMergeSource>& sources, const TFieldChoices& fields,
                const TExtrasChoices& picked)
      : sources_(sources), fields_(fields), picked_(picked), base_(ExtrasOf(sources.front())),
        renamer_(base_) {
    // The merged texts come from the record-only merge with the same choices; JoinList later
    // redoes their lists.
    std::vector<TAdatlap> records;
    for (const auto& source : sources) records.push_back(source.record);
    merged_.texts = MergeRecords(records, fields).texts;
    // The UIDs of every merged card. A kept-apart mark naming one of them would point into the
    // merged person itself, so such marks are dropped.
    for (const auto& source : sources) {
      if (std::string uid = CardUid(source.extras.get()); !uid.empty()) merged_uids_.insert(uid);
    }
  }

  // Moves out merged_ and out_, so it runs once, on a temporary, as MergePeople calls it.
  TMergedPerson Run() && {
    // The field hashes start as the base's; name, address and slot hashes taken from elsewhere
    // overwrite them.
    out_.field_hashes = base_.field_hashes;
    const std::size_t name_from = GroupSource(fields_, merged_.texts, {kVnev, kKnev, kEnev});
    const std::size_t address_from =
        GroupSource(fields_, merged_.texts, {kOrszag, kVaros, kIrsz, kUtca, kHazsz});
    std::optional<std::size_t> list_anchor;
    for (const auto& p : base_.properties) {
      // List lines leave the base, but the place of the first one is kept, so the joined lists go
      // back where the card had them.
      if (p.feeds == kNoField ? IsListProperty(p) : p.feeds >= kFieldTel) {
        if (!list_anchor) list_anchor = out_.properties.size();
        continue;
      }
      // When another source wins a group, the base's lines feeding that group go, because
      // TakeGroup adds the winner's.
      if ((name_from != 0 && p.feeds != kNoField && FeedsName(p)) ||
          (address_from != 0 && p.feeds != kNoField && FeedsAddress(p))) {
        continue;
      }
      if (p.Is(kNotSameProperty) && merged_uids_.count(std::string(p.value)) > 0) continue;
      // A picked extra stays from the base only when source 0 is picked; otherwise TakePicked adds
      // the picked source's lines.
      if (p.feeds == kNoField && Picked(p) && PickedFrom(p) != 0) continue;
      out_.properties.push_back(p);
    }
    if (name_from != 0) TakeGroup(name_from, FeedsName, {0, 1, 2, 3});
    if (address_from != 0) TakeGroup(address_from, FeedsAddress, {4, 5, 6, 7, 8});
    TakeWholeTexts();
    std::vector<TExtraProperty> lists;
    for (const TListKind& kind : kLists) JoinList(kind, lists);
    // Clamped to the current size; when the base has no list line, the lists go at the end.
    const auto at = list_anchor ? std::min(*list_anchor, out_.properties.size()) : out_.properties.size();
    std::vector<TExtraProperty> all = out_.properties.Unpacked();
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), lists.begin(), lists.end());
    out_.properties = TPropertyList(all);
    // The later steps append after the lists, and JoinNotes and JoinOthers test against what out_
    // already holds, so they must run in this order.
    TakePicked();
    SetAside();
    JoinNotes();
    JoinGroups();
    JoinOthers();
    merged_.extras = std::make_shared<const TExtras>(std::move(out_));
    return std::move(merged_);
  }

 private:
  std::optional<std::size_t> PickedIndex(const TExtraProperty& p) const {
    for (std::size_t k = 0; k < kPickedExtras; ++k) {
      if (p.Is(kPickedExtraNames[k])) return k;
    }
    return std::nullopt;
  }
  bool Picked(const TExtraProperty& p) const { return PickedIndex(p).has_value(); }
  std::size_t PickedFrom(const TExtraProperty& p) const { return picked_[*PickedIndex(p)]; }

  // Copies every field-feeding line of the group from the winning source, along with that group's
  // field hashes, so the lines stay matched to the fields they feed.
  void TakeGroup(std::size_t from, bool (*feeds)(const TExtraProperty&),
                 std::initializer_list<std::uint8_t> fields) {
    const TExtras& extras = ExtrasOf(sources_[from]);
    for (const auto& p : extras.properties) {
      if (p.feeds != kNoField && feeds(p)) out_.properties.push_back(renamer_.Copy(from, p));
    }
    for (const std::uint8_t f : fields) out_.field_hashes[f] = extras.field_hashes[f];
  }

  // Keeps a field's whole text from its chosen source only where it differs from what the merged
  // record's bytes read back as, for example when the record holds the text cut. A choice beyond
  // the sources falls back to the last one.
  void TakeWholeTexts() {
    out_.whole.clear();
    for (std::size_t field = 0; field < kMergedFields; ++field) {
      const std::uint8_t f = ExtrasField(field);
      const TMergeSource& source = sources_[std::min(fields_[field], sources_.size() - 1)];
      std::string whole = FieldTextOf(source.record, source.extras.get(), f);
      if (whole != ansitext::ToUtf8(RecordFieldBytes(merged_.texts, f))) {
        out_.whole.push_back({f, std::move(whole)});
      }
    }
  }

  void JoinList(const TListKind& kind, std::vector<TExtraProperty>& lists) {
    const std::vector<TItem> items = JoinedItems(sources_, kind);
    std::vector<std::string> slots;
    // The first kind.slots items fill the slots, reusing the bytes a slot held or converting the
    // UTF-8 text.
    for (std::size_t k = 0; k < items.size() && k < kind.slots; ++k) {
      slots.push_back(items[k].stored.empty() ? ansitext::FromUtf8(items[k].whole) : items[k].stored);
    }
    switch (kind.list) {
      case TLeftOut::List::Tel: StoreSlotList(merged_.texts.tel, slots); break;
      case TLeftOut::List::Email: StoreSlotList(merged_.texts.email, slots); break;
      case TLeftOut::List::Web: StoreSlotList(merged_.texts.web, slots); break;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
      const TItem& item = items[k];
      if (k < kind.slots) {
        const auto field = static_cast<std::uint8_t>(kind.first_field + k);
        if (item.whole != ansitext::ToUtf8(RecordFieldBytes(merged_.texts, field))) {
          out_.whole.push_back({field, item.whole});
        }
        // Only synced items get the merged slot's hash, so only their lines are again read as
        // mirroring the slot.
        out_.field_hashes[field] = item.synced ? FieldHash(merged_.texts, field) : 0;
        if (!item.property) continue;  // the card gets a line for it when written
        TExtraProperty p = renamer_.Copy(item.source, *item.property);
        p.feeds = field;
        lists.push_back(std::move(p));
      } else if (item.property) {
        TExtraProperty p = renamer_.Copy(item.source, *item.property);
        p.feeds = kNoField;
        lists.push_back(std::move(p));
      } else {
        lists.push_back({std::string(kind.property), "", EscapedValue(item.whole)});
      }
    }
  }

  void TakePicked() {
    for (std::size_t k = 0; k < kPickedExtras; ++k) {
      const std::size_t from = picked_[k];
      // Run already kept source 0's lines, and a choice beyond the sources takes nothing.
      if (from == 0 || from >= sources_.size()) continue;
      for (const auto& p : ExtrasOf(sources_[from]).properties) {
        if (p.feeds == kNoField && p.Is(kPickedExtraNames[k])) {
          out_.properties.push_back(renamer_.Copy(from, p));
        }
      }
    }
  }

  // The others' values of each picked extra that the chosen record's do not match.
  void SetAside() {
    for (std::size_t k = 0; k < kPickedExtras; ++k) {
      const std::size_t chosen = picked_[k];
      std::vector<std::string> taken;  // the values as compared
      // A choice beyond the sources leaves nothing taken, so every other value is set aside.
      if (chosen < sources_.size()) {
        for (auto& value : PickedValues(ExtrasOf(sources_[chosen]), k))
          taken.push_back(value.first);
      }
      for (std::size_t r = 0; r < sources_.size(); ++r) {
        if (r == chosen) continue;
        for (auto& [compared, text] : PickedValues(ExtrasOf(sources_[r]), k)) {
          // Each distinct value is named once, from the first source that has it: if the chosen
          // card's ORG is A and another card has A and B, only B is set aside.
          if (std::find(taken.begin(), taken.end(), compared) != taken.end()) continue;
          taken.push_back(std::move(compared));
          merged_.set_aside.push_back({r, k, std::move(text)});
        }
      }
    }
  }

  // The values of a picked extra's properties, each as compared and as the user reads it: an
  // organisation with its units; a photo by its bytes, read by its size.
  static std::vector<std::pair<std::string, std::string>> PickedValues(const TExtras& extras,
                                                                       std::size_t k) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& p : extras.properties) {
      if (p.feeds != kNoField || !p.Is(kPickedExtraNames[k]) || p.value.empty()) continue;
      if (kPickedExtraNames[k] == "PHOTO") {
        values.emplace_back(std::string(p.value),
                            "fénykép (" + std::to_string(p.value.size()) + " bájt)");
        continue;
      }
      std::string text;
      if (kPickedExtraNames[k] == "ORG") {
        TExtras org;
        org.properties.push_back({"ORG", std::string(p.params), std::string(p.value)});
        text = OrgText(&org);
      } else {
        text = UnescapedValue(p.value);
      }
      if (!text.empty()) values.emplace_back(text, text);
    }
    return values;
  }

  // The notes of all records in one: the first record's first NOTE takes each other text once, a
  // line between; a card's further NOTE lines, now in it, go.
  void JoinNotes() {
    std::string joined;
    std::optional<TExtraProperty> first;
    std::size_t texts = 0;
    for (std::size_t r = 0; r < sources_.size(); ++r) {
      for (const auto& p : ExtrasOf(sources_[r]).properties) {
        if (p.feeds != kNoField || !p.Is("NOTE")) continue;
        const std::string text = UnescapedValue(p.value);
        // A text that already stands as whole lines of the joined note is skipped, so repeats
        // across cards add nothing.
        if (text.empty() || HoldsLines(joined, text)) continue;
        if (!first) first = renamer_.Copy(r, TExtraProperty(p));
        if (!joined.empty()) joined += '\n';
        joined += text;
        ++texts;
      }
    }
    if (!first) return;
    std::vector<TExtraProperty> all = out_.properties.Unpacked();
    const auto is_note = [](const TExtraProperty& p) {
      return p.feeds == kNoField && p.Is("NOTE");
    };
    auto at = std::find_if(all.begin(), all.end(), is_note);
    if (at == all.end()) {
      all.push_back(*first);
      at = std::prev(all.end());
    }
    // With a single text, the first line's value is kept as written, and only a real join is
    // escaped anew. The first NOTE already in out_ keeps its place; without one, the first note's
    // line goes at the end.
    at->value = texts > 1 ? EscapedValue(joined) : first->value;
    all.erase(std::remove_if(std::next(at), all.end(), is_note), all.end());
    out_.properties = TPropertyList(all);
  }

  // Whether `text`'s lines stand in `joined` as whole lines.
  static bool HoldsLines(std::string_view joined, std::string_view text) {
    // Every occurrence is checked. In a joined note of "ab", a line break, then "c", the "b"
    // follows 'a' and fails, while "c" starts a line and ends the text, so it counts.
    for (std::size_t at = joined.find(text); at != std::string_view::npos;
         at = joined.find(text, at + 1)) {
      const std::size_t end = at + text.size();
      if ((at == 0 || joined[at - 1] == '\n') && (end == joined.size() || joined[end] == '\n')) {
        return true;
      }
    }
    return false;
  }

  // Unites the groups in first-seen order, source 0's first; SetGroups runs only when some source
  // has a group.
  void JoinGroups() {
    std::vector<std::string> groups;
    for (const auto& source : sources_) {
      for (std::string& group : GroupsOf(source.extras.get())) {
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(std::move(group));
      }
    }
    if (!groups.empty()) SetGroups(out_, groups);
  }

  void JoinOthers() {
    static constexpr std::string_view kOwn[] = {"VERSION", "UID", "REV",        "PRODID",
                                                "N",       "FN",  "CATEGORIES", "NOTE"};
    // Starts at source 1, since the base's lines are already in out_; the kOwn properties stay as
    // the base has them.
    for (std::size_t r = 1; r < sources_.size(); ++r) {
      for (const auto& p : ExtrasOf(sources_[r]).properties) {
        if (p.feeds != kNoField || IsListProperty(p) || Picked(p)) continue;
        if (std::any_of(std::begin(kOwn), std::end(kOwn), [&](auto name) { return p.Is(name); })) continue;
        if (p.Is(kNotSameProperty) && merged_uids_.count(std::string(p.value)) > 0) continue;
        // A line equal to one already kept, group aside, is not copied again.
        if (std::any_of(out_.properties.begin(), out_.properties.end(),
                        [&](const TExtraProperty& q) { return SameProperty(p, q); })) {
          continue;
        }
        out_.properties.push_back(renamer_.Copy(r, p));
      }
    }
  }

  // These refer to the caller's arguments, so the merger must not outlive them. base_ is declared
  // before renamer_, which is built from it.
  const std::vector<TMergeSource>& sources_;
  const TFieldChoices& fields_;
  const TExtrasChoices& picked_;
  const TExtras& base_;
  TGroupRenamer renamer_;
  std::set<std::string> merged_uids_;
  TExtras out_;
  TMergedPerson merged_;
};

}  // namespace

std::string DescribeSetAside(const TSetAside& value) {
  return std::string(kPickedExtraLabels[value.extra]) + ": " + value.text;
}

TFieldChoices PreferredFieldChoices(const std::vector<TMergeSource>& sources) {
  std::vector<TAdatlap> records;
  for (const auto& source : sources) records.push_back(source.record);
  return PreferredChoices(records);
}

// Each extra is picked from the first source with an unslotted line of it, or from source 0 when
// no source has one.
TExtrasChoices PreferredExtrasChoices(const std::vector<TMergeSource>& sources) {
  TExtrasChoices choices{};
  for (std::size_t k = 0; k < kPickedExtras; ++k) {
    for (std::size_t r = 0; r < sources.size(); ++r) {
      const auto& properties = ExtrasOf(sources[r]).properties;
      if (std::any_of(properties.begin(), properties.end(), [&](const TExtraProperty& p) {
            return p.feeds == kNoField && p.Is(kPickedExtraNames[k]);
          })) {
        choices[k] = r;
        break;
      }
    }
  }
  return choices;
}

std::string MergedFieldWholeText(const TMergeSource& source, std::size_t field) {
  return FieldTextOf(source.record, source.extras.get(), ExtrasField(field));
}

TMergedPerson MergePeople(const std::vector<TMergeSource>& sources, const TFieldChoices& fields,
                          const TExtrasChoices& extras, bool keeps_extras) {
  if (sources.empty()) return {TAdatlap::Zeroed(), nullptr, {}, {}};
  // Without extras only the records merge, so no set-aside values arise.
  if (!keeps_extras) {
    std::vector<TAdatlap> records;
    for (const auto& source : sources) records.push_back(source.record);
    TMergedRecord merged = MergeRecords(records, fields);
    return {merged.texts, nullptr, std::move(merged.left_out), {}};
  }
  return TPersonMerger(sources, fields, extras).Run();
}

}  // namespace cimtekercs::duplicates
