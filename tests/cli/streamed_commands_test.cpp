// The commands of cimtekercs-cli that stream a book against the same work done on a loaded
// document: the same output, errors and exit status, and the same bytes written, for normal,
// damaged and partial books.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/json.h"
#include "duplicates/recordmerge.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "phonebook/namesort.h"
#include "phonebook/recordedit.h"
#include "search/searchrun.h"
#include "search/talalat.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::CliResult;
using testing::Person;
using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::WriteBytes;

// Enough records for many blocks of any sensible reading buffer, with accents, contacts, damaged
// length bytes and a few records of arbitrary bytes among them.
std::string BigBookBytes(int records) {
  // Builds a book of `records` people through BookBytes. Surname, given name, town, phones and
  // e-mail all follow from the index, and the noise generator has a fixed seed, so equal counts
  // give equal bytes.
  std::vector<TAdatlap> people;
  // A linear congruential generator seeded here. It makes the arbitrary bytes of the overwritten
  // records the same on every run.
  std::uint32_t noise = 12345;
  for (int i = 0; i < records; ++i) {
    TAdatlap r = Person((i % 7 == 0 ? "Kov\xE1" "cs" : "Nagy") + std::to_string(i),
                        i % 3 == 0 ? "\xC9va" : "\xD4rs");
    r.varos.Store(i % 5 == 0 ? "Budapest" : "Gy\xF5r");
    StoreSlotList(r.tel, {i % 4 == 0 ? "" : "06 1 " + std::to_string(i), "06 30 555"});
    if (i % 11 == 0) r.email[2].Store("kovacs" + std::to_string(i) + "@pelda.hu");
    if (i % 13 == 0) r.irsz.length = 200;  // above its capacity of 4
    // Records 0, 499, 998 and so on are overwritten byte by byte from the high half of each noise
    // step, so a book of 3000 holds seven of them. Record 0 is hit by every rule above as well,
    // and then loses it all to noise.
    if (i % 499 == 0) {
      auto* bytes = reinterpret_cast<unsigned char*>(&r);
      for (std::size_t b = 0; b < sizeof r; ++b) {
        noise = noise * 1103515245u + 12345u;
        bytes[b] = static_cast<unsigned char>(noise >> 16);
      }
    }
    people.push_back(r);
  }
  return BookBytes(people);
}

// What the command printed when it still loaded the whole book first.
struct Loaded {
  // The expected side of every reading command opens the book as a whole document. A TIOError is
  // kept as the text the command prints, its message plus ".\n", so error stays empty only when
  // OpenBook returned.
  TAdatlapLista book;
  std::string error;  // empty when the book read whole
  explicit Loaded(const std::string& path) {
    try {
      book.OpenBook(path);
    } catch (const TIOError& e) {
      error = std::string(e.what()) + ".\n";
    }
  }
};

// Expected result of dump: one RecordJson line per record the loaded book holds. When opening
// failed, the status is 1 and the error goes to stderr, and any records the book still lists are
// printed all the same.
CliResult DumpByLoading(const std::string& path) {
  const Loaded loaded(path);
  std::string out;
  for (std::size_t i = 0; i < loaded.book.ListSize(); ++i) {
    out += cli::RecordJson(loaded.book.Record(i)) + "\n";
  }
  return {loaded.error.empty() ? 0 : 1, out, loaded.error};
}

using Run = std::function<std::vector<TTalalat>(const TAdatlapLista&)>;

// Expected result of a search. A book that fails to open gives status 2 and no output, no hits
// give status 1 and kNotFoundText, and hits give status 0 with one tab-separated line each. The
// position is moved to with UgrasAdottSzamura before the run, as --position does.
CliResult SearchByLoading(const std::string& path, std::int32_t position, const Run& run) {
  Loaded loaded(path);
  if (!loaded.error.empty()) return {2, "", loaded.error};
  loaded.book.UgrasAdottSzamura(position);
  const std::vector<TTalalat> rows = run(loaded.book);
  if (rows.empty()) return {1, "", std::string(kNotFoundText) + "\n"};
  std::string out;
  for (const TTalalat& row : rows) {
    // Columns 0 to 2 are printed for every row; the name column follows only when the row carries
    // a name.
    out += TalalatCell(row, 0) + "\t" + TalalatCell(row, 1) + "\t" + TalalatCell(row, 2);
    // A run asked for names gives every row one, a blank at least.
    if (!row.Name.empty()) out += "\t" + TalalatCell(row, kTalalatNameColumn);
    out += "\n";
  }
  return {0, out, ""};
}

// Default search options, with only the starting point chosen.
TKeresesiFeltetelek Options(TStart start = TStart::FromFirst) {
  TKeresesiFeltetelek options;
  options.Start = start;
  return options;
}

// The search text arrives as UTF-8, as on the command line, and goes through ansitext::FromUtf8 on
// each call before QuickSearch.
Run Quick(const std::string& utf8, TKeresesiFeltetelek options) {
  return [=](const TAdatlapLista& book) {
    return QuickSearch(book, ansitext::FromUtf8(utf8), options);
  };
}

// The pattern is filled afresh inside each call, so one Run is applied to every book without
// carrying state from one to the next.
Run Detailed(std::function<void(TReszletesMinta&)> fill, TKeresesiFeltetelek options) {
  return [=](const TAdatlapLista& book) {
    TReszletesMinta minta;
    fill(minta);
    return DetailedSearch(book, minta, options);
  };
}

// One CLI invocation paired with the function that computes, from a loaded book, the status,
// output and error it should give.
struct Command {
  std::vector<std::string> args;  // the book goes after the command's name
  std::function<CliResult(const std::string& path)> expected;
};

// Each search variant is built with the options its flags should produce. every_field turns
// Distinct off and selects all seven fields, as --all-hits and the full --fields list ask.
std::vector<Command> Commands() {
  TKeresesiFeltetelek every_field = Options();
  every_field.Distinct = false;
  every_field.Fields = {true, true, true, true, true, true, true};
  TKeresesiFeltetelek exact = Options();
  exact.WholeField = true;
  exact.CaseSensitive = true;
  exact.ReplaceAccents = false;
  // Index 4 is tel in the order vnev, knev, varos, utca, tel, email, web that the --fields lists
  // follow; phone_named below likewise sets indices 0 and 4 for "vnev,tel".
  exact.Fields = {false, false, false, false, true, false, false};
  TKeresesiFeltetelek phone_named = Options();
  phone_named.Fields = {true, false, false, false, true, false, false};
  phone_named.PhoneDigits = true;
  phone_named.Names = true;
  TKeresesiFeltetelek named = Options(TStart::FromLast);
  named.Names = true;
  // Binds a start position and a Run into an expected-result function. Position 1 is used wherever
  // the command gives no --position.
  const auto search = [](std::int32_t position, Run run) {
    return [=](const std::string& path) { return SearchByLoading(path, position, run); };
  };
  // Positions 1700 and 2000 fall inside the 3000-record book but past the end of the smaller ones.
  // Position 900000 lies past the end of every book.
  return {
      {{"dump"}, DumpByLoading},
      {{"search", "kov"}, search(1, Quick("kov", Options()))},
      {{"search", "kov gy 06 kovacs2", "--all-hits", "--fields", "vnev,knev,varos,utca,tel,email,web"},
       search(1, Quick("kov gy 06 kovacs2", every_field))},
      {{"search", "06 30 555", "--whole-field", "--case-sensitive", "--no-accents", "--fields", "tel"},
       search(1, Quick("06 30 555", exact))},
      {{"search", "kovács1", "--from", "last"}, search(1, Quick("kovács1", Options(TStart::FromLast)))},
      {{"search", "nagy2", "--from", "current", "--position", "1700"},
       search(1700, Quick("nagy2", Options(TStart::FromCurrent)))},
      {{"search", "nagy", "--from", "current", "--position", "900000"},
       search(900000, Quick("nagy", Options(TStart::FromCurrent)))},
      {{"search", "senki"}, search(1, Quick("senki", Options()))},
      {{"search", "+36 30-555", "--fields", "vnev,tel", "--phone", "--names"},
       search(1, Quick("+36 30-555", phone_named))},
      {{"detailed", "--tel", "0036 1", "--phone", "--names", "--from", "last"},
       search(1, Detailed(
                     [](TReszletesMinta& m) {
                       m.tel.Store("0036 1");
                       m.tel_by_digits = true;
                     },
                     named))},
      {{"detailed", "--vnev", "kov", "--tel", "06 1"},
       search(1, Detailed([](TReszletesMinta& m) { m.vnev.Store("kov"); m.tel.Store("06 1"); },
                          Options()))},
      {{"detailed", "--knev", "éva", "--from", "last"},
       search(1, Detailed([](TReszletesMinta& m) { m.knev.Store("\xE9va"); },
                          Options(TStart::FromLast)))},
      {{"detailed", "--varos", "bud", "--email", "k", "--from", "current", "--position", "2000"},
       search(2000, Detailed([](TReszletesMinta& m) { m.varos.Store("bud"); m.email.Store("k"); },
                             Options(TStart::FromCurrent)))},
  };
}

// Every command runs against seven paths: a missing file, a folder, and five books. These are 3000
// records, one record, 3000 records plus 300 stray bytes, the first 895 bytes, and an empty file.
// Status, stdout and stderr are each compared with the loaded-book result.
TEST(StreamedCommands, PrintWhatTheLoadedBookGives) {
  ScratchDir dir;
  const std::string big = BigBookBytes(3000);
  struct Book {
    const char* name;
    std::string bytes;
  };
  const Book books[] = {
      {"normal", big},
      {"one", BigBookBytes(1)},
      {"partial", big + std::string(300, 'x')},
      {"short", big.substr(0, 895)},
      {"empty", ""},
  };
  for (const Book& book : books) WriteBytes(dir.File(book.name), book.bytes);
  ::mkdir(dir.File("folder").c_str(), 0700);
  std::vector<std::string> paths = {dir.File("missing"), dir.File("folder")};
  for (const Book& book : books) paths.push_back(dir.File(book.name));

  for (const Command& command : Commands()) {
    for (const std::string& path : paths) {
      std::vector<std::string> args = command.args;
      // The path goes right after the command name, so {"search", "kov"} becomes {"search", path,
      // "kov"}.
      args.insert(args.begin() + 1, path);
      const CliResult got = RunCli(args);
      const CliResult want = command.expected(path);
      // Names the command, its first argument and the path relative to the scratch folder, so a
      // failure shows which pairing broke.
      SCOPED_TRACE(command.args[0] + " " + (command.args.size() > 1 ? command.args[1] : "") + " on " +
                   path.substr(dir.Path().size()));
      EXPECT_EQ(got.status, want.status);
      // On a mismatch this reports the two sizes rather than printing both outputs in full.
      EXPECT_TRUE(got.out == want.out) << got.out.size() << " bytes, wanted " << want.out.size();
      EXPECT_EQ(got.err, want.err);
    }
  }
}

// Every byte value in every field and slot, and length bytes past their field's capacity.
TEST(StreamedCommands, JsonWrittenInPlaceIsTheRecordsJson) {
  std::vector<TAdatlap> records;
  // start runs 0, 7, …, 252, giving 37 records. Byte b holds (start + b) truncated to a byte, so
  // for start 0 byte 300 is 44; each field and length byte meets a run of values.
  for (int start = 0; start < 256; start += 7) {
    TAdatlap r = TAdatlap::Zeroed();
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    for (std::size_t b = 0; b < kRecordSize; ++b) bytes[b] = static_cast<unsigned char>(start + b);
    records.push_back(r);
  }
  for (const TAdatlap& r : records) {
    // The buffer starts at cli::kMostRecordJson bytes and is cut to the length WriteRecordJson
    // returns, then compared with RecordJson's text.
    std::string written(cli::kMostRecordJson, '\0');
    written.resize(cli::WriteRecordJson(r, written.data()));
    EXPECT_EQ(written, cli::RecordJson(r));
  }
}

// The writing commands, each beside the calls of the loaded document that did its work.
struct Change {
  // A writing command and the calls on a loaded document whose saved file it must match byte for
  // byte.
  std::vector<std::string> args;  // the book goes after the command's name
  std::function<void(TAdatlapLista&)> change;
};

// The stored record goes through CorrectedRecord with itself as all three arguments. Then it goes
// through once more with the surname-edited copy as the third.
TAdatlap WithSurname(const TAdatlap& stored, const std::string& surname) {
  TAdatlap edited = CorrectedRecord(stored, stored, stored);
  edited.vnev.Store(surname);
  return CorrectedRecord(stored, stored, edited);
}

// Record numbers on the command line count from 1, indices from 0. So "edit 1" is edit(0), and
// block + 1 is index kChunkRecords.
std::vector<Change> Changes(std::size_t records) {
  const auto edit = [](std::size_t index, std::string surname) {
    return [=](TAdatlapLista& book) {
      book.ReplaceTexts(index, WithSurname(book.Record(index), surname));
    };
  };
  // Deletes from the highest index down, so no deletion shifts an index still to come. "delete
  // last block 3" becomes {2, block - 1, records - 1}, removed as records - 1, block - 1, then 2.
  const auto remove = [](std::vector<std::size_t> indices) {
    return [=](TAdatlapLista& book) {
      for (auto i = indices.rbegin(); i != indices.rend(); ++i) book.DeleteRecord(*i);
    };
  };
  const std::string last = std::to_string(records);
  const std::size_t block = RecordStore::kChunkRecords;
  return {
      {{"edit", "1", "--vnev", "Kiss"}, edit(0, "Kiss")},
      {{"edit", std::to_string(block + 1), "--vnev", "Őri"}, edit(block, "\xD4ri")},
      {{"edit", last, "--vnev", "Nagy"}, edit(records - 1, "Nagy")},
      {{"delete", "1"}, remove({0})},
      {{"delete", last, std::to_string(block), "3"}, remove({2, block - 1, records - 1})},
      {{"add", "--vnev", "Ötvös", "--tel", "1", "--tel", "2"},
       [](TAdatlapLista& book) {
         TAdatlap entered = TAdatlap::Zeroed();
         entered.vnev.Store("\xD6tv\xF6s");
         StoreSlotList(entered.tel, {"1", "2"});
         testing::ScriptedPrompts prompts;
         book.BeginRecord();
         book.CommitRecord(entered, prompts);
       }},
      {{"merge", "2", last, "3"},
       [=](TAdatlapLista& book) {
         // Command numbers 2, last, 3 are indices 1, records - 1 and 2. Index 1 keeps the text
         // MergeRecords makes from all three under PreferredChoices, and the other two are merged
         // into it.
         const std::vector<std::size_t> merged = {1, records - 1, 2};
         std::vector<TAdatlap> texts;
         for (const std::size_t i : merged) texts.push_back(book.Record(i));
         using namespace duplicates;
         ApplyMerge(book, {{1, MergeRecords(texts, PreferredChoices(texts)).texts, {records - 1, 2}}});
       }},
      {{"sort"},
       [](TAdatlapLista& book) {
         // Reorder is called only when NameOrder differs from the identity order.
         const std::vector<std::size_t> order = NameOrder(book);
         if (!IsIdentityOrder(order)) book.Reorder(order);
       }},
  };
}

// A book from another writer: beyond the first block a loaded book reads, link words arbitrary.
std::string BookWithArbitraryLinks(int records) {
  // From the prev field to each record's end, every byte is replaced with noise seeded at 777, so
  // the link words and all that follow them are arbitrary.
  std::string bytes = BigBookBytes(records);
  std::uint32_t noise = 777;
  for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
    for (std::size_t b = offsetof(TAdatlap, prev); b < kRecordSize; ++b) {
      noise = noise * 1103515245u + 12345u;
      bytes[at + b] = static_cast<char>(noise >> 16);
    }
  }
  return bytes;
}

// The book holds one chunk plus 40 records, so edits and deletes reach past the first chunk. The
// partial book is the prefix of 3000 × kRecordSize + 300 bytes.
TEST(StreamedCommands, WriteWhatTheLoadedBookSaves) {
  ScratchDir dir;
  const int records = static_cast<int>(RecordStore::kChunkRecords) + 40;
  const std::string big = BookWithArbitraryLinks(records);
  const struct {
    const char* name;
    std::string bytes;
  } books[] = {
      {"normal", big},
      {"partial", big.substr(0, 3000 * kRecordSize + 300)},
      {"empty", ""},
  };
  const std::string path = dir.File("book.cir");
  const std::string loaded_path = dir.File("loaded.cir");
  for (const auto& book : books) {
    for (const Change& change : Changes(static_cast<std::size_t>(records))) {
      // A record number beyond an empty book is refused before anything is read (CliEmptyBook).
      const bool numbered =
          change.args[0] == "edit" || change.args[0] == "delete" || change.args[0] == "merge";
      if (book.bytes.empty() && numbered) continue;
      SCOPED_TRACE(change.args[0] + " " + (change.args.size() > 1 ? change.args[1] : "") + " on " +
                   book.name);
      // The document works on its own copy, so the CLI run on book.cir starts from the same bytes
      // and the two files can be compared.
      WriteBytes(loaded_path, book.bytes);
      CliResult want{0, "", ""};
      // A TIOError from opening, changing or saving becomes the expected status 1 and error line.
      // The files are still compared afterwards, so a failing command must leave the same bytes
      // the failed document left.
      try {
        TAdatlapLista loaded;
        loaded.OpenBookToWrite(loaded_path, kNoLockWait);
        loaded.SetAutoSave(true);  // add commits as autosave does; the others save whole
        change.change(loaded);
        // What a commit left unsaved, or any other change, is saved whole.
        if (loaded.Modified()) loaded.SaveAfterChange();
      } catch (const TIOError& e) {
        want = {1, "", std::string(e.what()) + ".\n"};
      }
      WriteBytes(path, book.bytes);
      std::vector<std::string> args = change.args;
      args.insert(args.begin() + 1, path);
      const CliResult got = RunCli(args);
      EXPECT_EQ(got.status, want.status);
      EXPECT_EQ(got.err, want.err);
      // Compares whole files, so every byte the command wrote is checked, not only its output.
      EXPECT_TRUE(ReadBytes(path) == ReadBytes(loaded_path));
    }
  }
}

}  // namespace
}  // namespace cimtekercs
