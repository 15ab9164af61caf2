/*
 * Collects what a reader reports during an import (its records, notes on cut, replaced or dropped
 * values, and warnings) and turns them into summary and detail lines. AddRecord shortens the notes
 * added since the previous record, moves notes past kKeptNotes into counters (dropped ones also by
 * kind) and hands full batches to the sink. Summary and Details read both the kept notes and those
 * counters, so their totals include what was let go. Excerpt counts UTF-8 characters by their lead
 * bytes.
 */
#include "interchange/importreport.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "phonebook/hugepages.h"

namespace cimtekercs::interchange {
namespace {

// "Telefon/11" and "Telefon/12" are one kind of item: "Telefon".
std::string_view KindOf(std::string_view field) {
  while (!field.empty() && field.back() >= '0' && field.back() <= '9') field.remove_suffix(1);
  // Digits first, then a single slash: "Telefon/11" gives "Telefon", "NOTE" stays "NOTE".
  if (!field.empty() && field.back() == '/') field.remove_suffix(1);
  return field;
}

// UTF-8 continuation bytes have the form 10xxxxxx; each other byte starts a character, so counting
// these counts characters.
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// A value in quotes; a long one with its length, so that the line says how much it left out.
std::string Quoted(std::string_view text, std::size_t whole_chars) {
  std::string out = "\"" + std::string(text) + "\"";
  // Zero means the value is shown whole, without a length.
  if (whole_chars > 0) out += " (" + std::to_string(whole_chars) + " karakter)";
  return out;
}

std::string QuotedExcerpt(std::string_view text) {
  std::size_t chars = 0;
  std::string excerpt = Excerpt(text, &chars);
  return Quoted(excerpt, excerpt.size() < text.size() ? chars : 0);
}

}  // namespace

std::string Excerpt(std::string_view utf8, std::size_t* chars, std::size_t limit) {
  std::size_t count = 0;
  std::size_t cut = utf8.size();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!IsLeadByte(utf8[i])) continue;
    // The cut falls at the lead byte of character number `limit` counted from zero, so `limit`
    // characters stay: limit 80 on a 100-character text keeps 80 and sets chars to 100.
    if (count == limit) cut = i;
    ++count;
  }
  if (chars != nullptr) *chars = count;
  if (cut == utf8.size()) return std::string(utf8);
  return std::string(utf8.substr(0, cut)) + "…";
}

void ReserveRecords(std::vector<TAdatlap>& records, std::size_t count) {
  records.reserve(count);
  AdviseHugePages(records.data(), records.capacity() * sizeof(TAdatlap));
}

void ImportResult::AddRecord(const TAdatlap& record) {
  // What a report line shows is all a note keeps: a value of megabytes stays in the file.
  for (; notes_shortened_ < notes.size(); ++notes_shortened_) {
    ImportNote& note = notes[notes_shortened_];
    std::size_t chars = 0;
    std::string excerpt = Excerpt(note.value, &chars);
    // A nonzero value_chars tells DescribeNote the value is already its start.
    if (excerpt.size() < note.value.size()) {
      note.value = std::move(excerpt);
      note.value_chars = chars;
    }
    if (note.name.size() > kExcerptChars) note.name = Excerpt(note.name);
    if (note.field.size() > kExcerptChars) note.field = Excerpt(note.field);
  }
  // Removing from the back keeps the import's first kKeptNotes notes; those removed are counted,
  // dropped ones by kind too.
  while (notes.size() > kKeptNotes) {
    const ImportNote& untold = notes.back();
    if (untold.kind == ImportNote::Kind::Dropped) {
      ++dropped_untold_;
      CountUntoldKind(untold.field);
    } else {
      ++changed_untold_;
    }
    notes.pop_back();
  }
  notes_shortened_ = notes.size();
  records.push_back(record);
  // With a sink, a batch leaves as its 4096th record is added.
  if (sink_ && records.size() >= kRecordBatch) PassOnRecords();
}

void ImportResult::CountUntoldKind(std::string_view field) {
  const std::string_view kind = KindOf(field);
  for (auto& [known, n] : dropped_untold_kinds_) {
    if (known == kind) {
      ++n;
      return;
    }
  }
  // The kinds are few (property names and columns), unless the file is hostile: then the first
  // ones stand for the rest.
  if (dropped_untold_kinds_.size() < kKeptNotes) dropped_untold_kinds_.emplace_back(kind, 1);
}

void ImportResult::Warn(std::string line) {
  if (warnings.size() < kKeptNotes) {
    warnings.push_back(std::move(line));
  } else {
    ++warnings_untold_;
  }
}

void ImportResult::PassOnRecords() {
  if (!sink_ || records.empty()) return;
  sink_(records);
  passed_on_ += records.size();
  records.clear();
}

std::size_t ImportResult::ChangedFields() const {
  std::size_t n = changed_untold_;
  // Any note that is not Dropped is Cut or Replaced.
  for (const auto& note : notes) n += note.kind != ImportNote::Kind::Dropped;
  return n;
}

std::size_t ImportResult::DroppedItems() const {
  std::size_t n = dropped_untold_;
  for (const auto& note : notes) n += note.kind == ImportNote::Kind::Dropped;
  return n;
}

std::string ImportResult::Summary() const {
  std::string line = std::to_string(RecordsMade()) + " adatlap beolvasva; " +
                     std::to_string(ChangedFields()) + " mező rövidítve, " +
                     std::to_string(DroppedItems()) + " elem kimaradt";
  // Which kinds were left out, in the order they first came: the kept notes come before those
  // only counted.
  std::vector<std::pair<std::string, std::size_t>> kinds;
  // Equal kinds merge into one entry that keeps its first place.
  const auto count = [&](std::string_view kind, std::size_t n) {
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == kind; });
    if (it == kinds.end()) {
      kinds.emplace_back(std::string(kind), n);
    } else {
      it->second += n;
    }
  };
  for (const auto& note : notes) {
    if (note.kind == ImportNote::Kind::Dropped) count(KindOf(note.field), 1);
  }
  // E.g. kept drops "Telefon/11" and "Telefon/12" and five untold Telefon drops give "Telefon: 7".
  for (const auto& [kind, n] : dropped_untold_kinds_) count(kind, n);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    line += i == 0 ? " (" : ", ";
    line += Excerpt(kinds[i].first) + ": " + std::to_string(kinds[i].second);
  }
  if (!kinds.empty()) line += ')';
  return line;
}

std::vector<std::string> ImportResult::Details() const {
  std::vector<std::string> lines;
  // Counts everything, let-go items included, so the closing line can say how many were not shown.
  const std::size_t all = warnings.size() + warnings_untold_ + damage.size() + notes.size() +
                          changed_untold_ + dropped_untold_;
  // A warning names a column, a character set or a card: a few words, unless the file is hostile.
  constexpr std::size_t kWarningChars = 4 * kExcerptChars;
  // Warnings, then damage, each cut at 4 × 80 = 320 characters.
  for (const auto* told : {&warnings, &damage}) {
    for (const auto& line : *told) {
      // One cap covers warnings and notes together, so many warnings leave less room for notes.
      if (lines.size() == kKeptNotes) break;
      lines.push_back(Excerpt(line, nullptr, kWarningChars));
    }
  }
  for (const auto& note : notes) {
    if (lines.size() == kKeptNotes) break;
    lines.push_back(DescribeNote(note));
  }
  // E.g. 1200 notes and no warnings: 1000 lines, then one that counts 200 more.
  if (all > lines.size()) {
    lines.push_back("… és még " + std::to_string(all - lines.size()) + " megjegyzés");
  }
  return lines;
}

std::string DescribeNote(const ImportNote& note) {
  std::string line = std::to_string(note.contact) + ". névjegy";
  if (!note.name.empty()) line += " (" + Excerpt(note.name) + ")";
  line += ": " + Excerpt(note.field);
  // A nonzero value_chars means AddRecord already shortened the value, so it is quoted as it
  // stands; otherwise it is excerpted here.
  const std::string value =
      note.value_chars > 0 ? Quoted(note.value, note.value_chars) : QuotedExcerpt(note.value);
  switch (note.kind) {
    case ImportNote::Kind::Cut:
      line += " rövidítve: " + value + " -> " + QuotedExcerpt(note.stored);
      break;
    case ImportNote::Kind::Replaced:
      line += ": nem ábrázolható betű: " + value + " -> " + QuotedExcerpt(note.stored);
      break;
    case ImportNote::Kind::Dropped:
      line += " kimaradt: " + value;
      break;
  }
  return line;
}

}  // namespace cimtekercs::interchange
