// cimtekercs-cli convert: a book into the other kind (.cir and vCard), by the full save's path.
#include <iostream>
#include <optional>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/readbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "phonebook/leftoutextras.h"
#include "phonebook/newfile.h"

namespace cimtekercs::cli {
namespace {

// The save dialog names OUT; a file there is replaced; a book another writer holds is refused.
class ConvertPrompts : public TBookPrompts {
 public:
  explicit ConvertPrompts(std::string out) : out_(std::move(out)) {}
  // The save-as path never asks anyone: it always gets OUT, so SaveBookAs writes the book there.
  std::optional<std::string> AskSaveFileName() override { return out_; }
  // Every yes/no/cancel question the save asks is answered No, and every yes/no question below is
  // answered Yes.
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override { return TAnswer::No; }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::Yes; }
  // Only the last text shown is kept: a later error overwrites an earlier one. RunConvert prints
  // it when SaveBookAs fails.
  void ShowError(const std::string& text, const std::string&) override { error_ = text; }
  const std::string& Error() const { return error_; }

 private:
  std::string out_;
  std::string error_;
};

// Surname, then given name, with a blank only when both are non-empty. For example, "Kiss" and
// "Anna" give "Kiss Anna", while an empty surname and "Anna" give "Anna".
std::string NameOf(const TAdatlap& record) {
  std::string name = ansitext::ToUtf8(record.vnev.View());
  const std::string knev = ansitext::ToUtf8(record.knev.View());
  if (!knev.empty()) name += (name.empty() ? "" : " ") + knev;
  return name;
}

// What a .cir book would not keep of each record, one line each; the number of items.
std::size_t ListLosses(const TAdatlapLista& book, std::ostream& out) {
  // Indexed by field number, so the order must follow the field numbering below kFieldTel.
  static const char* const kFields[] = {"vnev", "knev", "tartalek", "enev", "orszag",
                                        "varos", "irsz", "utca",     "hazsz"};
  std::size_t items = 0;
  ForEachLeftOutItem(book, [&](const TLeftOutItem& item) {
    // Record numbers are zero-based in the book and printed from 1, as the user counts them.
    out << "  " << item.record + 1 << ". névjegy (" << NameOf(book.Record(item.record)) << "): ";
    if (item.whole != nullptr) {
      const std::uint8_t f = item.whole->field;
      // Fields below kFieldTel take their name from the table. The telephone, e-mail and web slots
      // are numbered from 1 within their own list, so kFieldEmail + 2 prints as "email3".
      const std::string field = f < kFieldTel     ? kFields[f]
                                : f < kFieldEmail ? "tel" + std::to_string(f - kFieldTel + 1)
                                : f < kFieldWeb   ? "email" + std::to_string(f - kFieldEmail + 1)
                                                  : "web" + std::to_string(f - kFieldWeb + 1);
      out << field << " rövidítve: \"" << item.whole->utf8 << "\"\n";
    } else {
      const TExtraProperty& p = *item.property;
      // A left-out property's value is shown as at most its first 80 bytes, with "..." after it
      // when it was longer.
      out << p.name << " kimaradt: \"" << p.value.substr(0, 80)
          << (p.value.size() > 80 ? "..." : "") << "\"\n";
    }
    // Counts cut fields and left-out properties alike; the total decides the refusal below.
    ++items;
  });
  return items;
}

int RunConvert(const std::vector<std::string>& raw) {
  // The only option is the --lossy flag; IN and OUT are the positionals.
  const Args args(raw, {}, {"lossy"});
  if (args.Positionals().size() != 2) throw UsageError("convert takes IN and OUT");
  const std::string& in = args.Positionals()[0];
  const std::string& out = args.Positionals()[1];
  // The text comparison catches equal names. IsSameFile catches two different names that lead to
  // one file, so the save can never replace the book being read.
  if (in == out || IsSameFile(in, out)) {
    throw UsageError("OUT is IN itself: convert never writes over the book it reads");
  }
  TAdatlapLista book;
  try {
    OpenNamingWhatWasLeft(book, [&] { book.OpenBook(in); });
    // OUT's kind comes from the storage its name selects. A storage that does not keep extras is
    // the .cir kind, the only one where anything can be lost.
    const bool to_cir = !StorageForFile(out, true)->KeepsExtras();
    // A book without extras loses nothing, so the listing and the refusal are skipped.
    if (to_cir && book.AllExtras().Any()) {
      std::cerr << in << ": a .cir book does not keep these:\n";
      const std::size_t lost = ListLosses(book, std::cerr);
      // The refusal needs at least one listed item. Extras that yield no item do not block the
      // write.
      if (lost > 0 && !args.Flag("lossy")) {
        std::cerr << "cimtekercs-cli convert: " << lost
                  << " items would be lost; nothing was written (--lossy writes it all the same)\n";
        return kExitFailure;
      }
    }
    ConvertPrompts prompts(out);
    if (!book.SaveBookAs(prompts)) {
      // A failed save that showed no error still reports something: the generic creation failure
      // text.
      std::cerr << (prompts.Error().empty() ? booktexts::kCreateFailed : prompts.Error()) << '\n';
      return kExitFailure;
    }
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const Command& ConvertCommand() {
  static const Command command{
      "convert", "write a book as the other kind of book (.cir or vCard)",
      "usage: cimtekercs-cli convert IN OUT [--lossy]\n"
      "\n"
      "Writes the book IN as the book OUT, whose kind its name gives: a vCard book for\n"
      "a name ending in .vcf (or .vcard), a .cir book otherwise. A .cir book becomes a\n"
      "vCard book whole, every card with a UID. A vCard book holds what the 896-byte\n"
      "record cannot (long texts whole, notes, birthdays, groups, photos, every other\n"
      "property): into a .cir book, convert lists on standard error what would be lost\n"
      "and refuses with exit status 1, unless --lossy is given. OUT is written as a\n"
      "save writes a book: through a new file that replaces it only when complete; it\n"
      "is never IN itself (exit status 2), and a book another writer holds is refused.\n"
      "Exit status 0, 1 on an error of either book, 2 on bad usage.\n",
      RunConvert};
  return command;
}

}  // namespace cimtekercs::cli
