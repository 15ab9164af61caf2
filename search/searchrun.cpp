#include "search/searchrun.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "phonebook/ansitext.h"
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

void SetNameOf(const TAdatlap& record, std::string& name) {
  name.clear();
  name.append(record.vnev.View()).append(1, ' ').append(record.knev.View());
}

// Kept out of the record loop, so that the loop stays small: hits are few.
[[gnu::noinline]] void AddNamesRow(TRowSink& rows, std::int32_t number, const std::string& letters,
                                   const TAdatlap& record, std::string& value, bool with_name) {
  SetNameOf(record, value);
  if (with_name) {
    rows.NamedRow(number, letters, value, value);
  } else {
    rows.Row(number, letters, value);
  }
}

[[gnu::noinline]] void AddNamedRow(TRowSink& rows, std::int32_t number, const char* label,
                                   std::string_view value, const TAdatlap& record) {
  std::string name;
  SetNameOf(record, name);
  rows.NamedRow(number, label, value, name);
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

// A field's text as the search compares it: in a book whose records keep whole texts beside their
// cut images (a vCard book), the whole text (in the record's code page) while the record still
// holds its cut; the record's own text otherwise.
class TFieldValues {
 public:
  explicit TFieldValues(const RecordSource& records) : extras_(records.Extras()) {}

  std::string_view Of(const TAdatlap& record, std::int32_t number, const TFieldRef& field) {
    const std::string_view stored = FieldText(record, field);
    if (extras_ == nullptr || !extras_->Any() || stored.size() < field.capacity) return stored;
    const TExtras* extras = extras_->Get(static_cast<std::size_t>(number - 1));
    if (extras == nullptr || extras->whole.empty()) return stored;
    const std::string* whole = extras->Whole(FieldAtOffset(field.offset));
    if (whole == nullptr) return stored;
    ansitext::FromUtf8(*whole, whole_);
    if (std::string_view(whole_).substr(0, field.capacity) != stored) return stored;
    return whole_;
  }

 private:
  const ExtrasColumn* extras_;
  std::string whole_;
};

// Runs the quick search's loop over the walk; `matches(field, value)` compares one field.
template <class Matches>
void QuickRows(const RecordSource& records, std::int32_t position, const Matches& matches,
               const TKeresesiFeltetelek& options, TRowSink& rows) {
  const std::vector<TFieldRef> fields = QuickSearchFields(options.Fields);
  if (fields.empty()) return;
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
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (only_tel && record.tel[i].length == 0) continue;
          const TFieldRef& field = fields[i];
          const std::string_view value = values.Of(record, number, field);
          if (!matches(field, value)) continue;
          if (names) {
            AddNamedRow(rows, number, field.label, value, record);
          } else {
            rows.Row(number, field.label, value);
          }
          if (distinct) break;
        }
      },
      FieldLines(fields));
}

// The word or whole-text comparison for every field; with PhoneDigits the telephone slots are
// compared by their digits instead.
template <class Matcher>
void QuickRowsWith(const RecordSource& records, std::int32_t position, const Matcher& matcher,
                   std::string_view text, const TKeresesiFeltetelek& options, TRowSink& rows) {
  if (options.PhoneDigits && options.Fields.tel) {
    const TPhoneMatcher phone(text, options.WholeField);
    QuickRows(
        records, position,
        [&](const TFieldRef& field, std::string_view value) {
          return IsTelField(field) ? phone.Matches(value) : matcher.Matches(value);
        },
        options, rows);
  } else {
    QuickRows(
        records, position,
        [&](const TFieldRef&, std::string_view value) { return matcher.Matches(value); }, options,
        rows);
  }
}

}  // namespace

void QuickSearch(const RecordSource& records, std::int32_t position, std::string_view text,
                 const TKeresesiFeltetelek& options, TRowSink& rows) {
  if (text.empty()) return;
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  const std::string normalised = NormaliseText(text, table);
  if (options.WholeField) {
    QuickRowsWith(records, position, TTextMatcher(normalised, table, true, true), text, options,
                  rows);
  } else {
    QuickRowsWith(records, position, TWordPrefixMatcher(SplitWords(normalised), table), text,
                  options, rows);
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

  TFieldValues values(records);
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
    AddNamesRow(rows, number, letters, record, value, options.Names);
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
