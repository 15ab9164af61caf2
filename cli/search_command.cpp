// cimtekercs-cli search: the quick search of the find dialog, over a book file.
#include "cli/args.h"
#include "cli/command.h"
#include "cli/search_args.h"
#include "phonebook/ansitext.h"
#include "search/searchrun.h"
#include "search/searchsieve.h"

namespace cimtekercs::cli {
namespace {

// Adds search's own --fields and --all-hits to the shared option sets, then checks that exactly
// BOOK and TEXT are given.
int RunSearch(const std::vector<std::string>& raw) {
  std::set<std::string> valued = CommonSearchValued();
  valued.insert("fields");
  std::set<std::string> flags = CommonSearchFlags();
  flags.insert("all-hits");
  const Args args(raw, valued, flags);
  if (args.Positionals().size() != 2) throw UsageError("search takes a BOOK and a TEXT");
  // The emptiness check runs on the converted bytes, not on the UTF-8 argument.
  const std::string text = ansitext::FromUtf8(args.Positionals()[1]);
  if (text.empty()) throw UsageError("TEXT is empty");

  TKeresesiFeltetelek options;
  ReadCommonSearchOptions(args, options);
  // By default a record gives one row, its first matching field; --all-hits gives a row for every
  // matching field.
  options.Distinct = !args.Flag("all-hits");
  options.PhoneDigits = args.Flag("phone");
  // Without --fields, options.Fields keeps what TKeresesiFeltetelek starts with; with it, only the
  // listed fields are set.
  if (args.Has("fields")) options.Fields = ReadQuickFields(args.Value("fields"));
  // The digits are a telephone number's: asking for them searches the telephone slots.
  if (options.PhoneDigits) options.Fields.tel = true;

  // The run and the sieve are built from the same text and options, so the cards the vCard reader
  // lets through are those the quick search judges. The lambda captures `text` and `options` by
  // reference, which is sound because both are RunSearch's locals and outlive the call to
  // PrintSearch.
  return PrintSearch(
      args.Positionals()[0], ReadPosition(args),
      [&](const RecordSource& records, std::int32_t position, TRowSink& rows) {
        QuickSearch(records, position, text, options, rows);
      },
      QuickSearchSieve(text, options));
}

std::string Help() {
  return std::string(
             "usage: cimtekercs-cli search BOOK TEXT [--case-sensitive] [--no-accents]\n"
             "                             [--whole-field] [--all-hits] [--fields LIST]\n"
             "                             [--phone] [--names]\n"
             "                             [--from first|current|last] [--position N]\n"
             "\n"
             "The quick search. TEXT is split into words at its blanks; a field is a hit when\n"
             "it begins with any of the words (with --whole-field: when it equals TEXT).\n"
             "\n"
             "  --fields LIST      the fields compared, comma-separated, from\n"
             "                     vnev,knev,varos,utca,tel,email,web,note (default\n"
             "                     vnev,knev); tel, email and web compare every slot; note\n"
             "                     is a vCard book's note, a hit when a word of TEXT begins\n"
             "                     one of its words (with --whole-field: when TEXT stands in\n"
             "                     it as whole words), compared after the other fields\n"
             "  --all-hits         a row for every matching field, not only the record's first\n"
             "  --phone            compare the tel slots by their digits, whatever --fields\n"
             "                     names (tel is searched too): the whole TEXT's digits must\n"
             "                     appear unbroken in the number's; blanks, - / . ( ) do not\n"
             "                     count, and +36, 0036 and 06 in front are the same\n"
             "                     (06 1 234 5678 finds +36 1 234 5678); the other fields\n"
             "                     are compared as before\n") +
         kCommonSearchHelp;
}

}  // namespace

const Command& SearchCommand() {
  // The help string is a function-local static, so the pointer from c_str stays valid for as long
  // as the Command that holds it.
  static const std::string help = Help();
  static const Command command{"search", "quick search: fields that begin with a word of a text",
                               help.c_str(), RunSearch, kExitUsage};
  return command;
}

}  // namespace cimtekercs::cli
