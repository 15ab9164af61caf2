#include "interchange/importreport.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "phonebook/hugepages.h"

namespace cimtekercs::interchange {

void ReserveRecords(std::vector<TAdatlap>& records, std::size_t count) {
  records.reserve(count);
  AdviseHugePages(records.data(), records.capacity() * sizeof(TAdatlap));
}

std::size_t ImportResult::ChangedFields() const {
  std::size_t n = 0;
  for (const auto& note : notes) n += note.kind != ImportNote::Kind::Dropped;
  return n;
}

std::size_t ImportResult::DroppedItems() const {
  return notes.size() - ChangedFields();
}

namespace {

// "Telefon/11" and "Telefon/12" are one kind of item: "Telefon".
std::string_view KindOf(std::string_view field) {
  while (!field.empty() && field.back() >= '0' && field.back() <= '9') field.remove_suffix(1);
  if (!field.empty() && field.back() == '/') field.remove_suffix(1);
  return field;
}

}  // namespace

std::string ImportResult::Summary() const {
  std::string line = std::to_string(records.size()) + " adatlap beolvasva; " +
                     std::to_string(ChangedFields()) + " mező rövidítve, " +
                     std::to_string(DroppedItems()) + " elem kimaradt";
  // Which kinds were left out, in the order they first came.
  std::vector<std::pair<std::string_view, std::size_t>> kinds;
  for (const auto& note : notes) {
    if (note.kind != ImportNote::Kind::Dropped) continue;
    const std::string_view kind = KindOf(note.field);
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == kind; });
    if (it == kinds.end()) {
      kinds.emplace_back(kind, 1);
    } else {
      ++it->second;
    }
  }
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    line += i == 0 ? " (" : ", ";
    line += std::string(kinds[i].first) + ": " + std::to_string(kinds[i].second);
  }
  if (!kinds.empty()) line += ')';
  return line;
}

std::vector<std::string> ImportResult::Details() const {
  std::vector<std::string> lines = warnings;
  lines.insert(lines.end(), damage.begin(), damage.end());
  for (const auto& note : notes) lines.push_back(DescribeNote(note));
  return lines;
}

std::string DescribeNote(const ImportNote& note) {
  std::string line = std::to_string(note.contact) + ". névjegy";
  if (!note.name.empty()) line += " (" + note.name + ")";
  line += ": " + note.field;
  switch (note.kind) {
    case ImportNote::Kind::Cut:
      line += " rövidítve: \"" + note.value + "\" -> \"" + note.stored + "\"";
      break;
    case ImportNote::Kind::Replaced:
      line += ": nem ábrázolható betű: \"" + note.value + "\" -> \"" + note.stored + "\"";
      break;
    case ImportNote::Kind::Dropped:
      line += " kimaradt: \"" + note.value + "\"";
      break;
  }
  return line;
}

}  // namespace cimtekercs::interchange
