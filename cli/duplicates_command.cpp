// cimtekercs-cli duplicates and merge: the likely duplicates of a book, and merging records.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <set>

#include "cli/args.h"
#include "cli/changebook.h"
#include "cli/command.h"
#include "cli/json.h"
#include "cli/lineoutput.h"
#include "cli/readbook.h"
#include "duplicates/duplicatefinder.h"
#include "duplicates/importpairs.h"
#include "duplicates/personmerge.h"
#include "duplicates/recordmerge.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/bookfile.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"

namespace cimtekercs::cli {
namespace {

using namespace duplicates;

// Maps each match rule to the word used in both output formats. A value outside the switch gives
// an empty name.
const char* RuleName(TMatchRule rule) {
  switch (rule) {
    case kSameName:
      return "name";
    case kSamePhone:
      return "tel";
    case kSameEmail:
      return "email";
    case kSyncConflict:
      return "sync-conflict";
  }
  return "";
}

// Zero-based indexes are printed from 1. For example, {0, 4} with "," gives "1,5".
std::string Numbers(const std::vector<std::size_t>& records, const char* between) {
  std::string text;
  for (const std::size_t i : records) {
    if (!text.empty()) text += between;
    text += std::to_string(i + 1);
  }
  return text;
}

// The text form: record numbers separated by blanks, then for each match a TAB, the rule, a TAB
// and the value in UTF-8. Records 0 and 4 matched by telephone give "1 5", a TAB, "tel", a TAB and
// the number.
std::string GroupLine(const TDuplicateGroup& group) {
  std::string line = Numbers(group.records, " ");
  for (const auto& match : group.matches) {
    line += '\t';
    line += RuleName(match.rule);
    line += '\t';
    line += ansitext::ToUtf8(match.value);
  }
  return line;
}

// The JSON form gives each match its own record list, since a match may link only some of the
// group. The value is escaped through JsonString.
std::string GroupJson(const TDuplicateGroup& group) {
  std::string json = "{\"records\":[" + Numbers(group.records, ",") + "],\"matches\":[";
  for (std::size_t k = 0; k < group.matches.size(); ++k) {
    const auto& match = group.matches[k];
    if (k > 0) json += ',';
    json += "{\"rule\":\"" + std::string(RuleName(match.rule)) +
            "\",\"value\":" + JsonString(ansitext::ToUtf8(match.value)) + ",\"records\":[" +
            Numbers(match.records, ",") + "]}";
  }
  return json + "]}";
}

int RunDuplicates(const std::vector<std::string>& raw) {
  // --json changes only the line format. --shared prints the shared values in place of the groups.
  const Args args(raw, {}, {"json", "shared"});
  if (args.Positionals().size() != 1) throw UsageError("duplicates takes exactly one BOOK");
  std::vector<TDuplicateGroup> groups;
  std::vector<TDuplicateMatch> shared;
  const std::string& path = args.Positionals()[0];
  try {
    // A reader: the book is not locked, and one that cannot be read whole is not looked at.
    if (KeepsExtras(path)) {
      // A vCard book's cards say which pairs are not the same person.
      TAdatlapLista book;
      OpenNamingWhatWasLeft(book, [&] { book.OpenBook(path); });
      groups = *FindDuplicates(book, nullptr, {}, &shared);
    } else {
      RecordStore records;
      ReadAllRecords(RecordFile::OpenForReading(path), records);
      groups = *FindDuplicates(records, records.Size(), nullptr, {}, &shared);
    }
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    // A book that cannot be read ends with status 2 here, not 1, matching the documented exit
    // status.
    return kExitUsage;
  }
  LineOutput out;
  if (args.Flag("shared")) {
    // Each shared value as a group of its holders with that one match.
    for (auto& match : shared) {
      TDuplicateGroup group;
      group.records = match.records;
      group.matches.push_back(std::move(match));
      out.Line(args.Flag("json") ? GroupJson(group) : GroupLine(group));
    }
    out.Flush();
    // No shared value is status 1, as having no groups is in the normal listing.
    if (shared.empty()) {
      std::cerr << "Nincs sok név közös telefonszáma vagy e-mail-címe.\n";
      return kExitFailure;
    }
    return kExitOk;
  }
  for (const auto& group : groups)
    out.Line(args.Flag("json") ? GroupJson(group) : GroupLine(group));
  out.Flush();
  // The note about shared values follows the groups on standard error, and it does not change the
  // status.
  if (!shared.empty()) {
    std::cerr
        << shared.size()
        << " telefonszám vagy e-mail-cím sok különböző névhez tartozik, nem számít egyezésnek "
           "(--shared kiírja).\n";
  }
  // No groups means status 1, even when shared values were reported.
  if (groups.empty()) {
    std::cerr << "Nincs ismétlődő személy.\n";
    return kExitFailure;
  }
  return kExitOk;
}

// The whole text must be a decimal number of at least 1. For example, "3" gives index 2, while
// "0", "3x", "", " 3", "+3" and a number too big for long long are all usage errors.
std::size_t RecordIndex(const std::string& text) {
  long long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 1) {
    throw UsageError("'" + text + "' is no record number");
  }
  return static_cast<std::size_t>(n - 1);
}

int RunMerge(const std::vector<std::string>& raw) {
  // --prefer takes a record number as its value, and --cut is a flag.
  const Args args(raw, {"prefer"}, {"cut"});
  // A merge needs the book and at least two records.
  if (args.Positionals().size() < 3)
    throw UsageError("merge takes a BOOK and two or more record numbers");
  std::vector<std::size_t> records;
  for (std::size_t i = 1; i < args.Positionals().size(); ++i) {
    const std::size_t index = RecordIndex(args.Positionals()[i]);
    // Naming a record twice is refused, so the same record cannot be merged with itself or deleted
    // while it is also the target.
    if (std::find(records.begin(), records.end(), index) != records.end()) {
      throw UsageError("record " + args.Positionals()[i] + " is named twice");
    }
    records.push_back(index);
  }
  // The preferred record's values and list items come first; the merged record stands at N.
  std::vector<std::size_t> order = records;
  if (args.Has("prefer")) {
    const std::size_t preferred = RecordIndex(args.Value("prefer"));
    const auto at = std::find(order.begin(), order.end(), preferred);
    if (at == order.end()) throw UsageError("--prefer names none of the merged records");
    std::rotate(order.begin(), at, at + 1);
  }
  // The merged person from the named ones (`source(i)` gives record i of a book of `committed`
  // records, with its extras in a book that keeps them); false when the merge is refused, its
  // reasons told.
  const auto merge = [&](std::size_t committed, const auto& source, bool keeps_extras,
                         TMergedPerson& result) {
    // Only the largest index needs checking against the book's size. In a book of 10 records,
    // naming 11 gives index 10, which is refused as "no record 11 (it holds 10)".
    if (const std::size_t last = *std::max_element(records.begin(), records.end());
        last >= committed) {
      std::cerr << "cimtekercs-cli merge: the book has no record " << last + 1 << " (it holds "
                << committed << ")\n";
      return false;
    }
    std::vector<TMergeSource> sources;
    // The sources follow the preference order, so the preferred record's values and list items
    // come first in MergePeople.
    for (const std::size_t i : order) sources.push_back(source(i));
    TMergedPerson merged = MergePeople(sources, PreferredFieldChoices(sources),
                                       PreferredExtrasChoices(sources), keeps_extras);
    // Every item beyond the slots is named, whether the merge then goes ahead with --cut
    // ("kimaradt") or is refused ("nem fér el").
    for (const auto& item : merged.left_out) {
      std::cerr << (args.Flag("cut") ? "kimaradt: " : "nem fér el: ") << ListLabel(item.list)
                << " \"" << ansitext::ToUtf8(item.value) << "\"\n";
    }
    // What the merged card does not take of the others' single values is named, never dropped
    // unsaid.
    for (const auto& value : merged.set_aside) {
      // value.source indexes the sources, which are in preference order, so order maps it back to
      // the book's record number, printed from 1.
      std::cerr << "nem került át (" << order[value.source] + 1
                << ". adatlap): " << DescribeSetAside(value) << '\n';
    }
    // The items were already named above, so a refused merge still tells the user what did not
    // fit.
    if (!merged.left_out.empty() && !args.Flag("cut")) {
      std::cerr << "cimtekercs-cli merge: the merged lists hold more than their slots (--cut drops "
                   "the rest); nothing was written\n";
      return false;
    }
    result = std::move(merged);
    return true;
  };
  if (KeepsExtras(args.Positionals()[0])) {
    // A vCard book is loaded with its extras, merged and written whole.
    return ChangeBook(args.Positionals()[0], [&](TAdatlapLista& book) {
      TMergedPerson merged;
      const auto source = [&](std::size_t i) {
        // Each source is the record with its extras from the loaded book.
        return TMergeSource{book.Record(i), book.SharedExtras(i)};
      };
      if (!merge(book.ListSize(), source, true, merged)) return false;
      // One merge entry: the merged texts and extras go to records.front(), and the other named
      // records are removed. All numbers refer to the book as it was loaded.
      ApplyMerge(book, {{records.front(),
                         merged.texts,
                         {records.begin() + 1, records.end()},
                         merged.extras,
                         true}});
      return true;
    });
  }
  // A .cir book streams into its replacement: the merged record in place of the first, the
  // others left out.
  return RewriteBookFile(args.Positionals()[0], [&](const RecordFile& file, std::size_t committed,
                                                    TRecordChanges& changes) {
    // Each record is read straight from the locked file at its fixed offset. A short read means
    // the book ends before it, and the TIOError becomes status 1. A .cir record has no extras, so
    // the source carries the record alone.
    const auto source = [&](std::size_t i) {
      TMergeSource stored;
      if (file.ReadAt(i * std::uint64_t{kRecordSize}, &stored.record, kRecordSize) != kRecordSize) {
        throw TIOError(kReadBeyondEnd);
      }
      return stored;
    };
    TMergedPerson merged;
    // Extras are not kept, because a .cir record cannot hold them.
    if (!merge(committed, source, false, merged)) return false;
    // The changes use the book's original numbering. The merged texts replace the first named
    // record, and the others are deleted during the rewrite.
    changes.replaced[records.front()] = merged.texts;
    changes.deleted.insert(records.begin() + 1, records.end());
    return true;
  });
}

}  // namespace

// Failures outside the command's own checks, such as standard output that cannot be written, exit
// with status 2, as the help documents.
const Command& DuplicatesCommand() {
  static const Command command{
      "duplicates", "list the groups of records that are likely one person",
      "usage: cimtekercs-cli duplicates BOOK [--json] [--shared]\n"
      "\n"
      "Records are likely one person when they have the same name (surname and given\n"
      "name in either order, accents, case and name prefixes not counting), a telephone\n"
      "number with the same digits (at least 6; blanks, - / . ( ) do not count, and +36,\n"
      "0036 and 06 in front are the same) or the same e-mail address (case not\n"
      "counting). A number or address links its records only when their names agree:\n"
      "an empty name agrees with any, and each word of the shorter name matches a word\n"
      "of the other, the same, its start (an initial, a short form) or, from four\n"
      "letters, one letter off. A number or address of people whose names contradict\n"
      "(a family's landline) links none of them; one of more than 3 such names (a\n"
      "switchboard, an info@ address) is shared: standard error says how many there\n"
      "are, and --shared prints them instead of the groups, each as a line of its\n"
      "records with its one match. Records linked through others are one group. Prints one group "
      "per\n"
      "line: its record numbers separated by blanks, then for each match a TAB, the\n"
      "rule (name, tel or email), a TAB and the value as the match's first record holds\n"
      "it (UTF-8). Pairs that the cards of a vCard book mark as not the same person\n"
      "(X-CIMTEKERCS-NEM-UGYANAZ naming the other card's UID, as the program's\n"
      "\"Nem ugyanaz\" writes it) are no match. With --json each line is an object:\n"
      "  {\"records\":[1,5],\"matches\":[{\"rule\":\"tel\",\"value\":...,\"records\":[1,5]}]}\n"
      "Exit status: 0 when groups were printed, 1 when there are none, 2 on bad usage, a\n"
      "book that cannot be read whole or standard output that cannot be written.\n",
      RunDuplicates, kExitUsage};
  return command;
}

// Failures outside the merge's own checks keep the default status 1.
const Command& MergeCommand() {
  static const Command command{
      "merge", "merge records of one person into one",
      "usage: cimtekercs-cli merge BOOK N M... [--prefer P] [--cut]\n"
      "\n"
      "Merges records N, M, ... into one that takes N's place; the others are deleted\n"
      "(numbers of the book as it was) and BOOK is saved whole. Each field keeps the\n"
      "text of the preferred record (N, or P with --prefer), or when that is empty of\n"
      "the first of the others that has one; the telephone, e-mail and web lists are\n"
      "joined, the preferred record's items first, each item once (numbers by their\n"
      "digits, addresses without case). Items beyond the slots (10, 5, 10) are named on\n"
      "standard error and the merge is refused unless --cut drops them. In a vCard\n"
      "book the merged card keeps the preferred card's UID and extras, joins the\n"
      "notes of all of them (each text once, the preferred card's first, a line\n"
      "between), their groups and the items beyond the slots, and keeps the whole\n"
      "texts of the fields it takes and every other property of the others that it\n"
      "does not have yet. Of what a person has one of (birthday, organisation,\n"
      "title, nickname, photo) it takes the preferred card's, or the first of the\n"
      "others' that has one when it has none, and names on standard error each\n"
      "differing value of the others that it does not take:\n"
      "  nem került át (5. adatlap): Születésnap: 1985-04-12\n"
      "as the program's merge dialog names them. While the\n"
      "program or another command has BOOK open for writing, merge waits for it up to\n"
      "10 seconds, then gives up with \"File in use by another program.\". Exit status\n"
      "0, 1 on an error of the book, a number beyond its end or items that do not fit\n"
      "(nothing is written then), 2 on bad usage.\n",
      RunMerge};
  return command;
}

}  // namespace cimtekercs::cli
