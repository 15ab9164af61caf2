// cimtekercs-cli edit and delete: correct or remove records of a book and save it whole.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <set>
#include <stdexcept>

#include "cli/args.h"
#include "cli/changebook.h"
#include "cli/command.h"
#include "cli/extrasoptions.h"
#include "cli/readbook.h"
#include "cli/unkeptvalues.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordedit.h"

namespace cimtekercs::cli {
namespace {

// These are the eight single-text fields and the three slot lists. edit accepts both kinds
// together with the extras options.
const std::set<std::string> kTextOptions = {"vnev",  "knev", "enev", "orszag",
                                            "varos", "irsz", "utca", "hazsz"};
const std::set<std::string> kListOptions = {"tel", "email", "web"};

// A record number as given; 0 when it is no number at all.
long long RecordNumber(const std::string& text) {
  long long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Only a whole decimal number of at least 1 passes. "0", "-3", "2x" and "" are refused with a
  // usage error.
  if (error != std::errc() || end != text.data() + text.size() || n < 1) {
    throw UsageError("'" + text + "' is no record number");
  }
  return n;
}

// The text as stored, refused when its field cannot hold it unless cutting was asked for.
std::string Encoded(const std::string& option, const std::string& utf8, std::size_t capacity,
                    bool cut) {
  // The length is compared in stored bytes after conversion, so a capacity of 4 refuses a 5-byte
  // result unless cut is set. With cut, the converted bytes are handed on as they are.
  std::string bytes = ansitext::FromUtf8(utf8);
  if (bytes.size() > capacity && !cut) {
    throw UsageError("--" + option + " holds at most " + std::to_string(capacity) +
                     " characters (--cut cuts it)");
  }
  return bytes;
}

template <std::size_t N>
void StoreOption(const Args& args, const char* option, ShortString<N>& field, bool cut) {
  // Only options that were given are stored. A repeated text option stores its last value.
  if (args.Has(option)) field.Store(Encoded(option, args.Value(option), N, cut));
}

template <std::size_t N, std::size_t Slots>
void StoreListOption(const Args& args, const char* option, std::array<ShortString<N>, Slots>& list,
                     bool cut) {
  // Too many values are refused unless cut is set. Each value is also checked against the slot
  // size. The list is cleared before storing, so a shorter new list leaves no old entries behind.
  if (!args.Has(option)) return;
  const std::vector<std::string> values = args.Values(option);
  if (values.size() > Slots && !cut) {
    throw UsageError("--" + std::string(option) + " fills at most " + std::to_string(Slots) +
                     " slots (--cut drops the rest)");
  }
  std::vector<std::string> entries;
  for (const std::string& value : values) entries.push_back(Encoded(option, value, N, cut));
  list = {};
  StoreSlotList(list, entries);
}

// Only the upper bound is checked, because RecordNumber already guarantees n >= 1. On failure the
// message goes to standard error and false is returned, which the change callbacks pass on to
// write nothing.
bool InRange(std::size_t records, long long n, const char* command) {
  if (n <= static_cast<long long>(records)) return true;
  std::cerr << "cimtekercs-cli " << command << ": the book has no record " << n << " (it holds "
            << records << ")\n";
  return false;
}

int RunEdit(const std::vector<std::string>& raw) {
  std::set<std::string> valued = kTextOptions;
  valued.insert(kListOptions.begin(), kListOptions.end());
  valued.insert(ExtrasOptions().begin(), ExtrasOptions().end());
  const Args args(raw, valued, {"cut"});
  if (args.Positionals().size() != 2) throw UsageError("edit takes a BOOK and a record number N");
  const long long n = RecordNumber(args.Positionals()[1]);
  CheckExtrasOptions(args);
  // A vCard book keeps long texts whole beside their cut, and what a record has no field for.
  const bool vcard = KeepsExtras(args.Positionals()[0]);
  // Cutting is forced on for a vCard book, so over-long texts and unkept values never refuse an
  // edit there.
  const bool cut = args.Flag("cut") || vcard;
  if (const auto unkept = FirstUnkeptValue(args); unkept && !cut) {
    std::cerr << "cimtekercs-cli edit: " << *unkept
              << "; nothing was changed (--cut stores what the record can keep)\n";
    return kExitFailure;
  }
  // Extras options are refused only for a .cir book given without --cut.
  if (const auto option = FirstExtrasOption(args); option && !vcard && !args.Flag("cut")) {
    std::cerr << CirRefusal("edit", "--" + *option) << "nothing was written\n";
    return kExitFailure;
  }

  // The given fields, checked before the book is touched.
  TAdatlap given = TAdatlap::Zeroed();
  // Each of these throws a usage error before the book is opened when a value or list cannot fit
  // and cut is off.
  StoreOption(args, "vnev", given.vnev, cut);
  StoreOption(args, "knev", given.knev, cut);
  StoreOption(args, "enev", given.enev, cut);
  StoreOption(args, "orszag", given.orszag, cut);
  StoreOption(args, "varos", given.varos, cut);
  StoreOption(args, "irsz", given.irsz, cut);
  StoreOption(args, "utca", given.utca, cut);
  StoreOption(args, "hazsz", given.hazsz, cut);
  StoreListOption(args, "tel", given.tel, cut);
  StoreListOption(args, "email", given.email, cut);
  StoreListOption(args, "web", given.web, cut);

  // Every field as stored, then the given ones over it: a correction as the window makes it.
  const auto corrected = [&](const TAdatlap& stored) {
    // The edit starts from CorrectedRecord applied to the stored record alone. After the given
    // fields are taken, it passes through CorrectedRecord again with the stored record as its
    // first two arguments.
    TAdatlap edited = CorrectedRecord(stored, stored, stored);
    const auto take = [&](const char* option, auto member) {
      // The pointer-to-member lets one lambda copy any field, whole arrays included. A field is
      // overwritten only when its option was given, so --vnev "" clears vnev.
      if (args.Has(option)) edited.*member = given.*member;
    };
    take("vnev", &TAdatlap::vnev);
    take("knev", &TAdatlap::knev);
    take("enev", &TAdatlap::enev);
    take("orszag", &TAdatlap::orszag);
    take("varos", &TAdatlap::varos);
    take("irsz", &TAdatlap::irsz);
    take("utca", &TAdatlap::utca);
    take("hazsz", &TAdatlap::hazsz);
    take("tel", &TAdatlap::tel);
    take("email", &TAdatlap::email);
    take("web", &TAdatlap::web);
    return CorrectedRecord(stored, stored, edited);
  };
  // Record 1 becomes index 0. RecordNumber guarantees n >= 1, so this cannot go below zero.
  const std::size_t index = static_cast<std::size_t>(n - 1);

  if (vcard) {
    // A vCard book is loaded with its extras, changed and written whole.
    return ChangeBook(args.Positionals()[0], [&](TAdatlapLista& book) {
      if (!InRange(book.ListSize(), n, "edit")) return false;
      // The extras as they stand before the texts change, with the given whole texts, as the
      // window stores a change: made after it, they would see the fields unchanged and keep
      // the properties that the new texts' cut was written into.
      const TAdatlap edited = corrected(book.Record(index));
      auto extras =
          std::make_shared<const TExtras>(WithExtrasOptions(args, book.Extras(index), edited));
      book.ReplaceTexts(index, edited);
      book.ReplaceExtras(index, std::move(extras));
      return true;
    });
  }
  // For a .cir book only record n is read, at index * kRecordSize; for n = 3 that is 2 *
  // kRecordSize. A short read throws as a read beyond the end.
  return RewriteBookFile(args.Positionals()[0], [&](const RecordFile& file, std::size_t records,
                                                    TRecordChanges& changes) {
    if (!InRange(records, n, "edit")) return false;
    TAdatlap stored;
    if (file.ReadAt(index * std::uint64_t{kRecordSize}, &stored, kRecordSize) != kRecordSize) {
      throw TIOError(kReadBeyondEnd);
    }
    // The replacement is keyed by the zero-based index.
    changes.replaced[index] = corrected(stored);
    return true;
  });
}

int RunDelete(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  // At least one number is required. The set removes duplicates, so "delete BOOK 2 2" deletes one
  // record.
  if (args.Positionals().size() < 2) throw UsageError("delete takes a BOOK and record numbers");
  std::set<long long> numbers;
  for (std::size_t i = 1; i < args.Positionals().size(); ++i) {
    numbers.insert(RecordNumber(args.Positionals()[i]));
  }
  if (KeepsExtras(args.Positionals()[0])) {
    return ChangeBook(args.Positionals()[0], [&](TAdatlapLista& book) {
      // The set is sorted, so checking its largest number checks every number.
      if (!InRange(book.ListSize(), *numbers.rbegin(), "delete")) return false;
      // From the last one down, so every number still means the record it meant before.
      for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
        book.DeleteRecord(static_cast<std::size_t>(*n - 1));
      }
      return true;
    });
  }
  return RewriteBookFile(args.Positionals()[0], [&](const RecordFile&, std::size_t records,
                                                    TRecordChanges& changes) {
    if (!InRange(records, *numbers.rbegin(), "delete")) return false;
    // Every number means the record it meant in the book as it was.
    for (const long long n : numbers) changes.deleted.insert(static_cast<std::size_t>(n - 1));
    return true;
  });
}

}  // namespace

// Each command object is built on the first call and shared by every later call.
const Command& EditCommand() {
  static const Command command{
      "edit", "correct fields of one record of a book",
      "usage: cimtekercs-cli edit BOOK N [--vnev X] [--knev X] [--enev X] [--orszag X]\n"
      "                                  [--varos X] [--irsz X] [--utca X] [--hazsz X]\n"
      "                                  [--tel T]... [--email E]... [--web W]...\n"
      "                                  [--note X] [--birthday YYYY-MM-DD|--MM-DD]\n"
      "                                  [--org X] [--title X] [--nickname X]\n"
      "                                  [--group G]... [--cut]\n"
      "\n"
      "Changes the given fields of record N (1 is the first) and saves BOOK whole; the\n"
      "other fields stay. A repeated --tel, --email or --web replaces that whole list\n"
      "(10, 5 and 10 slots). Texts are UTF-8; a text longer than its field is refused\n"
      "unless --cut cuts it; so, with exit status 1, are a character the record's\n"
      "character set lacks, broken UTF-8 and more entries than a list has slots.\n"
      "In a vCard book (a .vcf file) long texts are kept whole, every property of the\n"
      "card stays, and --note, --birthday, --org, --title, --nickname and --group\n"
      "(repeated; replaces the groups) set what the record has no field for (an empty\n"
      "value removes it; of two notes the first); --birthday also takes a date typed\n"
      "the Hungarian way (1985.03.14., 1985. március 14., 03.14.). A .cir book\n"
      "refuses them with exit status 1 unless --cut leaves them out. While the\n"
      "program or another command has BOOK open for writing, edit waits for it up to\n"
      "10 seconds, then gives up with \"File in use by another program.\". Exit status\n"
      "0, 1 on an error of the book or an N beyond its end (nothing is written then),\n"
      "2 on bad usage.\n",
      RunEdit};
  return command;
}

const Command& DeleteCommand() {
  static const Command command{
      "delete", "delete records of a book by number",
      "usage: cimtekercs-cli delete BOOK N...\n"
      "\n"
      "Deletes records N... (1 is the first; every number counts in the book as it was\n"
      "before the command) and saves BOOK whole. While the program or another command\n"
      "has BOOK open for writing, delete waits for it up to 10 seconds, then gives up\n"
      "with \"File in use by another program.\". Exit status 0, 1 on an error of the\n"
      "book or a number beyond its end (nothing is written then), 2 on bad usage.\n",
      RunDelete};
  return command;
}

}  // namespace cimtekercs::cli
