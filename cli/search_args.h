// What the search and detailed commands share: their common options, the book, and the printed
// rows.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/args.h"
#include "phonebook/cardsieve.h"
#include "phonebook/recordsource.h"
#include "search/keresesifeltetelek.h"
#include "search/reszletesminta.h"
#include "search/searchrun.h"

namespace cimtekercs::cli {

// Valued options and flags that both commands take.
std::set<std::string> CommonSearchValued();
std::set<std::string> CommonSearchFlags();

// --case-sensitive, --no-accents, --whole-field, --names and --from into `options` (--phone is each
// command's own). Throws UsageError.
void ReadCommonSearchOptions(const Args& args, TKeresesiFeltetelek& options);

// The quick search's --fields LIST (comma-separated field names). Throws UsageError.
TKeresesiMezok ReadQuickFields(const std::string& list);

// The detailed search's entry options, --vnev to --web, with the entry each fills.
using DetailedEntry = std::pair<const char*, ShortString<64> TReszletesMinta::*>;
const std::vector<DetailedEntry>& DetailedEntries();
// The entries given in `args` (UTF-8, stored as record bytes and cut to 64 bytes).
TReszletesMinta ReadDetailedEntries(const Args& args);

// --position (default 1), the record a run from the current one starts at. Throws UsageError.
std::int32_t ReadPosition(const Args& args);

// A run over the records of a book from `position`, its rows handed to `rows`.
using SearchRun =
    std::function<void(const RecordSource& records, std::int32_t position, TRowSink& rows)>;

// Reads BOOK block by block through `run` and prints each row, as "index<TAB>label<TAB>value" (and
// "<TAB>name" for a run asked for names), or the not-found text on standard error when there was
// none: a .cir book's rows as soon as they are found, a vCard book's (read card by card, only the
// cards that `sieve`, the run's own, lets through) once the book has been read to its end.
// A book that cannot be read whole prints its error and no row. Returns the exit status.
int PrintSearch(const std::string& path, std::int32_t position, const SearchRun& run,
                const TCardSieve& sieve);

// The options' part of both commands' --help texts.
extern const char* const kCommonSearchHelp;

}  // namespace cimtekercs::cli
