#include "search/searchrun.h"

#include <string>

#include "search/keresoszavak.h"
#include "search/matching.h"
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

 private:
  std::vector<TTalalat>& rows_;
};

// Kept out of the record loop, so that the loop stays small: hits are few.
[[gnu::noinline]] void AddNamesRow(TRowSink& rows, std::int32_t number, const std::string& letters,
                                   const TAdatlap& record, std::string& value) {
  value.clear();
  value.append(record.vnev.View()).append(1, ' ').append(record.knev.View());
  rows.Row(number, letters, value);
}

// Runs the quick search's loop over the walk with the word or the whole-text comparison.
template <class Matcher>
void QuickRows(const RecordSource& records, std::int32_t position, const Matcher& matcher,
               const TKeresesiFeltetelek& options, TRowSink& rows) {
  const std::vector<TFieldRef> fields = QuickSearchFields(options.Fields);
  if (fields.empty()) return;
  const bool distinct = options.Distinct;
  WalkRecords(records, position, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const TFieldRef& field : fields) {
      const std::string_view value = FieldText(record, field);
      if (!matcher.Matches(value)) continue;
      rows.Row(number, field.label, value);
      if (distinct) break;
    }
  });
}

}  // namespace

void QuickSearch(const RecordSource& records, std::int32_t position, std::string_view text,
                 const TKeresesiFeltetelek& options, TRowSink& rows) {
  if (text.empty()) return;
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  const std::string normalised = NormaliseText(text, table);
  if (options.WholeField) {
    QuickRows(records, position, TTextMatcher(normalised, table, true, true), options, rows);
  } else {
    QuickRows(records, position, TWordPrefixMatcher(SplitWords(normalised), table), options, rows);
  }
}

void QuickSearch(const TAdatlapLista& book, std::string_view text,
                 const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  rows.clear();
  TableSink sink(rows);
  QuickSearch(StoreRecordSource(book.Records()), book.Position(), text, options, sink);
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
  };
  std::vector<Entry> entries;
  std::string letters;
  for (const TEntryFields& entry : DetailedSearchFields(minta)) {
    entries.push_back({TTextMatcher(entry.entry->View(), table, options.WholeField), entry.fields});
    letters += entry.letter;
  }

  const auto matches = [&](const TAdatlap& record, const Entry& entry) {
    // A slot field matches through any one of its slots.
    for (const TFieldRef& field : entry.fields) {
      if (entry.matcher.Matches(FieldText(record, field))) return true;
    }
    return false;
  };

  std::string value;
  WalkRecords(records, position, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const Entry& entry : entries) {
      if (!matches(record, entry)) return;
    }
    AddNamesRow(rows, number, letters, record, value);
  });
}

void DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                    const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  rows.clear();
  TableSink sink(rows);
  DetailedSearch(StoreRecordSource(book.Records()), book.Position(), minta, options, sink);
}

std::vector<TTalalat> DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                                     const TKeresesiFeltetelek& options) {
  std::vector<TTalalat> rows;
  DetailedSearch(book, minta, options, rows);
  return rows;
}

}  // namespace cimtekercs
