#include "search/searchrun.h"

#include <string>

#include "search/keresoszavak.h"
#include "search/matching.h"
#include "search/recordfields.h"
#include "search/recordwalk.h"
#include "search/textfold.h"

namespace cimtekercs {
namespace {

// Kept out of the record loop, so that the loop stays small: hits are few.
[[gnu::noinline]] void AddRow(std::vector<TTalalat>& rows, std::int32_t number, const char* label,
                              std::string_view value) {
  rows.push_back({number, label, std::string(value)});
}

[[gnu::noinline]] void AddNamesRow(std::vector<TTalalat>& rows, std::int32_t number,
                                   const std::string& letters, const TAdatlap& record) {
  std::string value;
  value.reserve(record.vnev.Length() + 1 + record.knev.Length());
  value.append(record.vnev.View()).append(1, ' ').append(record.knev.View());
  rows.push_back({number, letters, std::move(value)});
}

// Runs the quick search's loop over the walk with the word or the whole-text comparison.
template <class Matcher>
void QuickRows(const TAdatlapLista& book, const Matcher& matcher,
               const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  const std::vector<TFieldRef> fields = QuickSearchFields(options.Fields);
  if (fields.empty()) return;
  const bool distinct = options.Distinct;
  WalkRecords(book, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const TFieldRef& field : fields) {
      const std::string_view value = FieldText(record, field);
      if (!matcher.Matches(value)) continue;
      AddRow(rows, number, field.label, value);
      if (distinct) break;
    }
  });
}

}  // namespace

void QuickSearch(const TAdatlapLista& book, std::string_view text,
                 const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  rows.clear();
  if (text.empty()) return;
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  const std::string normalised = NormaliseText(text, table);
  if (options.WholeField) {
    QuickRows(book, TTextMatcher(normalised, table, true, true), options, rows);
  } else {
    QuickRows(book, TWordPrefixMatcher(SplitWords(normalised), table), options, rows);
  }
}

std::vector<TTalalat> QuickSearch(const TAdatlapLista& book, std::string_view text,
                                  const TKeresesiFeltetelek& options) {
  std::vector<TTalalat> rows;
  QuickSearch(book, text, options, rows);
  return rows;
}

void DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                    const TKeresesiFeltetelek& options, std::vector<TTalalat>& rows) {
  rows.clear();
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

  WalkRecords(book, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const Entry& entry : entries) {
      if (!matches(record, entry)) return;
    }
    AddNamesRow(rows, number, letters, record);
  });
}

std::vector<TTalalat> DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                                     const TKeresesiFeltetelek& options) {
  std::vector<TTalalat> rows;
  DetailedSearch(book, minta, options, rows);
  return rows;
}

}  // namespace cimtekercs
