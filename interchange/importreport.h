// What an import cut, replaced or left out, per contact and field, and its summary texts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"

namespace cimtekercs::interchange {

struct ImportNote {
  enum class Kind {
    Cut,       // the text was longer than its field
    Replaced,  // a character has no byte in the record's code page
    Dropped,   // no place for it in the record
  };
  std::size_t contact = 0;  // 1-based number of the contact (card or row) in its file
  std::string name;         // the contact's name as imported (UTF-8), may be empty
  std::string field;        // the field's label
  Kind kind = Kind::Cut;
  std::string value;   // the text in the file (UTF-8), or its start when it is long
  std::string stored;  // the text the record holds, for Cut and Replaced (UTF-8)
  // The characters of the whole value, when `value` holds only its start.
  std::size_t value_chars = 0;
};

// Takes the records a reader makes, batch by batch, as soon as a batch is full: an import into a
// book then never holds its records twice.
using RecordBatchSink = std::function<void(std::vector<TAdatlap>& batch)>;

struct ImportResult {
  // The records made and not handed to the sink (all of them without one).
  std::vector<TAdatlap> records;
  // The first kKeptNotes notes; the others are only counted.
  std::vector<ImportNote> notes;
  // About the file as a whole (its character set, columns it does not read), one line each.
  std::vector<std::string> warnings;
  // A vCard book's (read without a sink): the extras of each record, and what of a damaged file
  // could not be kept.
  std::vector<ExtrasPtr> extras;
  std::vector<std::string> damage;
  // A vCard book's whose cards stand inside a sync tool's wrapper: its beginning, its own
  // properties and its end (vcardwrapper.h), to be written around the cards again.
  std::string wrapper;

  static constexpr std::size_t kKeptNotes = 1000;
  static constexpr std::size_t kRecordBatch = 4096;

  // With a sink, records go to it kRecordBatch at a time (and what is left by PassOnRecords).
  explicit ImportResult(RecordBatchSink sink = {}) : sink_(std::move(sink)) {}
  // A record a reader made, after ContactToRecord added its notes: the notes' long values are
  // shortened to their start, and notes beyond the kept ones are counted and let go.
  void AddRecord(const TAdatlap& record);
  void PassOnRecords();
  // Passes on a full batch, as AddRecord does.
  void PassOnFullBatch() {
    if (sink_ && records.size() >= kRecordBatch) PassOnRecords();
  }
  std::size_t RecordsMade() const { return passed_on_ + records.size(); }
  // A warning, kept among the first kKeptNotes ones, otherwise counted.
  void Warn(std::string line);

  std::size_t ChangedFields() const;  // cut or replaced
  std::size_t DroppedItems() const;
  // "N adatlap beolvasva; M mező rövidítve, K elem kimaradt", then the kinds left out and how
  // many of each: " (NOTE: 2, Telefon: 1)"
  std::string Summary() const;
  // The warnings, then one line per note: at most kKeptNotes lines and one that counts the rest.
  std::vector<std::string> Details() const;

 private:
  RecordBatchSink sink_;
  std::size_t passed_on_ = 0;
  std::size_t notes_shortened_ = 0;  // the notes before this one have short values
  std::size_t changed_untold_ = 0;
  std::size_t dropped_untold_ = 0;
  std::size_t warnings_untold_ = 0;
  // The kinds of the dropped notes only counted, with how many of each, in the order they came.
  std::vector<std::pair<std::string, std::size_t>> dropped_untold_kinds_;
  void CountUntoldKind(std::string_view field);
};

// Room for `count` records at once, backed by huge pages where the kernel grants them: a big file's
// records would otherwise be faulted in page by page as they are written.
void ReserveRecords(std::vector<TAdatlap>& records, std::size_t count);

// One line of the details, e.g. `3. névjegy (Kovács Anna): Utca rövidítve: "..." -> "..."`. A long
// value shows its start, "…" and its length in characters.
std::string DescribeNote(const ImportNote& note);

// A text for a report line: itself, or when longer than kExcerptChars characters, its start and
// "…". `chars` counts the characters of the whole text.
inline constexpr std::size_t kExcerptChars = 80;
std::string Excerpt(std::string_view utf8, std::size_t* chars = nullptr,
                    std::size_t limit = kExcerptChars);

}  // namespace cimtekercs::interchange
