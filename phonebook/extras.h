// What a contact holds beside its record's 896 bytes: whole texts of cut fields and the properties
// the record has no field for, kept as a vCard names them. Never part of the record's image.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phonebook/adatlap.h"

namespace cimtekercs {

// The record's text fields and slots by number, in record order: vnev, knev, tartalek, enev,
// orszag, varos, irsz, utca, hazsz (0..8), tel 1..10 (9..18), email 1..5 (19..23), web 1..10
// (24..33).
inline constexpr std::uint8_t kFieldVnev = 0;
inline constexpr std::uint8_t kFieldKnev = 1;
inline constexpr std::uint8_t kFieldEnev = 3;
inline constexpr std::uint8_t kFieldUtca = 7;
inline constexpr std::uint8_t kFieldHazsz = 8;
inline constexpr std::uint8_t kFieldTel = 9;
inline constexpr std::uint8_t kFieldEmail = kFieldTel + kTelSlots;
inline constexpr std::uint8_t kFieldWeb = kFieldEmail + kEmailSlots;
inline constexpr std::uint8_t kFieldCount = kFieldWeb + kWebSlots;
inline constexpr std::uint8_t kNoField = 0xFF;

// The stored bytes of field `field` of the record.
std::string_view RecordFieldBytes(const TAdatlap& record, std::uint8_t field);
// How many bytes field `field` holds.
std::size_t RecordFieldCapacity(std::uint8_t field);
// The field whose length byte lies at `offset` in the record; kNoField for none.
std::uint8_t FieldAtOffset(std::size_t offset);
// A hash of the text of field `field` (as it reads, not the bytes after it); never 0.
std::uint32_t FieldHash(const TAdatlap& record, std::uint8_t field);

// One property as a vCard line gives it.
struct TExtraProperty {
  std::string name;    // upper case, with its group when it has one ("ITEM1.X-ABLABEL", "NOTE")
  std::string params;  // the parameters, each with its ';' before it (";TYPE=HOME"), or empty
  std::string value;   // the value in UTF-8 as the line writes it: escapes kept, unfolded
  // The record field this property gave its text to (a TEL's slot, N's vnev, ADR's utca, FN's
  // knev), kNoField for the others: the writer writes such a property from the record.
  std::uint8_t feeds = kNoField;
  bool operator==(const TExtraProperty&) const = default;
  // Whether it is named `property` (without group), in any case.
  bool Is(std::string_view property) const;
};

// A property of a TPropertyList, as views into the list: good until the list changes.
struct TPropertyView {
  std::string_view name, params, value;
  std::uint8_t feeds = kNoField;
  bool Is(std::string_view property) const;
  operator TExtraProperty() const {
    return {std::string(name), std::string(params), std::string(value), feeds};
  }
  bool operator==(const TPropertyView&) const = default;
  friend bool operator==(const TPropertyView& a, const TExtraProperty& b) {
    return a.name == b.name && a.params == b.params && a.value == b.value && a.feeds == b.feeds;
  }
};

// The properties of one contact, in order, packed: their texts one after another in one block and
// a small entry each, so that a book of many cards costs little beyond their text (no heap block
// per name, parameter list or value).
class TPropertyList {
 public:
  TPropertyList() = default;
  TPropertyList(std::initializer_list<TExtraProperty> properties);
  explicit TPropertyList(const std::vector<TExtraProperty>& properties);
  TPropertyList& operator=(std::initializer_list<TExtraProperty> properties);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  TPropertyView operator[](std::size_t i) const;

  class const_iterator {
   public:
    using value_type = TPropertyView;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    const_iterator(const TPropertyList* list, std::size_t at) : list_(list), at_(at) {}
    TPropertyView operator*() const { return (*list_)[at_]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++at_; return was; }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }
   private:
    const TPropertyList* list_ = nullptr;
    std::size_t at_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Room for `count` more properties of `text_bytes` more text at once.
  void reserve(std::size_t count, std::size_t text_bytes = 0);
  void push_back(const TExtraProperty& p) { Append(p.name, p.params, p.value, p.feeds); }
  void Append(std::string_view name, std::string_view params, std::string_view value,
              std::uint8_t feeds = kNoField);
  void SetFeeds(std::size_t i, std::uint8_t feeds) { entries_[i].feeds = feeds; }
  void pop_back() {
    text_.resize(entries_.back().at);
    entries_.pop_back();
  }
  // Empties the list; its room stays for the next properties.
  void clear() {
    text_.clear();
    entries_.clear();
  }
  template <class Pred>
  void EraseIf(Pred&& erase) {
    std::vector<TExtraProperty> kept;
    for (const TPropertyView p : *this) {
      if (!erase(p)) kept.push_back(p);
    }
    *this = TPropertyList(kept);
  }
  std::vector<TExtraProperty> Unpacked() const;
  // A 64-bit hash of the properties (names, parameters, values and where each ends): two lists
  // that differ in any of them differ here but by chance.
  std::uint64_t Fingerprint() const;

  bool operator==(const TPropertyList&) const = default;
  friend bool operator==(const TPropertyList& a, const std::vector<TExtraProperty>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  // A property's text is name, parameters, value, from `at` to the next property's `at`.
  struct Entry {
    std::uint32_t at = 0;
    std::uint32_t name_size = 0;
    std::uint32_t params_size = 0;
    std::uint8_t feeds = kNoField;
    bool operator==(const Entry&) const = default;
  };
  std::string text_;
  std::vector<Entry> entries_;
};

// The whole text (UTF-8) of a field that the record holds cut or with characters replaced.
struct TWholeText {
  std::uint8_t field = 0;
  std::string utf8;
  bool operator==(const TWholeText&) const = default;
};

// A card's bytes as the file it was read from holds them, from its BEGIN line to its END line's
// line end, kept where writing the card from its properties would give other bytes (another
// version, encoding, folding or line end): a card nothing changed is written back as it came.
// The bytes of many cards share one block.
struct TCardBytes {
  std::shared_ptr<const std::string> block;
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  // The properties' Fingerprint when they were read from these bytes.
  std::uint64_t fingerprint = 0;
  std::string_view View() const {
    return block ? std::string_view(*block).substr(at, size) : std::string_view();
  }
};

struct TExtras {
  std::vector<TWholeText> whole;
  TPropertyList properties;  // in the order the card gave them
  // The card's own bytes, while they say what the properties say.
  TCardBytes original;
  // FieldHash of each field when the record's fields were last taken from or written to these
  // properties (0 before that): while a field's hash still matches, the properties that feed it
  // still say what it holds.
  std::array<std::uint32_t, kFieldCount> field_hashes{};
  // Whether they match the record now, every one of them.
  bool SyncedWith(const TAdatlap& record) const;
  void Sync(const TAdatlap& record);

  // Nothing at all, not even a card's bytes (a card of no properties is still a card).
  bool Empty() const { return whole.empty() && properties.empty() && !original.block; }
  // What the extras hold; the bytes they were read from are no part of it.
  bool operator==(const TExtras& o) const {
    return whole == o.whole && properties == o.properties && field_hashes == o.field_hashes;
  }

  // The card's bytes as read, when the properties are still the ones read from them; empty
  // otherwise (the card is then written from its properties).
  std::string_view OriginalBytes() const;

  // The whole text of `field`, if the extras hold one.
  const std::string* Whole(std::uint8_t field) const;
  // The value of the first property named `name` (no group), escapes kept; none when absent.
  std::optional<std::string> Value(std::string_view name) const;
  // Every property named `name`, then `value` set in place of the first one (or at the end).
  void Set(std::string_view name, std::string value);
  void Remove(std::string_view name);
};

// The text (UTF-8) of field `field`: the whole text the extras keep for it while the record still
// holds its cut, else what the record holds.
std::string FieldTextOf(const TAdatlap& record, const TExtras* extras, std::uint8_t field);

// Shared between the list, undo steps and copies: an extras object never changes once shared.
using ExtrasPtr = std::shared_ptr<const TExtras>;

// The text of a property value with vCard's escapes undone (\n \, \; \\), and the other way.
std::string UnescapedValue(std::string_view value);
std::string EscapedValue(std::string_view text);

// The extras of a book's records, index by index beside the record store. It holds nothing at all
// while no record has extras, so a book without them costs nothing.
class ExtrasColumn {
 public:
  const TExtras* Get(std::size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
  }
  ExtrasPtr Share(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
  }
  bool Any() const { return !items_.empty(); }

  // `list_size` is the size of the record list before the change.
  void Set(std::size_t index, ExtrasPtr extras, std::size_t list_size);
  void Insert(std::size_t index, ExtrasPtr extras, std::size_t list_size);
  void Erase(std::size_t index);
  // Entry order[i] goes to place i.
  void Permute(const std::vector<std::size_t>& order);
  void Clear() { items_.clear(); }

 private:
  void Materialize(std::size_t list_size) {
    if (items_.size() < list_size) items_.resize(list_size);
  }
  std::vector<ExtrasPtr> items_;
};

}  // namespace cimtekercs
