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

  const TNameCollator collator;
  std::string keys;
  std::vector<SortItem> items;
  items.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (kept_last[i]) continue;
    const auto offset = static_cast<std::uint32_t>(keys.size());
    const std::size_t length = collator.AppendKey(records[i], keys);
    items.push_back({KeyHead(std::string_view(keys).substr(offset, length)),
                     static_cast<std::uint32_t>(i), offset, static_cast<std::uint32_t>(length)});
  }
  const std::string_view all_keys = keys;
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    if (a.head != b.head) return a.head < b.head;
    const int c = all_keys.substr(a.key_offset, a.key_length)
                      .compare(all_keys.substr(b.key_offset, b.key_length));
    if (c != 0) return c < 0;
    return a.index < b.index;  // equal names keep their order
  });

  std::vector<std::size_t> order;
  order.reserve(size);
  for (const SortItem& item : items) order.push_back(item.index);
  for (std::size_t i = 0; i < size; ++i) {
    if (kept_last[i]) order.push_back(i);
  }
  return order;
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
