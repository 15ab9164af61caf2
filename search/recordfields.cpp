/*
 * Builds the field descriptors that the search run reads records through. Single describes one
 * member from its type's kCapacity, and SlotFields lays a slot array out at fixed strides.
 * QuickSearchFields gathers the chosen kinds in a fixed comparing order. DetailedSearchFields
 * pairs each non-empty entry of a TReszletesMinta with its letter and the fields it is compared
 * with. The entry pointers point into the minta passed in, so the result must not outlive it.
 */
#include "search/recordfields.h"

#include <array>
#include <cstddef>

namespace cimtekercs {
namespace {

// FieldText reads a ShortString as its length byte followed by its bytes.
static_assert(offsetof(ShortString<40>, bytes) == 1 && offsetof(TelSlot, bytes) == 1 &&
              offsetof(EmailSlot, bytes) == 1 && offsetof(WebSlot, bytes) == 1);

template <class Field>
constexpr TFieldRef Single(std::size_t offset, const char* label) {
  // The capacity comes from the member's own type, so the length-byte clamp in FieldText follows
  // that type.
  return {offset, Field::kCapacity, label};
}

// Slots is deduced from the label array, so each slot group yields exactly one reference per
// label.
template <std::size_t N, std::size_t Slots>
std::vector<TFieldRef> SlotFields(std::size_t offset,
                                  const std::array<const char*, Slots>& labels) {
  std::vector<TFieldRef> out;
  for (std::size_t i = 0; i < Slots; ++i) {
    // Slot i lies i slot sizes past the array's start: with a stride s, the third slot (i = 2)
    // sits at offset + 2s.
    out.push_back({offset + i * sizeof(ShortString<N>), N, labels[i]});
  }
  return out;
}

constexpr std::array<const char*, kTelSlots> kTelLabels = {
    "Telefon/1", "Telefon/2", "Telefon/3", "Telefon/4", "Telefon/5",
    "Telefon/6", "Telefon/7", "Telefon/8", "Telefon/9", "Telefon/10"};
constexpr std::array<const char*, kEmailSlots> kEmailLabels = {"email/1", "email/2", "email/3",
                                                               "email/4", "email/5"};
constexpr std::array<const char*, kWebSlots> kWebLabels = {
    "WEB/1", "WEB/2", "WEB/3", "WEB/4", "WEB/5", "WEB/6", "WEB/7", "WEB/8", "WEB/9", "WEB/10"};

std::vector<TFieldRef> TelFields() {
  return SlotFields<TelSlot::kCapacity>(offsetof(TAdatlap, tel), kTelLabels);
}
std::vector<TFieldRef> EmailFields() {
  return SlotFields<EmailSlot::kCapacity>(offsetof(TAdatlap, email), kEmailLabels);
}
std::vector<TFieldRef> WebFields() {
  return SlotFields<WebSlot::kCapacity>(offsetof(TAdatlap, web), kWebLabels);
}

constexpr TFieldRef kVnev =
    Single<decltype(TAdatlap::vnev)>(offsetof(TAdatlap, vnev), "Vezetéknév");
constexpr TFieldRef kKnev =
    Single<decltype(TAdatlap::knev)>(offsetof(TAdatlap, knev), "Keresztnév");
// enev, irsz and hazsz get no label: QuickSearchFields never lists them, and detailed rows are
// labelled by the run's letters instead.
constexpr TFieldRef kEnev = Single<decltype(TAdatlap::enev)>(offsetof(TAdatlap, enev), "");
constexpr TFieldRef kVaros = Single<decltype(TAdatlap::varos)>(offsetof(TAdatlap, varos), "Város");
constexpr TFieldRef kIrsz = Single<decltype(TAdatlap::irsz)>(offsetof(TAdatlap, irsz), "");
constexpr TFieldRef kUtca = Single<decltype(TAdatlap::utca)>(offsetof(TAdatlap, utca), "Utca");
constexpr TFieldRef kHazsz = Single<decltype(TAdatlap::hazsz)>(offsetof(TAdatlap, hazsz), "");

void Append(std::vector<TFieldRef>& out, const std::vector<TFieldRef>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

// The push order is the comparing order. With tel alone chosen, the list is exactly the kTelSlots
// tel slots from the tel offset, which the quick run detects so that it can skip empty slots.
std::vector<TFieldRef> QuickSearchFields(const TKeresesiMezok& kinds) {
  std::vector<TFieldRef> out;
  if (kinds.vnev) out.push_back(kVnev);
  if (kinds.knev) out.push_back(kKnev);
  if (kinds.varos) out.push_back(kVaros);
  if (kinds.utca) out.push_back(kUtca);
  if (kinds.tel) Append(out, TelFields());
  if (kinds.email) Append(out, EmailFields());
  if (kinds.web) Append(out, WebFields());
  return out;
}

std::vector<TEntryFields> DetailedSearchFields(const TReszletesMinta& minta) {
  std::vector<TEntryFields> out;
  const auto add = [&](const ShortString<64>& entry, char letter, std::vector<TFieldRef> fields) {
    // Empty entries are skipped, so the result holds between none and ten items, in the entry
    // order below.
    if (!entry.Empty()) out.push_back({&entry, letter, std::move(fields)});
  };
  // vnev and varos share the letter V.
  add(minta.vnev, 'V', {kVnev});
  add(minta.knev, 'K', {kKnev});
  add(minta.enev, 'E', {kEnev});
  add(minta.varos, 'V', {kVaros});
  add(minta.irsz, 'I', {kIrsz});
  add(minta.utca, 'U', {kUtca});
  add(minta.hazsz, 'H', {kHazsz});
  // A slot entry gets every slot of its kind; a hit on any one slot counts.
  add(minta.tel, 't', TelFields());
  add(minta.email, 'e', EmailFields());
  add(minta.web, 'w', WebFields());
  return out;
}

}  // namespace cimtekercs
