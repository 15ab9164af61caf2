/*
 * Turns the options that the search commands share into search settings, then runs a search over a
 * book and prints its rows. The option readers throw UsageError on bad input. PrintSearch chooses
 * the vCard path or the record path by KeepsExtras and hands a PrintedRows sink to the caller's
 * run. It then maps the outcome to an exit status: kExitOk when rows were printed, kExitFailure
 * when none were, and kExitUsage on a TIOError. For a vCard book the rows pass through HeldLines,
 * which keeps them in memory up to 4 MiB and spills the rest to a temporary file, so no row is
 * printed until the whole book has been read without damage.
 */
#include "cli/search_args.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "cli/command.h"
#include "cli/lineoutput.h"
#include "cli/readbook.h"
#include "interchange/vcardstream.h"
#include "phonebook/ansitext.h"
#include "phonebook/filerecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordfile.h"
#include "search/talalat.h"

namespace cimtekercs::cli {

// Names are given without their dashes, as Args takes them; each command adds its own options to a
// copy of these sets, as RunSearch does with "fields".
std::set<std::string> CommonSearchValued() {
  return {"from", "position"};
}

std::set<std::string> CommonSearchFlags() {
  return {"case-sensitive", "no-accents", "whole-field", "phone", "names"};
}

void ReadCommonSearchOptions(const Args& args, TKeresesiFeltetelek& options) {
  options.CaseSensitive = args.Flag("case-sensitive");
  // Accent folding is on unless --no-accents is given, so by default an accented letter matches
  // its plain one.
  options.ReplaceAccents = !args.Flag("no-accents");
  options.WholeField = args.Flag("whole-field");
  options.Names = args.Flag("names");
  // --from defaults to "first"; any spelling other than the three, such as "middle" or "First",
  // throws UsageError.
  const std::string from = args.Value("from", "first");
  if (from == "first") {
    options.Start = TStart::FromFirst;
  } else if (from == "current") {
    options.Start = TStart::FromCurrent;
  } else if (from == "last") {
    options.Start = TStart::FromLast;
  } else {
    throw UsageError("--from takes first, current or last, not '" + from + "'");
  }
}

TKeresesiMezok ReadQuickFields(const std::string& list) {
  // All eight fields start off, so only the listed ones are searched; a command that wants its
  // default fields simply does not call this when --fields is absent.
  TKeresesiMezok fields{false, false, false, false, false, false, false, false};
  std::istringstream in(list);
  std::string name;
  // An empty piece inside the list, as in "vnev,,tel", comes out as an empty name and falls to the
  // unknown-field error below.
  while (std::getline(in, name, ',')) {
    if (name == "vnev") {
      fields.vnev = true;
    } else if (name == "knev") {
      fields.knev = true;
    } else if (name == "varos") {
      fields.varos = true;
    } else if (name == "utca") {
      fields.utca = true;
    } else if (name == "tel") {
      fields.tel = true;
    } else if (name == "email") {
      fields.email = true;
    } else if (name == "web") {
      fields.web = true;
    } else if (name == "note") {
      fields.megjegyzes = true;
    } else {
      throw UsageError("--fields: unknown field '" + name + "'");
    }
  }
  // getline yields no piece after a final comma, so "vnev," would pass the loop; this check
  // catches it, and also an empty list, for which the loop never runs.
  if (list.empty() || list.back() == ',') throw UsageError("--fields: empty field name");
  return fields;
}

const std::vector<DetailedEntry>& DetailedEntries() {
  // Built once on first use; each option name is paired with a pointer to the TReszletesMinta
  // member it fills, so "group" fills csoport and "note" fills megjegyzes.
  static const std::vector<DetailedEntry> entries = {
      {"vnev", &TReszletesMinta::vnev},   {"knev", &TReszletesMinta::knev},
      {"enev", &TReszletesMinta::enev},   {"varos", &TReszletesMinta::varos},
      {"irsz", &TReszletesMinta::irsz},   {"utca", &TReszletesMinta::utca},
      {"hazsz", &TReszletesMinta::hazsz}, {"tel", &TReszletesMinta::tel},
      {"email", &TReszletesMinta::email}, {"web", &TReszletesMinta::web},
      {"group", &TReszletesMinta::csoport}, {"note", &TReszletesMinta::megjegyzes},
  };
  return entries;
}

TReszletesMinta ReadDetailedEntries(const Args& args) {
  TReszletesMinta minta;
  // Every entry in the table is stored, whether or not its option was given.
  for (const auto& [name, member] : DetailedEntries()) {
    (minta.*member).Store(ansitext::FromUtf8(args.Value(name)));
  }
  return minta;
}

std::int32_t ReadPosition(const Args& args) {
  const std::string text = args.Value("position", "1");
  std::int32_t position = 0;
  // from_chars takes no sign and no blanks, so "+3" and " 3" fail, "12x" leaves `end` short of the
  // text's end, a value past the int32 range sets an error, and "0" fails the lower bound; "3"
  // gives 3.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
  if (error != std::errc() || end != text.data() + text.size() || position < 1) {
    throw UsageError("--position takes a record number from 1, not '" + text + "'");
  }
  return position;
}

namespace {

// Rows held back until the book has been read to its end, since a damaged book prints none: in
// memory up to a few MB, past that in a temporary file.
class HeldLines {
 public:
  // A file from tmpfile is removed when it is closed, so nothing spilled outlives the search.
  ~HeldLines() {
    if (spill_ != nullptr) std::fclose(spill_);
  }
  // Each line is appended with its newline; once the buffer reaches kMostHeld it is written to the
  // temporary file and cleared, so memory stays near 4 MiB plus one line.
  void Line(std::string_view line) {
    held_.append(line);
    held_ += '\n';
    if (held_.size() < kMostHeld) return;
    // The temporary file is made only on the first overflow, so a small result never touches the
    // disk.
    if (spill_ == nullptr) spill_ = std::tmpfile();
    if (spill_ == nullptr || std::fwrite(held_.data(), 1, held_.size(), spill_) != held_.size()) {
      // A file that cannot be made, or a short write, throws TIOError, which PrintSearch reports
      // like an unreadable book.
      throw TIOError::FromErrno(errno);
    }
    held_.clear();
  }
  // Every line held, in order, to `out`.
  void Release(LineOutput& out) {
    if (spill_ != nullptr) {
      // Writing left the position at the file's end; reading starts over from the start. The
      // spilled bytes go first and the in-memory tail goes after them, which keeps the rows in
      // their order.
      std::rewind(spill_);
      std::string block(kMostHeld, '\0');
      // A block may end inside a line, which does not matter because Write copies bytes, not
      // lines; the loop stops when fread returns 0.
      while (const std::size_t read = std::fread(block.data(), 1, block.size(), spill_)) {
        Write(std::string_view(block).substr(0, read), out);
      }
      // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
      if (std::ferror(spill_)) throw TIOError::FromErrno(errno);
    }
    // held_ holds only the lines added since the last spill.
    Write(held_, out);
    held_.clear();
  }

 private:
  // 4 << 20 is 4,194,304 bytes.
  static constexpr std::size_t kMostHeld = std::size_t{4} << 20;
  static void Write(std::string_view lines, LineOutput& out) {
    for (std::size_t at = 0; at < lines.size();) {
      // LineOutput hands out at most kMostRoom bytes per Room call, so a long text is copied in
      // chunks of that size, each committed before the next.
      const std::size_t n = std::min(lines.size() - at, LineOutput::kMostRoom);
      std::memcpy(out.Room(n), lines.data() + at, n);
      out.Commit(n);
      at += n;
    }
  }

  std::string held_;
  std::FILE* spill_ = nullptr;
};

// Each row as a line of the results table's cells, tab-separated; with --names the record's name
// follows as a fourth cell. Printed at once, or held while `held` is given.
class PrintedRows : public TRowSink {
 public:
  // Without `held`, each row goes straight to out_ as it is found.
  explicit PrintedRows(HeldLines* held = nullptr) : held_(held) {}
  void Row(std::int32_t number, std::string_view label, std::string_view value) override {
    Print(number, label, value, nullptr);
  }
  void NamedRow(std::int32_t number, std::string_view label, std::string_view value,
                std::string_view name) override {
    Print(number, label, value, &name);
  }
  std::size_t Count() const { return count_; }
  // Pushes out rows already written, so they are not lost when PrintSearch returns early on an
  // error.
  void Flush() { out_.Flush(); }
  void Release() {
    // Does nothing when rows are not being held, since they were printed as they came.
    if (held_ != nullptr) held_->Release(out_);
  }

 private:
  void Print(std::int32_t number, std::string_view label, std::string_view value,
             const std::string_view* name) {
    // One TTalalat is reused for every row; its Name is set only on the named path, the only path
    // that asks for the name cell.
    row_.Index = number;
    row_.FieldLabel.assign(label);
    row_.FieldValue.assign(value);
    line_.clear();
    // The kTalalatColumns cells are joined by tabs, giving INDEX, LABEL and VALUE as the help text
    // describes.
    for (int column = 0; column < kTalalatColumns; ++column) {
      if (column > 0) line_ += '\t';
      line_ += TalalatCell(row_, column);
    }
    if (name) {
      row_.Name.assign(*name);
      line_ += '\t';
      line_ += TalalatCell(row_, kTalalatNameColumn);
    }
    if (held_ != nullptr) {
      held_->Line(line_);
    } else {
      out_.Line(line_);
    }
    // Held rows are counted too, so Count covers rows not yet released.
    ++count_;
  }

  HeldLines* held_;
  LineOutput out_;
  TTalalat row_;
  std::string line_;
  std::size_t count_ = 0;
};

// A vCard book read card by card through the run's sieve; its rows are printed once the whole
// book has been read, as none are for a damaged book.
void SearchVCardBook(const std::string& path, std::int32_t position, const SearchRun& run,
                     const TCardSieve& sieve, PrintedRows& rows) {
  // Both the file and the book are locals, so they live exactly as long as the run that reads
  // them.
  const RecordFile file = RecordFile::OpenForReading(path);
  const interchange::SievedVCardBook book(file, sieve);
  run(book, position, rows);
  // Damage lines and a torn end are both reported on standard error, but only damage stops the
  // rows: a torn end alone still lets them be released.
  for (const auto& line : book.Found().damage) std::cerr << line << '\n';
  if (!book.Found().torn_end.empty()) std::cerr << book.Found().torn_end << '\n';
  // A book that cannot be read whole is searched not at all.
  if (!book.Found().damage.empty()) throw TIOError(kReadBeyondEnd);
  // Only here do a vCard book's rows reach standard output.
  rows.Release();
}

}  // namespace

int PrintSearch(const std::string& path, std::int32_t position, const SearchRun& run,
                const TCardSieve& sieve) {
  // As grep does, trouble with the input is status 2, which a missing hit (1) never is.
  HeldLines held;
  const bool vcard = KeepsExtras(path);
  PrintedRows rows(vcard ? &held : nullptr);
  try {
    if (vcard) {
      SearchVCardBook(path, position, run, sieve, rows);
    } else {
      // For a .cir book, wholeness is checked before the run starts, because its rows are printed
      // as soon as they are found and could not be withdrawn afterwards.
      const ReadBook book(path);
      // A book that cannot be read whole is searched not at all.
      if (!book.Whole()) throw TIOError(kReadBeyondEnd);
      run(book.Records(), position, rows);
    }
  } catch (const TIOError& e) {
    // Rows already printed on the .cir path are flushed before the error message; rows held for a
    // vCard book are never released.
    rows.Flush();
    std::cerr << e.what() << ".\n";
    // Any TIOError, whether from an unreadable book or from the spill file, ends with kExitUsage,
    // before the not-found check.
    return kExitUsage;
  }
  // With no rows, the not-found text goes to standard error and the status is kExitFailure, so
  // standard output stays empty.
  if (rows.Count() == 0) {
    std::cerr << kNotFoundText << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

// Appended to each command's own help, as Help in the search command does.
const char* const kCommonSearchHelp =
    "  --case-sensitive   compare letters with their case (default: A..Z match a..z)\n"
    "  --no-accents       keep accented letters as they are (default: á matches a, ...)\n"
    "  --whole-field      a field must equal the text, not just begin with it\n"
    "  --from WHERE       first (default), current (from --position onwards) or last\n"
    "                     (backwards from the last record)\n"
    "  --position N       the current record number for --from current (default 1)\n"
    "  --names            add the record's surname and given name as a fourth field\n"
    "\n"
    "Texts are UTF-8. Each row is printed as INDEX<TAB>LABEL<TAB>VALUE in UTF-8 (with\n"
    "--names: INDEX<TAB>LABEL<TAB>VALUE<TAB>NAME), where INDEX is the record's number\n"
    "in the book. Exit status: 0 when rows were printed, 1 when none was found (the\n"
    "message goes to standard error), 2 on bad usage, a book that cannot be read\n"
    "whole, standard output that cannot be written or memory that runs out (the\n"
    "error's text on standard error).\n";

}  // namespace cimtekercs::cli
