// The options of add and edit for what a record holds beside its fields: --note, --birthday,
// --org, --title, --nickname, --group; and the whole texts of over-long values in a vCard book.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "cli/args.h"
#include "phonebook/adatlap.h"
#include "phonebook/extras.h"

namespace cimtekercs::cli {

const std::set<std::string>& ExtrasOptions();
// The first of them given, if any.
std::optional<std::string> FirstExtrasOption(const Args& args);

// Checks the options' values before a book is touched: UsageError for a --birthday that is no
// YYYY-MM-DD or --MM-DD date.
void CheckExtrasOptions(const Args& args);

// `old` with the given options set over it (an empty value removes its property; --group
// replaces the groups), and the whole texts of the given field options that `record` holds cut.
// `options` lists the field options given, by name ("vnev", "tel", ...).
TExtras WithExtrasOptions(const Args& args, const TExtras* old, const TAdatlap& record);

// What a .cir book answers to them: the message naming the vCard way.
std::string CirRefusal(const std::string& command, const std::string& what);

}  // namespace cimtekercs::cli
