#include "phonebook/namesort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "phonebook/namecollation.h"

namespace cimtekercs {
namespace {

bool AllZeroTexts(const TAdatlap& record) {
  static const TAdatlap kZero = TAdatlap::Zeroed();
  return std::memcmp(&record, &kZero, offsetof(TAdatlap, prev)) == 0;
}

// One record to sort: its key's first bytes, big-endian, decide most comparisons without touching
// the key itself.
struct SortItem {
  std::uint64_t head;
  std::uint32_t index;
  std::uint32_t key_offset;
  std::uint32_t key_length;
};

std::uint64_t KeyHead(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return head;
}

// The keys of records given one by one, in one arena; then their order.
class NameOrderBuilder {
 public:
  explicit NameOrderBuilder(std::size_t expected) {
    items_.reserve(expected);
    // Most keys of names fit in this much; fewer regrowths of the arena.
    keys_.reserve(expected * 40);
  }

  void Add(const TAdatlap& record, std::size_t index) {
    const auto offset = static_cast<std::uint32_t>(keys_.size());
    const std::size_t length = collator_.AppendKey(record, keys_);
    items_.push_back({KeyHead(std::string_view(keys_).substr(offset, length)),
                      static_cast<std::uint32_t>(index), offset,
                      static_cast<std::uint32_t>(length)});
  }

  // The indices added, sorted by key; equal keys keep the order they were added in.
  std::vector<std::size_t> Order(std::size_t room) {
    const std::string_view all_keys = keys_;
    std::sort(items_.begin(), items_.end(), [&](const SortItem& a, const SortItem& b) {
      if (a.head != b.head) return a.head < b.head;
      const int c = all_keys.substr(a.key_offset, a.key_length)
                        .compare(all_keys.substr(b.key_offset, b.key_length));
      if (c != 0) return c < 0;
      return a.index < b.index;  // equal names keep their order
    });
    std::vector<std::size_t> order;
    order.reserve(room);
    for (const SortItem& item : items_) order.push_back(item.index);
    // The keys are done with: their memory goes before the records are written.
    std::vector<SortItem>().swap(items_);
    std::string().swap(keys_);
    return order;
  }

 private:
  const TNameCollator collator_;
  std::string keys_;
  std::vector<SortItem> items_;
};

}  // namespace

std::vector<std::size_t> NameOrder(const TAdatlapLista& book) {
  const std::size_t size = book.ListSize();
  const std::size_t uncommitted =
      book.Count() < 0 ? size : size - std::min<std::size_t>(size, book.Count());
  return NameOrder(book.Records(), uncommitted);
}

std::vector<std::size_t> NameOrder(const RecordStore& records, std::size_t uncommitted) {
  const std::size_t size = records.Size();
  std::vector<bool> kept_last(size, false);
  std::size_t to_keep = uncommitted;
  for (std::size_t i = size; i-- > 0 && to_keep > 0;) {
    if (AllZeroTexts(records[i])) {
      kept_last[i] = true;
      --to_keep;
    }
  }

  NameOrderBuilder builder(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (!kept_last[i]) builder.Add(records[i], i);
  }
  std::vector<std::size_t> order = builder.Order(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (kept_last[i]) order.push_back(i);
  }
  return order;
}

std::vector<std::size_t> NameOrder(const RecordSource& records) {
  NameOrderBuilder builder(records.Size());
  records.ForEachRun(0, false, [&](const TAdatlap* run, std::size_t count, std::size_t first) {
    for (std::size_t k = 0; k < count; ++k) builder.Add(run[k], first + k);
    return true;
  });
  return builder.Order(records.Size());
}

std::vector<std::size_t> InverseOrder(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> inverse(order.size());
  for (std::size_t place = 0; place < order.size(); ++place) inverse[order[place]] = place;
  return inverse;
}

bool IsIdentityOrder(const std::vector<std::size_t>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != i) return false;
  }
  return true;
}

std::vector<std::size_t> SortByName(TAdatlapLista& book) {
  std::vector<std::size_t> order = NameOrder(book);
  if (IsIdentityOrder(order)) return {};
  book.Reorder(order);
  book.SaveAfterChange();
  return order;
}

}  // namespace cimtekercs
