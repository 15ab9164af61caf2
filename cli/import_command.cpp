// cimtekercs-cli import: vCard and CSV files into a book, with a report of what did not fit.
#include <cstdint>
#include <iostream>
#include <new>
#include <optional>

#include "cli/args.h"
#include "cli/command.h"
#include "cli/readbook.h"
#include "duplicates/importpairs.h"
#include "interchange/contactfile.h"
#include "interchange/contactio.h"
#include "interchange/importerror.h"
#include "interchange/vcardreader.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "phonebook/newbookstream.h"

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

duplicates::TImportDuplicates DuplicatesOption(const Args& args) {
  const std::string choice = args.Value("duplicates", "add");
  if (choice == "add") return duplicates::TImportDuplicates::Add;
  if (choice == "skip") return duplicates::TImportDuplicates::Skip;
  if (choice == "merge") return duplicates::TImportDuplicates::Merge;
  throw UsageError("--duplicates takes add, skip or merge");
}

// A book that could not take a file's records: the import stops, and nothing is written.
struct BookRefused {
  TIOError error;
};

struct FilesRead {
  std::size_t read = 0;   // records made from the files
  std::size_t added = 0;  // of them, records added to the book
};

// Reads every file that can be read into `book` through `planner`, which passes over or notes the
// contacts that pair with the book's records (nothing goes into the book without a planner: a dry
// run), each file's report on standard error. A book that keeps extras (a vCard book) takes a vCard
// file's cards with every property.
// With `stream` the records to add go there as they are made, not into `book`.
FilesRead ReadFiles(const std::vector<std::string>& files, std::optional<ContactFormat> format,
                    TAdatlapLista& book, duplicates::TImportPlanner* planner, bool keeps_extras,
                    TNewBookStream* stream) {
  FilesRead counts;
  const auto add = [&](const std::vector<TAdatlap>& batch, const std::vector<ExtrasPtr>& extras) {
    if (planner == nullptr) return;
    try {
      if (stream != nullptr) {
        for (const std::size_t k : planner->Take(batch)) stream->Append(&batch[k], 1);
        counts.added = stream->Records();
        return;
      }
      std::vector<TAdatlap> to_add;
      std::vector<ExtrasPtr> extras_to_add;
      for (const std::size_t k : planner->Take(batch, extras)) {
        to_add.push_back(batch[k]);
        if (!extras.empty()) extras_to_add.push_back(planner->Added(extras[k]));
      }
      book.AppendCommittedRecords(to_add, extras_to_add);
      counts.added += to_add.size();
    } catch (const TIOError& error) {
      throw BookRefused{error};
    } catch (const std::bad_alloc&) {
      throw BookRefused{TIOError(kOutOfMemory)};
    }
  };
  // The records go into the book in batches as they are made: they are never held twice.
  const interchange::RecordBatchSink into_book = [&](std::vector<TAdatlap>& batch) {
    add(batch, {});
  };
  for (const auto& file : files) {
    try {
      // "-" is standard input, as in every other tool's file list.
      const interchange::ContactFileBytes bytes =
          file == "-"
              ? interchange::ContactFileBytes(interchange::ContactFileBytes::StandardInput{})
              : interchange::ContactFileBytes(file);
      // A vCard book takes a file's cards whole, a CSV file's rows as cards too.
      const bool whole_cards = keeps_extras;
      const auto result = whole_cards
                              ? interchange::ReadContactFileAsCards(bytes.View(), format)
                              : interchange::ReadContactFile(bytes.View(), format, into_book);
      if (whole_cards) add(result.records, result.extras);
      std::cerr << file << ": " << result.Summary() << '\n';
      for (const auto& line : result.Details()) std::cerr << "  " << line << '\n';
      counts.read += result.RecordsMade();
    } catch (const TIOError& error) {
      std::cerr << file << ": " << error.what() << ".\n";
    } catch (const interchange::ImportError& error) {
      std::cerr << file << ": " << error.what() << ".\n";
    }
  }
  return counts;
}

// Opens BOOK, or starts a new one where there is none. False when BOOK exists but cannot be read
// whole: it is never written then. An existing book stays locked from reading to the end of the
// save, as with every writer; one another writer holds is refused after the usual wait.
bool OpenOrStart(TAdatlapLista& book, const std::string& path) {
  try {
    OpenNamingWhatWasLeft(book, [&] { book.OpenBookToWrite(path, kCliLockWait); });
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
  const Args args(raw, {"format", "duplicates"}, {"dry-run"});
  if (args.Positionals().size() < 2) throw UsageError("import takes a BOOK and at least one FILE");
  const std::string& path = args.Positionals()[0];
  const std::vector<std::string> files(args.Positionals().begin() + 1, args.Positionals().end());
  const auto format = FormatOption(args);
  const auto choice = DuplicatesOption(args);

  const bool dry_run = args.Flag("dry-run");
  TAdatlapLista book;
  BookPathPrompts prompts(path);
  FilesRead counts;
  duplicates::TImportPlan plan;
  std::optional<TNewBookStream> stream;
  try {
    // The book first: its lock is held from its reading to the end of the save.
    if (!dry_run && !OpenOrStart(book, path)) return kExitFailure;
    std::optional<duplicates::TImportPlanner> planner;
    if (!dry_run) planner.emplace(book, choice);
    // A new .cir book is written as its records are made, so memory never holds them all; it
    // appears only once whole, as a saved new book does. Where it cannot be made now, the records
    // are gathered and the save says why, as before.
    if (!dry_run && !book.FileOpen() && !KeepsExtras(path)) {
      try {
        stream.emplace(path);
      } catch (const TIOError&) {
      }
    }
    counts = ReadFiles(files, format, book, planner ? &*planner : nullptr, KeepsExtras(path),
                       stream ? &*stream : nullptr);
    if (planner) plan = planner->Finish();
    if (!plan.merges.empty()) duplicates::ApplyMerge(book, plan.merges);
  } catch (const BookRefused& refused) {
    std::cerr << path << ": " << refused.error.what() << ".\n" << path << " nem változott.\n";
    return kExitFailure;
  }
  if (counts.read == 0) {
    std::cerr << "Nincs beolvasható névjegy; " << path << " nem változott.\n";
    return kExitFailure;
  }
  if (dry_run) {
    std::cerr << "--dry-run: " << path << " nem változott.\n";
    return kExitOk;
  }
  if (stream ? counts.added == 0 : !book.Modified()) {
    std::cerr << path << ": " << duplicates::PairedReport(plan, choice) << "; nem változott.\n";
    return kExitOk;
  }
  try {
    if (stream) {
      stream->Commit();
    } else if (!book.SaveBook(prompts)) {
      std::cerr << booktexts::kCreateFailed << '\n';
      return kExitFailure;
    }
  } catch (const TIOError& error) {
    std::cerr << path << ": " << error.what() << ".\n";
    return kExitFailure;
  }
  for (const auto& left : plan.left_out) {
    std::cerr << "  " << left.record + 1 << ". adatlap: " << duplicates::ListLabel(left.item.list)
              << " kimaradt: \"" << ansitext::ToUtf8(left.item.value) << "\"\n";
  }
  for (const auto& value : plan.set_aside) {
    std::cerr << "  " << duplicates::DescribeImportSetAside(value) << '\n';
  }
  if (const std::string paired = duplicates::PairedReport(plan, choice); !paired.empty()) {
    std::cerr << path << ": " << paired << '\n';
  }
  std::cerr << path << ": " << counts.added << " adatlap felvéve, "
            << (stream ? static_cast<std::int64_t>(stream->Records()) : book.Count())
            << " adatlap a címtekercsben.\n";
  return kExitOk;
}

}  // namespace

const Command& ImportCommand() {
  static const Command command{
      "import", "add the contacts of vCard or CSV files to a book (creating the book)",
      "usage: cimtekercs-cli import BOOK FILE... [--format vcard|csv] [--dry-run]\n"
      "                                [--duplicates add|skip|merge]\n"
      "\n"
      "Reads every FILE (vCard 2.1, 3.0 or 4.0; CSV with the program's own headings or\n"
      "as Google Contacts or Outlook export them; - is standard input) and adds its\n"
      "contacts to BOOK as committed records, saving the whole book once; a BOOK that\n"
      "does not exist is created. Without --format each FILE is told by its content.\n"
      "The report goes to standard error: per FILE the records read and every field\n"
      "cut, character replaced or item left out, per contact (values cut to their\n"
      "start, at most 1000 lines per FILE). --dry-run reads and reports only. A FILE\n"
      "that is no regular file (a pipe, standard input) is read up to 64 MiB; contacts\n"
      "that would not fit in memory stop the import with \"Out of memory.\" and BOOK\n"
      "is left as it was.\n"
      "Contacts that are likely a person already in BOOK (the rules of duplicates) are\n"
      "counted in the report; --duplicates add (the default) adds them anyway, skip\n"
      "leaves them out, merge merges each into the first record it pairs with (the\n"
      "record's values kept, its empty fields filled, its lists joined; items beyond\n"
      "the slots are named and left out). Into a vCard book a vCard FILE's cards come\n"
      "with every property, a CSV FILE's rows as cards with every column a card has a\n"
      "place for (birthday, notes, nickname, organisation, title, groups, every\n"
      "telephone, e-mail and web address with its label), whole; and a merge fills the record's empty extras (note,\n"
      "birthday, organisation, title, nickname, photo), joins its groups and keeps\n"
      "the items beyond the slots and the card's other properties too.\n"
      "While the program or another command has BOOK open for writing, import waits\n"
      "for it up to 10 seconds, then gives up with \"File in use by another program.\".\n"
      "Exit status: 0 when records were imported, 1 when nothing could be read (BOOK\n"
      "is then unchanged) or BOOK cannot be read or written, 2 on bad usage.\n",
      RunImport};
  return command;
}

}  // namespace cimtekercs::cli
