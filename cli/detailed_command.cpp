// cimtekercs-cli detailed: the detailed search of the find dialog, over a book file.
#include "cli/args.h"
#include "cli/command.h"
#include "cli/search_args.h"
#include "phonebook/ansitext.h"
#include "search/searchrun.h"

namespace cimtekercs::cli {
namespace {

int RunDetailed(const std::vector<std::string>& raw) {
  std::set<std::string> valued = CommonSearchValued();
  const std::vector<std::pair<const char*, ShortString<64> TReszletesMinta::*>> entries = {
      {"vnev", &TReszletesMinta::vnev},   {"knev", &TReszletesMinta::knev},
      {"enev", &TReszletesMinta::enev},   {"varos", &TReszletesMinta::varos},
      {"irsz", &TReszletesMinta::irsz},   {"utca", &TReszletesMinta::utca},
      {"hazsz", &TReszletesMinta::hazsz}, {"tel", &TReszletesMinta::tel},
      {"email", &TReszletesMinta::email}, {"web", &TReszletesMinta::web},
  };
  for (const auto& [name, member] : entries) valued.insert(name);
  const Args args(raw, valued, CommonSearchFlags());
  if (args.Positionals().size() != 1) throw UsageError("detailed takes exactly one BOOK");

  TReszletesMinta minta;
  for (const auto& [name, member] : entries) {
    (minta.*member).Store(ansitext::FromUtf8(args.Value(name)));
  }
  if (minta.Empty()) throw UsageError("give at least one non-empty entry");
  TKeresesiFeltetelek options;
  ReadCommonSearchOptions(args, options);

  return PrintSearch(args.Positionals()[0], ReadPosition(args),
                     [&](const RecordSource& records, std::int32_t position, TRowSink& rows) {
                       DetailedSearch(records, position, minta, options, rows);
                     });
}

std::string Help() {
  return std::string(
             "usage: cimtekercs-cli detailed BOOK [--vnev X] [--knev X] [--enev X] [--varos X]\n"
             "                                    [--irsz X] [--utca X] [--hazsz X] [--tel X]\n"
             "                                    [--email X] [--web X] [--case-sensitive]\n"
             "                                    [--no-accents] [--whole-field]\n"
             "                                    [--from first|current|last] [--position N]\n"
             "\n"
             "The detailed search. A record is a hit when each given entry matches its field:\n"
             "the field begins with the entry (with --whole-field: equals it); for --tel,\n"
             "--email and --web any slot will do. Entries are cut to 64 bytes; at least one is\n"
             "required. A hit's row is labelled with the entries' letters (V K E V I U H t e w)\n"
             "and shows the surname and the given name.\n"
             "\n") +
         kCommonSearchHelp;
}

}  // namespace

const Command& DetailedCommand() {
  static const std::string help = Help();
  static const Command command{"detailed", "detailed search: records whose fields match entries",
                               help.c_str(), RunDetailed, kExitUsage};
  return command;
}

}  // namespace cimtekercs::cli
