// cimtekercs-cli detailed: the detailed search of the find dialog, over a book file.
#include "cli/args.h"
#include "cli/command.h"
#include "cli/search_args.h"
#include "search/searchrun.h"
#include "search/searchsieve.h"

namespace cimtekercs::cli {
namespace {

int RunDetailed(const std::vector<std::string>& raw) {
  // Each detailed entry name becomes an option that takes a value, alongside the common search
  // options. In "--vnev Kiss", for example, "Kiss" is taken as the value and not as a positional.
  std::set<std::string> valued = CommonSearchValued();
  for (const auto& [name, member] : DetailedEntries()) valued.insert(name);
  const Args args(raw, valued, CommonSearchFlags());
  // The book is the only positional. Entries and options all come as named options.
  if (args.Positionals().size() != 1) throw UsageError("detailed takes exactly one BOOK");

  TReszletesMinta minta = ReadDetailedEntries(args);
  // No entry, or only empty ones, is bad usage (status 2), since there would be nothing to match.
  if (minta.Empty()) throw UsageError("give at least one non-empty entry");
  // --phone switches only the --tel comparison to digits; the other entries are unaffected.
  minta.tel_by_digits = args.Flag("phone");
  TKeresesiFeltetelek options;
  ReadCommonSearchOptions(args, options);

  // The callback runs the detailed search from the chosen position into PrintSearch's rows. The
  // sieve passed with it is built from the same entries and options.
  return PrintSearch(
      args.Positionals()[0], ReadPosition(args),
      [&](const RecordSource& records, std::int32_t position, TRowSink& rows) {
        DetailedSearch(records, position, minta, options, rows);
      },
      DetailedSearchSieve(minta, options));
}

// Built at run time because the shared help text of the common search options is appended to this
// command's own.
std::string Help() {
  return std::string(
             "usage: cimtekercs-cli detailed BOOK [--vnev X] [--knev X] [--enev X] [--varos X]\n"
             "                                    [--irsz X] [--utca X] [--hazsz X] [--tel X]\n"
             "                                    [--email X] [--web X] [--group G]\n"
             "                                    [--note X] [--case-sensitive]\n"
             "                                    [--no-accents] [--whole-field] [--phone]\n"
             "                                    [--names]\n"
             "                                    [--from first|current|last] [--position N]\n"
             "\n"
             "The detailed search. A record is a hit when each given entry matches its field:\n"
             "the field begins with the entry (with --whole-field: equals it); for --tel,\n"
             "--email and --web any slot will do. Entries are cut to 64 bytes; at least one is\n"
             "required. A hit's row is labelled with the entries' letters (V K E V I U H t e w,\n"
             "C for --group, M for --note) and shows the surname and the given name; with\n"
             "--group and no entry of the record's fields it shows the group that matched, as\n"
             "the person's card spells it.\n"
             "\n"
             "  --group G          a vCard book's people in group G: one of their groups\n"
             "                     equals G (accents and case as for the other entries;\n"
             "                     --whole-field is not needed); a .cir book has no groups\n"
             "  --note X           a vCard book's people whose note holds X at the start of\n"
             "                     a word (with --whole-field: as whole words)\n"
             "\n"
             "  --phone            compare --tel with the slots by their digits: the entry's\n"
             "                     digits must appear unbroken in a number's; blanks, - / . ( )\n"
             "                     do not count, and +36, 0036 and 06 in front are the same\n") +
         kCommonSearchHelp;
}

}  // namespace

const Command& DetailedCommand() {
  // The help is kept in a static string so the pointer from c_str stays valid for as long as the
  // static Command that holds it. Failures outside the command's checks exit with status 2.
  static const std::string help = Help();
  static const Command command{"detailed", "detailed search: records whose fields match entries",
                               help.c_str(), RunDetailed, kExitUsage};
  return command;
}

}  // namespace cimtekercs::cli
