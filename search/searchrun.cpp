#include "search/searchrun.h"

#include <string>

#include "search/keresoszavak.h"
#include "search/matching.h"
#include "search/recordfields.h"
#include "search/recordwalk.h"
#include "search/textfold.h"

namespace cimtekercs {
namespace {

// Runs the quick search's loop over the walk with the word or the whole-text comparison.
template <class Matcher>
std::vector<TTalalat> QuickRows(const TAdatlapLista& book, const Matcher& matcher,
                                const TKeresesiFeltetelek& options) {
  const std::vector<TFieldRef> fields = QuickSearchFields(options.Fields);
  std::vector<TTalalat> rows;
  if (fields.empty()) return rows;
  const bool distinct = options.Distinct;
  WalkRecords(book, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const TFieldRef& field : fields) {
      const std::string_view value = FieldText(record, field);
      if (!matcher.Matches(value)) continue;
      rows.push_back({number, field.label, std::string(value)});
      if (distinct) break;
    }
  });
  return rows;
}

}  // namespace

std::vector<TTalalat> QuickSearch(const TAdatlapLista& book, std::string_view text,
                                  const TKeresesiFeltetelek& options) {
  if (text.empty()) return {};
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  const std::string normalised = NormaliseText(text, table);
  if (options.WholeField) {
    return QuickRows(book, TTextMatcher(normalised, table, true, true), options);
  }
  return QuickRows(book, TWordPrefixMatcher(SplitWords(normalised), table), options);
}

std::vector<TTalalat> DetailedSearch(const TAdatlapLista& book, const TReszletesMinta& minta,
                                     const TKeresesiFeltetelek& options) {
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

  std::vector<TTalalat> rows;
  WalkRecords(book, options.Start, [&](const TAdatlap& record, std::int32_t number) {
    for (const Entry& entry : entries) {
      if (!matches(record, entry)) return;
    }
    std::string value;
    value.reserve(record.vnev.Length() + 1 + record.knev.Length());
    value.append(record.vnev.View()).append(1, ' ').append(record.knev.View());
    rows.push_back({number, letters, std::move(value)});
  });
  return rows;
}

}  // namespace cimtekercs
