// What the search and detailed commands share: their common options, the book, and the printed
// rows.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cli/args.h"
#include "phonebook/adatlaplista.h"
#include "search/keresesifeltetelek.h"
#include "search/talalat.h"

namespace cimtekercs::cli {

// Valued options and flags that both commands take.
std::set<std::string> CommonSearchValued();
std::set<std::string> CommonSearchFlags();

// --case-sensitive, --no-accents, --whole-field and --from into `options`. Throws UsageError.
void ReadCommonSearchOptions(const Args& args, TKeresesiFeltetelek& options);

// Opens BOOK and places its Position at --position (default 1). Throws UsageError for a bad
// number; prints an unreadable book's error and returns false.
bool OpenSearchedBook(const Args& args, const std::string& path, TAdatlapLista& book);

// Prints the rows as "index<TAB>label<TAB>value" lines, or the not-found text on standard error,
// and returns the exit status.
int PrintRows(const std::vector<TTalalat>& rows);

// The options' part of both commands' --help texts.
extern const char* const kCommonSearchHelp;

}  // namespace cimtekercs::cli
