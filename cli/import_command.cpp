// cimtekercs-cli import: vCard and CSV files into a book, with a report of what did not fit.
#include <iostream>
#include <optional>

#include "cli/args.h"
#include "cli/command.h"
#include "interchange/contactfile.h"
#include "interchange/contactio.h"
#include "interchange/importerror.h"
#include "interchange/vcardreader.h"
#include "cli/readbook.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {
namespace {

using interchange::ContactFormat;

// A book without a file is saved under BOOK; nothing else is asked.
class BookPathPrompts : public TBookPrompts {
 public:
  explicit BookPathPrompts(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> AskSaveFileName() override { return path_; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override { return TAnswer::Yes; }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::Yes; }
  void ShowError(const std::string& text, const std::string&) override { error_ = text; }
  const std::string& Error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

std::optional<ContactFormat> FormatOption(const Args& args) {
  const std::string format = args.Value("format");
  if (format.empty()) return std::nullopt;
  if (format == "vcard") return ContactFormat::VCard;
  if (format == "csv") return ContactFormat::Csv;
  throw UsageError("--format takes vcard or csv");
}

// The records of every file that can be read; its report goes to standard error. With `extras`
// (a vCard book), vCard files' cards keep every property, and `extras` gets each record's.
std::vector<TAdatlap> ReadFiles(const std::vector<std::string>& files,
                                std::optional<ContactFormat> format,
                                std::vector<ExtrasPtr>* extras) {
  std::vector<TAdatlap> records;
  for (const auto& file : files) {
    try {
      const std::string bytes = interchange::ReadWholeFile(file);
      const bool whole_cards = extras != nullptr && format != ContactFormat::Csv &&
                               interchange::LooksLikeVCard(bytes);
      const auto result = whole_cards ? interchange::ReadVCardBook(bytes)
                                      : interchange::ReadContactFile(bytes, format);
      if (extras != nullptr) {
        extras->resize(records.size());
        extras->insert(extras->end(), result.extras.begin(), result.extras.end());
      }
      std::cerr << file << ": " << result.Summary() << '\n';
      for (const auto& line : result.Details()) std::cerr << "  " << line << '\n';
      records.insert(records.end(), result.records.begin(), result.records.end());
    } catch (const TIOError& error) {
      std::cerr << file << ": " << error.what() << ".\n";
    } catch (const interchange::ImportError& error) {
      std::cerr << file << ": " << error.what() << ".\n";
    }
  }
  return records;
}

// Opens BOOK, or starts a new one where there is none. False when BOOK exists but cannot be read
// whole: it is never written then. An existing book stays locked from reading to the end of the
// save, as with every writer; one another writer holds is refused after the usual wait.
bool OpenOrStart(TAdatlapLista& book, const std::string& path) {
  try {
    book.OpenBookToWrite(path, kCliLockWait);
    return true;
  } catch (const TIOError& error) {
    if (error.Code() == kFileNotFound && book.ListSize() == 0) {
      book.ClearBook();
      return true;
    }
    std::cerr << path << ": " << error.what() << ".\n";
    return false;
  }
}

int RunImport(const std::vector<std::string>& raw) {
  const Args args(raw, {"format"}, {"dry-run"});
  if (args.Positionals().size() < 2) throw UsageError("import takes a BOOK and at least one FILE");
  const std::string& path = args.Positionals()[0];
  const std::vector<std::string> files(args.Positionals().begin() + 1, args.Positionals().end());
  const auto format = FormatOption(args);

  std::vector<ExtrasPtr> extras;
  const std::vector<TAdatlap> records =
      ReadFiles(files, format, KeepsExtras(path) ? &extras : nullptr);
  if (records.empty()) {
    std::cerr << "Nincs beolvasható névjegy; " << path << " nem változott.\n";
    return kExitFailure;
  }
  if (args.Flag("dry-run")) {
    std::cerr << "--dry-run: " << path << " nem változott.\n";
    return kExitOk;
  }
  TAdatlapLista book;
  BookPathPrompts prompts(path);
  try {
    if (!OpenOrStart(book, path)) return kExitFailure;
    book.AppendCommittedRecords(records, extras);
    if (!book.SaveBook(prompts)) {
      std::cerr << booktexts::kCreateFailed << '\n';
      return kExitFailure;
    }
  } catch (const TIOError& error) {
    std::cerr << path << ": " << error.what() << ".\n";
    return kExitFailure;
  }
  std::cerr << path << ": " << records.size() << " adatlap felvéve, " << book.Count()
            << " adatlap a címtekercsben.\n";
  return kExitOk;
}

}  // namespace

const Command& ImportCommand() {
  static const Command command{
      "import", "add the contacts of vCard or CSV files to a book (creating the book)",
      "usage: cimtekercs-cli import BOOK FILE... [--format vcard|csv] [--dry-run]\n"
      "\n"
      "Reads every FILE (vCard 2.1, 3.0 or 4.0; CSV with the program's own headings or\n"
      "as Google Contacts or Outlook export them) and adds its contacts to BOOK as\n"
      "committed records, saving the whole book once; a BOOK that does not exist is\n"
      "created. Without --format each FILE is told by its content. The report goes to\n"
      "standard error: per FILE the records read and every field cut, character\n"
      "replaced or item left out, per contact. --dry-run reads and reports only.\n"
      "While the program or another command has BOOK open for writing, import waits\n"
      "for it up to 10 seconds, then gives up with \"File in use by another program.\".\n"
      "Exit status: 0 when records were imported, 1 when nothing could be read (BOOK\n"
      "is then unchanged) or BOOK cannot be read or written, 2 on bad usage.\n",
      RunImport};
  return command;
}

}  // namespace cimtekercs::cli
