#include "phonebook/extras.h"

#include <algorithm>
#include <array>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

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

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool TExtraProperty::Is(std::string_view property) const {
  std::string_view own = this->name;
  if (const std::size_t dot = own.rfind('.'); dot != std::string_view::npos) own.remove_prefix(dot + 1);
  return own.size() == property.size() &&
         std::equal(own.begin(), own.end(), property.begin(),
                    [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

namespace {

bool Named(const TExtraProperty& p, std::string_view name) { return p.Is(name); }

}  // namespace

std::string_view RecordFieldBytes(const TAdatlap& record, std::uint8_t field) {
  return WithField(const_cast<TAdatlap&>(record), field,
                   [](const auto& text) { return text.View(); });
}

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

std::size_t RecordFieldCapacity(std::uint8_t field) {
  TAdatlap r{};
  return WithField(r, field, [](const auto& text) { return text.kCapacity; });
}

std::uint32_t FieldHash(const TAdatlap& record, std::uint8_t field) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  const std::string_view text = RecordFieldBytes(record, field);
  hash = (hash ^ static_cast<std::uint32_t>(text.size())) * 16777619u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash == 0 ? 1 : hash;
}

bool TExtras::SyncedWith(const TAdatlap& record) const {
  for (std::uint8_t f = 0; f < kFieldCount; ++f) {
    if (field_hashes[f] != FieldHash(record, f)) return false;
  }
  return true;
}

void TExtras::Sync(const TAdatlap& record) {
  for (std::uint8_t f = 0; f < kFieldCount; ++f) field_hashes[f] = FieldHash(record, f);
}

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

const std::string* TExtras::Whole(std::uint8_t field) const {
  for (const auto& w : whole) {
    if (w.field == field) return &w.utf8;
  }
  return nullptr;
}

std::optional<std::string> TExtras::Value(std::string_view name) const {
  for (const auto& p : properties) {
    if (Named(p, name)) return p.value;
  }
  return std::nullopt;
}

void TExtras::Set(std::string_view name, std::string value) {
  const auto first = std::find_if(properties.begin(), properties.end(),
                                  [&](const auto& p) { return Named(p, name); });
  if (first == properties.end()) {
    std::string upper(name);
    for (char& c : upper) c = UpperAscii(c);
    properties.push_back({std::move(upper), "", std::move(value)});
    return;
  }
  first->value = std::move(value);
  properties.erase(std::remove_if(std::next(first), properties.end(),
                                  [&](const auto& p) { return Named(p, name); }),
                   properties.end());
}

void TExtras::Remove(std::string_view name) {
  properties.erase(std::remove_if(properties.begin(), properties.end(),
                                  [&](const auto& p) { return Named(p, name); }),
                   properties.end());
}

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

void ExtrasColumn::Set(std::size_t index, ExtrasPtr extras, std::size_t list_size) {
  if (extras && extras->Empty()) extras = nullptr;
  if (!extras && index >= items_.size()) return;
  Materialize(list_size);
  items_[index] = std::move(extras);
}

void ExtrasColumn::Insert(std::size_t index, ExtrasPtr extras, std::size_t list_size) {
  if (extras && extras->Empty()) extras = nullptr;
  if (!extras && items_.empty()) return;
  Materialize(list_size);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                std::move(extras));
}

void ExtrasColumn::Erase(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ExtrasColumn::Permute(const std::vector<std::size_t>& order) {
  if (items_.empty()) return;
  items_.resize(order.size());
  std::vector<ExtrasPtr> moved(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) moved[i] = std::move(items_[order[i]]);
  items_ = std::move(moved);
}

}  // namespace cimtekercs
