// Which records cimtekercs-cli print prints: every one, or the hits of a quick search (--search
// TEXT) or of a detailed search (the detailed command's entries), each once, in book order.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/args.h"
#include "phonebook/recordsource.h"

namespace cimtekercs::cli {

// The options that choose the records, beside print's own.
std::set<std::string> PrintSelectionValued();
std::set<std::string> PrintSelectionFlags();

// The record numbers of the hits in `records`, in the order found. May throw TIOError.
using HitFinder = std::function<std::vector<std::int32_t>(const RecordSource& records)>;

// The search `args` ask for, or an empty finder when they ask for none (every record prints).
// Throws UsageError.
HitFinder ReadPrintSelection(const Args& args);

// The selection options given in `args`, as arguments that ReadPrintSelection reads back alike
// (handed to the helper program that prints).
std::vector<std::string> PrintSelectionArguments(const Args& args);

// The selection's part of print's --help text.
extern const char* const kPrintSelectionHelp;

}  // namespace cimtekercs::cli
