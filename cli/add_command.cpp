// cimtekercs-cli add: appends one committed record, as the window's commit does with autosave on.
#include <cerrno>
#include <iostream>
#include <optional>
#include <set>
#include <utility>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/extrasoptions.h"
#include "cli/readbook.h"
#include "cli/unkeptvalues.h"
#include "interchange/vcardappend.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "phonebook/bookrewrite.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"

namespace cimtekercs::cli {
namespace {

// With autosave on and the book bound, a commit asks nothing.
class NoPrompts : public TBookPrompts {
 public:
  // Any question that still comes is answered No, the save dialog counts as cancelled and errors
  // are dropped, so nothing here ever waits for a user.
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override { return TAnswer::No; }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::No; }
  void ShowError(const std::string&, const std::string&) override {}
};

// Converts each UTF-8 text to the record's byte encoding, keeping their order. An empty list gives
// an empty list.
std::vector<std::string> Encoded(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& text : texts) out.push_back(ansitext::FromUtf8(text));
  return out;
}

TAdatlap EnteredRecord(const Args& args) {
  // Starting from a zeroed record leaves every field that was not given empty, since a missing
  // option reads as the empty fallback. A text option given twice keeps only its last value, while
  // the lists keep every value in the order given.
  TAdatlap r = TAdatlap::Zeroed();
  const auto text = [&](const char* name) { return ansitext::FromUtf8(args.Value(name)); };
  r.vnev.Store(text("vnev"));
  r.knev.Store(text("knev"));
  r.enev.Store(text("enev"));
  r.orszag.Store(text("orszag"));
  r.varos.Store(text("varos"));
  r.irsz.Store(text("irsz"));
  r.utca.Store(text("utca"));
  r.hazsz.Store(text("hazsz"));
  StoreSlotList(r.tel, Encoded(args.Values("tel")));
  StoreSlotList(r.email, Encoded(args.Values("email")));
  StoreSlotList(r.web, Encoded(args.Values("web")));
  return r;
}

// Takes the capacity from the field's type, so the table below follows the record's layout without
// repeating any numbers.
template <std::size_t N>
constexpr std::size_t CapacityOf(const ShortString<N>&) {
  return N;
}

// The first value (as given, UTF-8) that its field cannot hold whole, with the field's option and
// capacity; none when every value fits. Capacities count stored bytes, one per character.
struct TooLong {
  std::string option;
  std::size_t capacity = 0;
  std::string value;
};
// Looks at the eight text fields first, then tel, email and web, checking every given value of
// each in table order, and reports the first one found. The length is measured after conversion:
// with a capacity of 4, a value that converts to 5 bytes is reported and one of 4 bytes passes.
std::optional<TooLong> FirstTooLong(const Args& args) {
  // This zeroed record exists only so CapacityOf can read each field's type.
  const TAdatlap r = TAdatlap::Zeroed();
  const std::pair<const char*, std::size_t> fields[] = {
      {"vnev", CapacityOf(r.vnev)},   {"knev", CapacityOf(r.knev)},
      {"enev", CapacityOf(r.enev)},   {"orszag", CapacityOf(r.orszag)},
      {"varos", CapacityOf(r.varos)}, {"irsz", CapacityOf(r.irsz)},
      {"utca", CapacityOf(r.utca)},   {"hazsz", CapacityOf(r.hazsz)},
      {"tel", CapacityOf(r.tel[0])},  {"email", CapacityOf(r.email[0])},
      {"web", CapacityOf(r.web[0])}};
  for (const auto& [option, capacity] : fields) {
    for (const std::string& value : args.Values(option)) {
      if (ansitext::FromUtf8(value).size() > capacity) return TooLong{option, capacity, value};
    }
  }
  return std::nullopt;
}

// Probes by opening the file. A not-found error means the book is absent; any other I/O error is
// rethrown to the caller's handler.
bool Exists(const std::string& path) {
  try {
    RecordFile::OpenExisting(path);
    return true;
  } catch (const TIOError& error) {
    if (error.Code() == kFileNotFound) return false;
    throw;
  }
}

// Three refusals run before any file is touched: unkept values, then over-long texts, then extras
// options. Each one exits with failure unless the book is a vCard book or --cut was given. After
// that, an existing book is appended to under its lock, and a missing one is created from a new
// list.
int RunAdd(const std::vector<std::string>& raw) {
  std::set<std::string> valued = {"vnev", "knev",  "enev", "orszag", "varos", "irsz",
                                  "utca", "hazsz", "tel",  "email",  "web"};
  // The extras options are parsed as valued options here. Later they are either used or refused.
  valued.insert(ExtrasOptions().begin(), ExtrasOptions().end());
  const Args args(raw, valued, {"cut"});
  if (args.Positionals().size() != 1) throw UsageError("add takes exactly one BOOK");
  const std::string& path = args.Positionals()[0];
  CheckExtrasOptions(args);
  // A vCard book keeps what a record cannot hold: long values whole, notes, birthdays, ...
  const bool vcard = KeepsExtras(path);
  if (const auto unkept = FirstUnkeptValue(args); unkept && !vcard && !args.Flag("cut")) {
    std::cerr << "cimtekercs-cli add: " << *unkept
              << "; nothing was added (--cut stores what the record can keep)\n";
    return kExitFailure;
  }
  if (const auto too_long = FirstTooLong(args); too_long && !vcard && !args.Flag("cut")) {
    std::cerr << "cimtekercs-cli add: --" << too_long->option << " \"" << too_long->value
              << "\" is longer than its field (at most " << too_long->capacity
              << " characters); nothing was added (--cut stores it cut; a vCard book, a BOOK"
                 " named .vcf, keeps it whole)\n";
    return kExitFailure;
  }
  if (const auto option = FirstExtrasOption(args); option && !vcard && !args.Flag("cut")) {
    std::cerr << CirRefusal("add", "--" + *option) << "nothing was added\n";
    return kExitFailure;
  }
  const TAdatlap entered = EnteredRecord(args);
  // Extras are built only for a vCard book. For a .cir book passed with --cut they stay null, so
  // the extras options are dropped.
  const auto extras =
      vcard ? std::make_shared<const TExtras>(WithExtrasOptions(args, nullptr, entered)) : nullptr;

  NoPrompts prompts;
  // A book made by another writer between the look and the making is appended to instead.
  for (int attempt = 0;; ++attempt) {
    TAdatlapLista book;
    try {
      if (Exists(path)) {
        // Only the writer holding the book's lock appends, after its last whole record or card;
        // a book whose end is damaged is never written to. Neither kind's records are read.
        RecordFile file = OpenLockedBook(path, kCliLockWait);
        // A .cir book gets the record's bytes appended. A vCard book gets a card appended, and
        // every line the append returns is printed on standard error.
        if (!vcard) {
          AppendToBook(file, entered);
          return kExitOk;
        }
        for (const auto& line : interchange::AppendCardToBook(file, entered, extras)) {
          std::cerr << line << '\n';
        }
        return kExitOk;
      } else {
        try {
          // A path that cannot be created gets a fixed message rather than the error's own text.
          CheckCanCreate(path);
        } catch (const TIOError&) {
          std::cerr << "Nem sikerült a file létrehozása !\n";
          return kExitFailure;
        }
        // A new book appears only with its first whole record in it.
        book.BeginRecord();
        book.ReplaceExtras(book.ListSize() - 1, extras);
        book.CommitRecord(entered, prompts);
        book.CreateBook(path);
      }
    } catch (const TIOError& error) {
      // Any other error, or EEXIST after 100 retries, prints the error's text and fails.
      if (error.Code() == EEXIST && attempt < 100) continue;
      std::cerr << error.what() << ".\n";
      return kExitFailure;
    }
    return kExitOk;
  }
}

}  // namespace

// The command is built on the first call and the same object is returned on every later call.
const Command& AddCommand() {
  static const Command command{
      "add", "append one record to a book (creating the book when it does not exist)",
      "usage: cimtekercs-cli add BOOK [--vnev X] [--knev X] [--enev X] [--orszag X] [--varos X]\n"
      "                               [--irsz X] [--utca X] [--hazsz X]\n"
      "                               [--tel T]... [--email E]... [--web W]...\n"
      "                               [--note X] [--birthday YYYY-MM-DD|--MM-DD] [--org X]\n"
      "                               [--title X] [--nickname X] [--group G]... [--cut]\n"
      "\n"
      "Appends one record to BOOK as a committed record is saved with autosave on; a\n"
      "BOOK that does not exist is created. Texts are UTF-8 (ő and ű, or ô and û); a\n"
      "text longer than its field (vnev, knev 40; enev 10; orszag 15; varos 20; irsz 4;\n"
      "utca 32; hazsz 3; tel 15; email 20; web 40 characters) is refused with exit\n"
      "status 1 and nothing is added, unless --cut is given: then it is cut to fit.\n"
      "--tel, --email and --web repeat (10, 5 and 10 slots). So is a character the\n"
      "record's character set lacks, broken UTF-8, and a list given more times than\n"
      "it has slots: --cut stores the nearest letter or \"?\" and drops the rest.\n"
      "A vCard book (a .vcf file, or a new BOOK named .vcf) keeps long texts whole and\n"
      "takes --note, --birthday (with or without the year; also typed the Hungarian\n"
      "way: 1985.03.14., 1985. március 14., 03.14.), --org, --title, --nickname\n"
      "and --group (repeated: one group each); a .cir book refuses these with exit\n"
      "status 1, unless --cut is given: then they are left out.\n"
      "The book's records are not read: the record goes after the last whole one. In\n"
      "a vCard book the card goes after the last line END:VCARD, over a card a stopped\n"
      "writer left torn at the end (named on standard error); a vCard book that ends\n"
      "in anything else is left untouched and the exit status is 1.\n"
      "\n"
      "Only one writer changes a book at a time: while the program or another command\n"
      "has BOOK open for writing, add waits for it up to 10 seconds, then gives up with\n"
      "\"File in use by another program.\" and exit status 1. A new BOOK appears only\n"
      "with its record in it. Exit status: 0 when the record was added, 1 on an error\n"
      "of the book, of its file or of memory (its text on standard error: \"Disk\n"
      "full.\", ...), 2 on bad usage.\n",
      RunAdd};
  return command;
}

}  // namespace cimtekercs::cli
