/*
 * Maps the record's field numbers to its text fields and packs a contact's vCard properties into
 * one text block with a small entry each. WithField turns a field number into the record member,
 * and RecordFieldBytes, RecordFieldCapacity, FieldAtOffset and FieldHash all go through it.
 * TExtras uses FieldHash to tell whether the record still holds what its properties fed it, and
 * the list's Fingerprint to tell whether the card's original bytes still match the properties. Set
 * and Remove rebuild the packed list from unpacked copies, because views into it die with any
 * change. ExtrasColumn keeps shared extras beside the record list and grows only when a non-empty
 * one arrives.
 */
#include "phonebook/extras.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

// Calls f on the member for `field`: 0..8 by name, then a tel, email or web slot by subtracting
// its range's start (field 20 is email[1]). Numbers at or past kFieldCount land on the last web
// slot. Every return must deduce one type, so f must give the same type for every member.
template <class F>
auto WithField(TAdatlap& record, std::uint8_t field, F&& f) {
  switch (field) {
    case 0: return f(record.vnev);
    case 1: return f(record.knev);
    case 2: return f(record.tartalek);
    case 3: return f(record.enev);
    case 4: return f(record.orszag);
    case 5: return f(record.varos);
    case 6: return f(record.irsz);
    case 7: return f(record.utca);
    case 8: return f(record.hazsz);
    default: break;
  }
  if (field < kFieldEmail) return f(record.tel[field - kFieldTel]);
  if (field < kFieldWeb) return f(record.email[field - kFieldEmail]);
  return f(record.web[(field < kFieldCount ? field : kFieldCount - 1) - kFieldWeb]);
}

// Only ASCII letters change, so accented letters in UTF-8 or ANSI bytes are never matched across
// case by Is.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool TExtraProperty::Is(std::string_view property) const {
  return TPropertyView{name, params, value, feeds}.Is(property);
}

// Drops the group up to the last dot, so "ITEM1.X-ABLABEL" is compared as X-ABLABEL. The sizes are
// checked first, then each byte without case.
bool TPropertyView::Is(std::string_view property) const {
  std::string_view own = name;
  if (const std::size_t dot = own.rfind('.'); dot != std::string_view::npos) own.remove_prefix(dot + 1);
  return own.size() == property.size() &&
         std::equal(own.begin(), own.end(), property.begin(),
                    [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

TPropertyList::TPropertyList(std::initializer_list<TExtraProperty> properties) {
  for (const auto& p : properties) push_back(p);
}

// Sums the text of all properties first so the block is reserved once rather than regrown per
// property.
TPropertyList::TPropertyList(const std::vector<TExtraProperty>& properties) {
  std::size_t bytes = 0;
  for (const auto& p : properties) bytes += p.name.size() + p.params.size() + p.value.size();
  reserve(properties.size(), bytes);
  for (const auto& p : properties) push_back(p);
}

TPropertyList& TPropertyList::operator=(std::initializer_list<TExtraProperty> properties) {
  return *this = TPropertyList(properties);
}

// A property's text runs from its `at` to the next entry's `at`, or to the end of the block for
// the last one. Name and parameters are cut by their stored sizes, and the value is the rest. With
// at 10, name 3, params 10 and the next at 30, the name is [10,13), the params are [13,23) and the
// value is [23,30).
TPropertyView TPropertyList::operator[](std::size_t i) const {
  const Entry& e = entries_[i];
  const std::size_t end = i + 1 < entries_.size() ? entries_[i + 1].at : text_.size();
  const std::string_view text = std::string_view(text_).substr(e.at, end - e.at);
  return {text.substr(0, e.name_size), text.substr(e.name_size, e.params_size),
          text.substr(e.name_size + e.params_size), e.feeds};
}

void TPropertyList::reserve(std::size_t count, std::size_t text_bytes) {
  entries_.reserve(entries_.size() + count);
  text_.reserve(text_.size() + text_bytes);
}

// The size check runs before anything changes, so a throw leaves the list as it was, and every
// offset fits Entry's 32-bit fields.
void TPropertyList::Append(std::string_view name, std::string_view params, std::string_view value,
                           std::uint8_t feeds) {
  // Offsets of 32 bits: a card's text past 4 GiB is no card.
  if (text_.size() + name.size() + params.size() + value.size() > UINT32_MAX) {
    throw std::length_error("vCard property text over 4 GiB");
  }
  entries_.push_back({static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint32_t>(name.size()),
                      static_cast<std::uint32_t>(params.size()), feeds});
  text_.append(name);
  text_.append(params);
  text_.append(value);
}

std::vector<TExtraProperty> TPropertyList::Unpacked() const {
  std::vector<TExtraProperty> out;
  out.reserve(size());
  for (const TPropertyView p : *this) out.push_back(p);
  return out;
}

// Mixes the count, then each entry's `at` and packed sizes, then the text eight bytes at a time.
// memcpy reads a word from any alignment. `feeds` is not mixed in.
std::uint64_t TPropertyList::Fingerprint() const {
  // FNV-1a over the sizes, then the text in words of eight bytes: fast enough to run over every
  // card of a big book at each full save.
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](std::uint64_t word) {
    hash ^= word;
    hash *= 1099511628211ull;
    hash ^= hash >> 29;
  };
  mix(entries_.size());
  for (const Entry& e : entries_) {
    mix(e.at);
    mix((std::uint64_t{e.name_size} << 32) | e.params_size);
  }
  std::size_t i = 0;
  for (; i + 8 <= text_.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text_.data() + i, 8);
    mix(word);
  }
  // The last 0..7 bytes are shifted into a word seeded with the text size. With 11 bytes, one full
  // word is mixed and then 3 tail bytes.
  std::uint64_t tail = text_.size();
  for (; i < text_.size(); ++i) tail = (tail << 8) | static_cast<unsigned char>(text_[i]);
  mix(tail);
  return hash;
}

namespace {

bool Named(const TPropertyView& p, std::string_view name) { return p.Is(name); }

}  // namespace

// The const_cast only satisfies WithField's non-const parameter; the lambda only reads through
// View.
std::string_view RecordFieldBytes(const TAdatlap& record, std::uint8_t field) {
  return WithField(const_cast<TAdatlap&>(record), field,
                   [](const auto& text) { return text.View(); });
}

// The table is built once from a zeroed record. Each field's entry is the offset of its text minus
// one, the byte just before it. A linear search then gives the matching field, or kNoField.
std::uint8_t FieldAtOffset(std::size_t offset) {
  static const std::array<std::size_t, kFieldCount> offsets = [] {
    std::array<std::size_t, kFieldCount> table{};
    TAdatlap r{};
    for (std::uint8_t f = 0; f < kFieldCount; ++f) {
      table[f] = static_cast<std::size_t>(RecordFieldBytes(r, f).data() -
                                          reinterpret_cast<const char*>(&r)) - 1;
    }
    return table;
  }();
  for (std::uint8_t f = 0; f < kFieldCount; ++f) {
    if (offsets[f] == offset) return f;
  }
  return kNoField;
}

// The capacity comes from the member's type constant; the throwaway record only serves to pick the
// member.
std::size_t RecordFieldCapacity(std::uint8_t field) {
  TAdatlap r{};
  return WithField(r, field, [](const auto& text) { return text.kCapacity; });
}

// The size is mixed in before the bytes. A hash of 0 becomes 1, so a 0 in field_hashes can only
// mean "never synced".
std::uint32_t FieldHash(const TAdatlap& record, std::uint8_t field) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  const std::string_view text = RecordFieldBytes(record, field);
  hash = (hash ^ static_cast<std::uint32_t>(text.size())) * 16777619u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash == 0 ? 1 : hash;
}

// Stops at the first field whose hash differs. Fresh extras, all zeros, never match, since
// FieldHash is never 0.
bool TExtras::SyncedWith(const TAdatlap& record) const {
  for (std::uint8_t f = 0; f < kFieldCount; ++f) {
    if (field_hashes[f] != FieldHash(record, f)) return false;
  }
  return true;
}

void TExtras::Sync(const TAdatlap& record) {
  for (std::uint8_t f = 0; f < kFieldCount; ++f) field_hashes[f] = FieldHash(record, f);
}

// The whole text wins only if converting it back and cutting it to the field's capacity gives
// exactly the stored bytes. Otherwise the record was edited since, and its own bytes are
// converted.
std::string FieldTextOf(const TAdatlap& record, const TExtras* extras, std::uint8_t field) {
  const std::string_view stored = RecordFieldBytes(record, field);
  if (extras != nullptr) {
    if (const std::string* whole = extras->Whole(field)) {
      const std::string bytes = ansitext::FromUtf8(*whole);
      if (std::string_view(bytes).substr(0, RecordFieldCapacity(field)) == stored) return *whole;
    }
  }
  return ansitext::ToUtf8(stored);
}

// Empty when no block was kept, or when the properties' fingerprint no longer equals the one taken
// when they were read.
std::string_view TExtras::OriginalBytes() const {
  if (!original.block || original.fingerprint != properties.Fingerprint()) return {};
  return original.View();
}

const std::string* TExtras::Whole(std::uint8_t field) const {
  for (const auto& w : whole) {
    if (w.field == field) return &w.utf8;
  }
  return nullptr;
}

// Linear search; the first match wins, and the value keeps its escapes.
std::optional<std::string> TExtras::Value(std::string_view name) const {
  for (const TPropertyView p : properties) {
    if (Named(p, name)) return std::string(p.value);
  }
  return std::nullopt;
}

// Rebuilds the list. The first match keeps its own name (group and case), parameters and feeds but
// takes the new value, and later matches are dropped. With no match, the name is appended
// upper-cased, without parameters or feeds.
void TExtras::Set(std::string_view name, std::string value) {
  std::vector<TExtraProperty> out;
  out.reserve(properties.size() + 1);
  bool set = false;
  for (const TPropertyView p : properties) {
    if (!Named(p, name)) {
      out.push_back(p);
    } else if (!set) {
      // In place of the first one; the others go.
      out.push_back({std::string(p.name), std::string(p.params), std::move(value), p.feeds});
      set = true;
    }
  }
  if (!set) {
    std::string upper(name);
    for (char& c : upper) c = UpperAscii(c);
    out.push_back({std::move(upper), "", std::move(value)});
  }
  // Assigned only after the loop, because each `p` points into the old list's text.
  properties = TPropertyList(out);
}

// EraseIf rebuilds the list from the properties that are kept.
void TExtras::Remove(std::string_view name) {
  properties.EraseIf([&](const TPropertyView& p) { return Named(p, name); });
}

// A backslash makes the next byte literal, and n or N become a newline; a lone trailing backslash
// stays. "a\,b\nc" gives "a,b", a newline, then "c".
std::string UnescapedValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      out += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

// A CR LF pair becomes a single \n, as does a lone CR or LF. "x;y" followed by CR LF and "z" gives
// "x\;y\nz".
std::string EscapedValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Empty extras count as null. A null past the column's end changes nothing, so a book without
// extras keeps an empty column. Otherwise the column is padded with nulls up to list_size first.
void ExtrasColumn::Set(std::size_t index, ExtrasPtr extras, std::size_t list_size) {
  if (extras && extras->Empty()) extras = nullptr;
  if (!extras && index >= items_.size()) return;
  Materialize(list_size);
  items_[index] = std::move(extras);
}

// A null into an empty column is dropped. The index is clamped to the column's size.
void ExtrasColumn::Insert(std::size_t index, ExtrasPtr extras, std::size_t list_size) {
  if (extras && extras->Empty()) extras = nullptr;
  if (!extras && items_.empty()) return;
  Materialize(list_size);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                std::move(extras));
}

// Indices past the column's end are ignored, since the column may be shorter than the list.
void ExtrasColumn::Erase(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

// The column is sized to `order` first, so indices past its stored entries read nulls. With
// {2,0,1}, new place 0 takes old entry 2.
void ExtrasColumn::Permute(const std::vector<std::size_t>& order) {
  if (items_.empty()) return;
  items_.resize(order.size());
  std::vector<ExtrasPtr> moved(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) moved[i] = std::move(items_[order[i]]);
  items_ = std::move(moved);
}

}  // namespace cimtekercs
