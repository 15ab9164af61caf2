#include "search/searchrun.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "phonebook/ansitext.h"
#include "search/extrasmatch.h"
#include "search/keresoszavak.h"
#include "search/matching.h"
#include "search/phonedigits.h"
#include "search/recordfields.h"
#include "search/recordwalk.h"
#include "search/textfold.h"

namespace cimtekercs {
namespace {

class TableSink : public TRowSink {
 public:
  explicit TableSink(std::vector<TTalalat>& rows) : rows_(rows) {}
  void Row(std::int32_t number, std::string_view label, std::string_view value) override {
    rows_.push_back({number, std::string(label), std::string(value)});
  }
  void NamedRow(std::int32_t number, std::string_view label, std::string_view value,
                std::string_view name) override {
    rows_.push_back({number, std::string(label), std::string(value), std::string(name)});
  }

 private:
  std::vector<TTalalat>& rows_;
};

// A field's text as the search compares it: in a book whose records keep whole texts beside their
// cut images (a vCard book), the whole text (in the record's code page) while the record still
// holds its cut; the record's own text otherwise.
class TFieldValues {
 public:
  explicit TFieldValues(const RecordSource& records)
      : records_(records), has_extras_(records.HasExtras()) {}

  // The extras of record `number`, none in a book without them.
  const TExtras* ExtrasOf(std::int32_t number) const {
    return has_extras_ ? records_.ExtrasAt(static_cast<std::size_t>(number - 1)) : nullptr;
  }

  // The record's "vnev knev", each whole as Of() gives it.
  void NameOf(const TAdatlap& record, std::int32_t number, std::string& name) {
    name.clear();
    if (!has_extras_) {
      name.append(record.vnev.View()).append(1, ' ').append(record.knev.View());
      return;
    }
    name.append(Of(record, number, kVnevRef)).append(1, ' ');
    name.append(Of(record, number, kKnevRef));
  }

  std::string_view Of(const TAdatlap& record, std::int32_t number, const TFieldRef& field) {
    const std::string_view stored = FieldText(record, field);
    if (!has_extras_ || stored.size() < field.capacity) return stored;
    const TExtras* extras = ExtrasOf(number);
    if (extras == nullptr || extras->whole.empty()) return stored;
    const std::string* whole = extras->Whole(FieldAtOffset(field.offset));
    if (whole == nullptr) return stored;
    ansitext::FromUtf8(*whole, whole_);
    if (std::string_view(whole_).substr(0, field.capacity) != stored) return stored;
    return whole_;
  }

 private:
  static constexpr TFieldRef kVnevRef{offsetof(TAdatlap, vnev), decltype(TAdatlap::vnev)::kCapacity,
                                      ""};
  static constexpr TFieldRef kKnevRef{offsetof(TAdatlap, knev), decltype(TAdatlap::knev)::kCapacity,
                                      ""};

  const RecordSource& records_;
  bool has_extras_;
  std::string whole_;
};

// Kept out of the record loop, so that the loop stays small: hits are few.
[[gnu::noinline]] void AddNamesRow(TRowSink& rows, std::int32_t number, const std::string& letters,
                                   const TAdatlap& record, TFieldValues& values, std::string& value,
                                   bool with_name) {
  values.NameOf(record, number, value);
  if (with_name) {
    rows.NamedRow(number, letters, value, value);
  } else {
    rows.Row(number, letters, value);
  }
}

[[gnu::noinline]] void AddNamedRow(TRowSink& rows, std::int32_t number, const char* label,
                                   std::string_view value, const TAdatlap& record,
                                   TFieldValues& values) {
  // The value may lie in the buffer that the name is made in.
  const std::string kept(value);
  std::string name;
  values.NameOf(record, number, name);
  rows.NamedRow(number, label, kept, name);
}

// A note that matches yields its row, the note in one line as the value.
[[gnu::noinline]] bool AddNoteRow(TRowSink& rows, std::int32_t number, const TAdatlap& record,
                                  TFieldValues& values, const TNoteMatcher& matcher, bool names) {
  const TExtras* extras = values.ExtrasOf(number);
  if (extras == nullptr) return false;
  const std::string note = NoteLineOf(extras);
  if (!matcher.Matches(note)) return false;
  if (names) {
    AddNamedRow(rows, number, kNoteLabel, note, record, values);
  } else {
    rows.Row(number, kNoteLabel, note);
  }
  return true;
}

// The bytes the fields take, when some lie beyond the first cache line (the walk's default).
TWalkLines FieldLines(const std::vector<TFieldRef>& fields) {
  TWalkLines lines{sizeof(TAdatlap), 0};
  for (const TFieldRef& field : fields) {
    lines.from = std::min(lines.from, field.offset);
    lines.to = std::max(lines.to, field.offset + 1 + field.capacity);
  }
  return lines.from >= 64 || lines.to > 128 ? lines : TWalkLines{};
}

// Runs the quick search's loop over the walk; `matches(field, value)` compares one field.
template <class Matches>
void QuickRows(const RecordSource& records, std::int32_t position, const Matches& matches,
               const TNoteMatcher* note, const TKeresesiFeltetelek& options, TRowSink& rows) {
  const std::vector<TFieldRef> fields = QuickSearchFields(options.Fields);
  if (fields.empty() && note == nullptr) return;
  const bool distinct = options.Distinct;
  const bool names = options.Names;
  // Only the telephone slots, by their digits: an empty slot is passed over by its length byte
  // alone, as most of them are empty.
  const bool only_tel = options.PhoneDigits && fields.size() == kTelSlots &&
                        fields.front().offset == offsetof(TAdatlap, tel);
  TFieldValues values(records);
  WalkRecords(
      records, position, options.Start,
      [&](const TAdatlap& record, std::int32_t number) {
        bool matched = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (only_tel && record.tel[i].length == 0) continue;
          const TFieldRef& field = fields[i];
          const std::string_view value = values.Of(record, number, field);
          if (!matches(field, value)) continue;
          matched = true;
          if (names) {
            AddNamedRow(rows, number, field.label, value, record, values);
          } else {
            rows.Row(number, field.label, value);
          }
          if (distinct) break;
        }
        // The note comes after the record's own fields.
        if (note != nullptr && !(distinct && matched)) {
          AddNoteRow(rows, number, record, values, *note, names);
        }
      },
      FieldLines(fields));
}

// The word or whole-text comparison for every field; with PhoneDigits the telephone slots are
// compared by their digits instead.
template <class Matcher>
void QuickRowsWith(const RecordSource& records, std::int32_t position, const Matcher& matcher,
                   const TNoteMatcher* note, std::string_view text,
                   const TKeresesiFeltetelek& options, TRowSink& rows) {
  if (options.PhoneDigits && options.Fields.tel) {
    const TPhoneMatcher phone(text, options.WholeField);
    QuickRows(
        records, position,
        [&](const TFieldRef& field, std::string_view value) {
          return IsTelField(field) ? phone.Matches(value) : matcher.Matches(value);
        },
        note, options, rows);
  } else {
    QuickRows(
        records, position,
        [&](const TFieldRef&, std::string_view value) { return matcher.Matches(value); }, note,
        options, rows);
  }
}

}  // namespace

void QuickSearch(const RecordSource& records, std::int32_t position, std::string_view text,
                 const TKeresesiFeltetelek& options, TRowSink& rows) {
  if (text.empty()) return;
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  const std::string normalised = NormaliseText(text, table);
  const TKeresoszavak words = SplitWords(normalised);
  // Only a book that keeps extras has notes.
  std::optional<TNoteMatcher> note;
  if (options.Fields.megjegyzes && records.HasExtras()) {
    note.emplace(words, normalised, table, options.WholeField);
  }
  const TNoteMatcher* note_matcher = note ? &*note : nullptr;
  if (options.WholeField) {
    QuickRowsWith(records, position, TTextMatcher(normalised, table, true, true), note_matcher,
                  text, options, rows);
  } else {
    QuickRowsWith(records, position, TWordPrefixMatcher(words, table), note_matcher, text, options,
                  rows);
  }
}

void QuickSearch(const TAdatlapLista& book, std::string_view text,
                 const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  rows.clear();
  TableSink sink(rows);
  QuickSearch(StoreRecordSource(book.Records(), &book.AllExtras()), book.Position(), text, options,
              sink);
}

std::vector<TTalalat> QuickSearch(const TAdatlapLista& book, std::string_view text,
                                  const TKeresesiFeltetelek& options) {
  std::vector<TTalalat> rows;
  QuickSearch(book, text, options, rows);
  return rows;
}

void DetailedSearch(const RecordSource& records, std::int32_t position,
                    const TReszletesMinta& minta, const TKeresesiFeltetelek& options,
                    TRowSink& rows) {
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  struct Entry {
    TTextMatcher matcher;
    std::vector<TFieldRef> fields;
    std::optional<TPhoneMatcher> by_digits;  // the tel entry, when it compares digits
  };
  std::vector<Entry> entries;
  std::string letters;
  for (const TEntryFields& entry : DetailedSearchFields(minta)) {
    entries.push_back(
        {TTextMatcher(entry.entry->View(), table, options.WholeField), entry.fields, std::nullopt});
    if (minta.tel_by_digits && entry.entry == &minta.tel) {
      entries.back().by_digits.emplace(entry.entry->View(), options.WholeField);
    }
    letters += entry.letter;
  }
  // The entries that compare what a vCard book keeps beside the record come last.
  const std::string group = NormaliseText(minta.csoport.View(), table);
  const std::string note = NormaliseText(minta.megjegyzes.View(), table);
  if (!group.empty()) letters += kGroupLetter;
  if (!note.empty()) letters += kNoteLetter;
  const bool by_extras = !group.empty() || !note.empty();
  // A book without extras has no groups and no notes: nothing can match.
  if (by_extras && !records.HasExtras()) return;

  // A run that compares no field of the record shows the group that matched, or else the note, as
  // a quick search shows the value that matched; one with a field entry shows whose the hit is, as
  // described.
  const bool shows_extra = by_extras && entries.empty();
  std::string matched_value;

  TFieldValues values(records);
  const auto matches_extras = [&](std::int32_t number) {
    const TExtras* extras = values.ExtrasOf(number);
    if (extras == nullptr) return false;
    if (!group.empty()) {
      std::optional<std::string> found = MatchedGroup(table, extras, group);
      if (!found) return false;
      matched_value = std::move(*found);
    }
    if (note.empty()) return true;
    std::string line = NoteLineOf(extras);
    if (!FoldedAtWordStart(table, line, note, options.WholeField)) return false;
    if (group.empty()) matched_value = std::move(line);
    return true;
  };
  const auto matches = [&](const TAdatlap& record, std::int32_t number, const Entry& entry) {
    // A slot field matches through any one of its slots.
    for (const TFieldRef& field : entry.fields) {
      const std::string_view value = values.Of(record, number, field);
      if (entry.by_digits ? entry.by_digits->Matches(value) : entry.matcher.Matches(value)) {
        return true;
      }
    }
    return false;
  };

  std::string value;
  WalkRecords(records, position, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const Entry& entry : entries) {
      if (!matches(record, number, entry)) return;
    }
    if (by_extras && !matches_extras(number)) return;
    if (!shows_extra) {
      AddNamesRow(rows, number, letters, record, values, value, options.Names);
    } else if (options.Names) {
      AddNamedRow(rows, number, letters.c_str(), matched_value, record, values);
    } else {
      rows.Row(number, letters, matched_value);
    }
  });
}

void DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                    const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  rows.clear();
  TableSink sink(rows);
  DetailedSearch(StoreRecordSource(book.Records(), &book.AllExtras()), book.Position(), minta,
                 options, sink);
}

std::vector<TTalalat> DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                                     const TKeresesiFeltetelek& options) {
  std::vector<TTalalat> rows;
  DetailedSearch(book, minta, options, rows);
  return rows;
}

}  // namespace cimtekercs
