#include "interchange/importreport.h"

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

std::string ImportResult::Summary() const {
  return std::to_string(records.size()) + " adatlap beolvasva; " + std::to_string(ChangedFields()) +
         " mező rövidítve, " + std::to_string(DroppedItems()) + " elem kimaradt";
}

std::vector<std::string> ImportResult::Details() const {
  std::vector<std::string> lines = warnings;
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
