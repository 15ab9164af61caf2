/*
 * Turns print's selection options into a HitFinder. ReadPrintSelection checks how the options
 * combine and reads them into search conditions. It then returns a closure that runs QuickSearch
 * or DetailedSearch over a RecordSource, collecting hit numbers through HitNumbers.
 * PrintSelectionValued and PrintSelectionFlags name the options that both the print command and
 * its helper parse. PrintSelectionArguments turns the given ones back into arguments for the
 * helper, which reads them with ReadPrintSelection again.
 */
#include "cli/print_selection.h"

#include "cli/command.h"
#include "cli/search_args.h"
#include "phonebook/ansitext.h"
#include "search/searchrun.h"

namespace cimtekercs::cli {
namespace {

// The records a run found, as their numbers.
class HitNumbers : public TRowSink {
 public:
  // Only the number of each hit is kept, in the order the search reports them.
  void Row(std::int32_t number, std::string_view, std::string_view) override {
    numbers.push_back(number);
  }
  std::vector<std::int32_t> numbers;
};

// Presence alone counts, whatever value the entry has.
bool AnyDetailedEntry(const Args& args) {
  for (const auto& [name, member] : DetailedEntries()) {
    if (args.Has(name)) return true;
  }
  return false;
}

}  // namespace

std::set<std::string> PrintSelectionValued() {
  std::set<std::string> valued = CommonSearchValued();
  valued.insert({"search", "fields"});
  for (const auto& [name, member] : DetailedEntries()) valued.insert(name);
  return valued;
}

std::set<std::string> PrintSelectionFlags() {
  std::set<std::string> flags = CommonSearchFlags();
  // Dropped from both the parsing and the list handed to the helper.
  flags.erase("names");  // the printed lines hold the names anyway
  return flags;
}

// Both kinds together, no kind with leftover selection options, and detailed with --fields are all
// refused; no selection gives an empty finder.
HitFinder ReadPrintSelection(const Args& args) {
  const bool quick = args.Has("search");
  const bool detailed = AnyDetailedEntry(args);
  if (quick && detailed) {
    throw UsageError("--search and the detailed entries (--vnev ... --note) do not go together");
  }
  if (!quick && !detailed) {
    // --fields or --phone alone would change nothing, so they are refused rather than ignored.
    for (const std::string& name : PrintSelectionValued()) {
      if (args.Has(name)) throw UsageError("--" + name + " needs --search TEXT or an entry");
    }
    for (const std::string& name : PrintSelectionFlags()) {
      if (args.Flag(name)) throw UsageError("--" + name + " needs --search TEXT or an entry");
    }
    return {};
  }
  if (detailed && args.Has("fields")) throw UsageError("--fields goes with --search only");

  TKeresesiFeltetelek options;
  ReadCommonSearchOptions(args, options);
  const std::int32_t position = ReadPosition(args);
  if (quick) {
    // The text is converted to the book's bytes before the emptiness check.
    const std::string text = ansitext::FromUtf8(args.Value("search"));
    if (text.empty()) throw UsageError("--search TEXT is empty");
    options.PhoneDigits = args.Flag("phone");
    // Without --fields, the default fields of TKeresesiFeltetelek stay.
    if (args.Has("fields")) options.Fields = ReadQuickFields(args.Value("fields"));
    // As search: the digits are a telephone number's, so the telephone slots are searched.
    if (options.PhoneDigits) options.Fields.tel = true;
    // Captures copies of the text, the options and the position, so the finder does not depend on
    // `args`.
    return [=](const RecordSource& records) {
      HitNumbers hits;
      QuickSearch(records, position, text, options, hits);
      return hits.numbers;
    };
  }
  TReszletesMinta minta = ReadDetailedEntries(args);
  if (minta.Empty()) throw UsageError("give at least one non-empty entry");
  minta.tel_by_digits = args.Flag("phone");
  return [=](const RecordSource& records) {
    HitNumbers hits;
    DetailedSearch(records, position, minta, options, hits);
    return hits.numbers;
  };
}

// Every value of a repeated option is passed, and flags go as bare names; the order follows the
// sets.
std::vector<std::string> PrintSelectionArguments(const Args& args) {
  std::vector<std::string> out;
  for (const std::string& name : PrintSelectionValued()) {
    for (const std::string& value : args.Values(name)) out.push_back("--" + name + "=" + value);
  }
  for (const std::string& name : PrintSelectionFlags()) {
    if (args.Flag(name)) out.push_back("--" + name);
  }
  return out;
}

const char* const kPrintSelectionHelp =
    "Only some records, each once and in book order: the hits of a search, found as\n"
    "the search and detailed commands find them.\n"
    "  --search TEXT      the quick search's hits for TEXT\n"
    "  --fields LIST      with --search: the fields compared, comma-separated, from\n"
    "                     vnev,knev,varos,utca,tel,email,web,note (default vnev,knev)\n"
    "  --vnev X, --knev X, --enev X, --varos X, --irsz X, --utca X, --hazsz X,\n"
    "  --tel X, --email X, --web X, --group G, --note X\n"
    "                     instead of --search: the detailed search's hits, records\n"
    "                     whose fields match every entry given (--group G: the\n"
    "                     members of a vCard book's group G)\n"
    "  --phone            compare telephone numbers by their digits, as search does\n"
    "  --case-sensitive, --no-accents, --whole-field, --from WHERE, --position N\n"
    "                     as in search\n"
    "With a search the exit status is as search's: 0 when the hits were printed,\n"
    "1 when nothing was found (the message on standard error; no PDF is written and\n"
    "an existing OUT.pdf stays as it was), 2 on bad usage, a BOOK that cannot be read\n"
    "whole or an OUT.pdf that cannot be written.\n";

}  // namespace cimtekercs::cli
