/*
 * Tests TAdatlapLista as a document: the count and position it reports, beginning and committing
 * records, navigation, and opening books from files. They also cover saving, save-as, autosave and
 * closing. StatusText reads "count:position": count is the number of committed records and
 * position is the 1-based place of the current one. ScriptedPrompts stands in for the user: it
 * hands out queued answers and file names, and records each dialog title it is asked to show and
 * the last message text. File contents are checked by splitting them into 896-byte records and
 * reading each surname.
 */
#include "phonebook/adatlaplista.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

// Only the bytes before prev are checked, so the link words, which the list itself sets, may
// differ from zero.
bool IsAllZeroText(const TAdatlap& r) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  for (std::size_t i = 0; i < offsetof(TAdatlap, prev); ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Any trailing bytes shorter than a whole record are ignored. A 1000-byte file yields one surname.
std::vector<std::string> Surnames(const std::string& file_bytes) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 896 <= file_bytes.size(); at += 896) {
    TAdatlap r;
    std::memcpy(&r, file_bytes.data() + at, 896);
    names.push_back(r.vnev.Text());
  }
  return names;
}

class DocumentTest : public ::testing::Test {
 protected:
  // Begins and commits one record per surname, with autosave as it stands.
  void Add(std::initializer_list<const char*> surnames) {
    // CommitRecord returns false when no begun record is waiting, so the assert catches a Begin
    // that did not take effect.
    for (const char* name : surnames) {
      book.BeginRecord();
      ASSERT_TRUE(book.CommitRecord(Person(name), prompts));
    }
  }
  std::string Path(const char* name = "book.cir") { return dir.File(name); }

  ScratchDir dir;
  ScriptedPrompts prompts;
  TAdatlapLista book;
};

TEST_F(DocumentTest, NewDocumentState) {
  EXPECT_EQ(book.StatusText(), "0:0");
  EXPECT_EQ(book.CaptionText(), "Címtekercs - nevenincs");
  EXPECT_EQ(book.First(), nullptr);
  EXPECT_EQ(book.Current(), nullptr);
  EXPECT_FALSE(book.FileOpen());
  EXPECT_FALSE(book.Modified());
  EXPECT_FALSE(book.AutoSave());
  EXPECT_TRUE(book.FileName().empty());
}

// BeginRecord appends a zeroed record and moves onto it, giving position 1 while the count stays
// 0. Only CommitRecord raises the count and sets Modified.
TEST_F(DocumentTest, BeginAndCommitCountAndPosition) {
  book.BeginRecord();
  EXPECT_EQ(book.StatusText(), "0:1");
  EXPECT_EQ(book.First(), book.Last());
  EXPECT_EQ(book.Current(), book.First());
  EXPECT_TRUE(IsAllZeroText(*book.Current()));
  EXPECT_FALSE(book.Modified());

  bool counted_before_question = false;
  // The callback runs inside CommitRecord and already sees the raised count.
  book.CommitRecord(Person("Kiss"), prompts, [&] { counted_before_question = book.Count() == 1; });
  EXPECT_TRUE(counted_before_question);
  EXPECT_EQ(book.StatusText(), "1:1");
  EXPECT_TRUE(book.Modified());
  EXPECT_EQ(book.First()->vnev.Text(), "Kiss");

  Add({"b", "c", "d", "e"});
  // The begun record goes to the end of the list whatever the current position, so from position 2
  // among five records it becomes position 6 at 0-based index 5.
  book.UgrasAdottSzamura(2);
  book.BeginRecord();
  EXPECT_EQ(book.StatusText(), "5:6");
  EXPECT_EQ(book.CurrentIndex(), 5u);
  book.CommitRecord(Person("f"), prompts);
  EXPECT_EQ(book.StatusText(), "6:6");
}

// Without a begun record, the commit returns false and leaves the record, the count and the
// Modified flag as they were.
TEST_F(DocumentTest, CommitWithoutBegunRecordChangesNothing) {
  Add({"a"});
  book.SetModified(false);
  EXPECT_FALSE(book.CommitRecord(Person("x"), prompts));
  EXPECT_EQ(book.StatusText(), "1:1");
  EXPECT_FALSE(book.Modified());
  EXPECT_EQ(book.Last()->vnev.Text(), "a");
}

// The second Begin leaves the first record blank, so the list holds two records but the count is
// one. Saving writes both, and the reopened file counts the blank as a record: "2:1".
TEST_F(DocumentTest, TwoBeginsOneCommitLeavesAnEmptyRecord) {
  book.BeginRecord();
  book.BeginRecord();
  book.CommitRecord(Person("Kiss"), prompts);
  EXPECT_EQ(book.ListSize(), 2u);
  EXPECT_EQ(book.Count(), 1);
  book.MoveFirst();
  EXPECT_TRUE(IsAllZeroText(*book.Current()));
  book.MoveNext();
  EXPECT_EQ(book.Current()->vnev.Text(), "Kiss");

  prompts.file_names = {Path()};
  SaveCommand(book, prompts);
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"", "Kiss"}));
  TAdatlapLista reopened;
  reopened.OpenBook(Path());
  EXPECT_EQ(reopened.StatusText(), "2:1");
}

TEST_F(DocumentTest, Navigation) {
  // Empty document: nothing moves.
  book.MoveFirst();
  book.MovePrevious();
  book.MoveNext();
  book.MoveLast();
  EXPECT_EQ(book.StatusText(), "0:0");
  // On an empty book a jump still sets position 1, but there is no record to be current.
  book.UgrasAdottSzamura(1);
  EXPECT_EQ(book.StatusText(), "0:1");
  EXPECT_EQ(book.Current(), nullptr);

  Add({"a", "b", "c", "d", "e"});
  struct Jump {
    std::int32_t n;
    std::int32_t position;
    const char* current;  // null: none
  };
  // A jump past the count (9), to zero or below (0 and -4) lands on count + 1, here 6, with no
  // current record. A number in range selects that record.
  const Jump jumps[] = {{3, 3, "c"}, {9, 6, nullptr}, {0, 6, nullptr}, {-4, 6, nullptr}, {5, 5, "e"}};
  for (const Jump& j : jumps) {
    book.UgrasAdottSzamura(j.n);
    EXPECT_EQ(book.Position(), j.position) << j.n;
    if (j.current == nullptr) {
      EXPECT_EQ(book.Current(), nullptr) << j.n;
    } else {
      ASSERT_NE(book.Current(), nullptr);
      EXPECT_EQ(book.Current()->vnev.Text(), j.current);
    }
  }

  // MoveNext on the last record and MovePrevious on the first do not move. Without a current
  // record, neither one changes the position.
  book.MoveNext();  // on the last record
  EXPECT_EQ(book.StatusText(), "5:5");
  book.MoveFirst();
  book.MovePrevious();  // on the first record
  EXPECT_EQ(book.StatusText(), "5:1");
  book.UgrasAdottSzamura(9);
  book.MoveNext();  // without a current record
  book.MovePrevious();
  EXPECT_EQ(book.StatusText(), "5:6");
}

// Two begun records and no commit: MoveLast goes to index 1 but sets the position to the count, 0,
// and MovePrevious then lowers it to -1.
TEST_F(DocumentTest, MoveLastOntoBegunRecordsTakesTheCount) {
  book.BeginRecord();
  book.BeginRecord();
  book.MoveLast();
  EXPECT_EQ(book.CurrentIndex(), 1u);
  EXPECT_EQ(book.StatusText(), "0:0");
  book.MovePrevious();
  EXPECT_EQ(book.StatusText(), "0:-1");
}

TEST_F(DocumentTest, OpenSaveAndAutosaveAppend) {
  WriteBytes(Path(), BookBytes({Person("a"), Person("b"), Person("c")}));
  book.OpenBook(Path());
  EXPECT_EQ(book.StatusText(), "3:1");
  EXPECT_EQ(book.Current()->vnev.Text(), "a");
  EXPECT_TRUE(book.FileOpen());
  EXPECT_EQ(book.DisplayName(), Path());
  EXPECT_EQ(book.CaptionText(), "Címtekercs - " + Path());
  EXPECT_FALSE(book.Modified());
  EXPECT_FALSE(book.AutoSave());

  // Two commits without autosave stay in memory; the third, with autosave, alone is appended.
  Add({"d", "e"});
  book.SetAutoSave(true);
  Add({"f"});
  EXPECT_FALSE(book.Modified());
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", "b", "c", "f"}));

  book.SetModified(true);
  // The book is bound to the file, so SaveCommand rewrites the whole list without asking anything.
  SaveCommand(book, prompts);
  EXPECT_FALSE(book.Modified());
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_TRUE(prompts.asked.empty());
}

// A begun record is saved as a blank. The autosaved commit then appends b after that blank instead
// of filling it, and only the full save writes the list as it now is: a, b.
TEST_F(DocumentTest, BegunRecordSavedEmptyThenAppendedFilled) {
  Add({"a"});
  prompts.file_names = {Path()};
  SaveCommand(book, prompts);
  book.BeginRecord();
  book.SetModified(true);
  SaveCommand(book, prompts);
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", ""}));
  book.SetAutoSave(true);
  book.CommitRecord(Person("b"), prompts);
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", "", "b"}));
  book.SetModified(true);
  SaveCommand(book, prompts);
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", "b"}));
}

// Whatever goes wrong, the document keeps the whole records read so far and is left unbound. It
// shows "nevenincs" but still remembers the path. One byte gives no record, 1000 bytes give one
// (896 ≤ 1000 < 1792), and two records plus three bytes keep both.
TEST_F(DocumentTest, OpenFailuresLeaveAnUnboundDocument) {
  struct Case {
    std::string content;  // empty with missing: no file at all
    bool missing;
    int code;
    const char* status;
  };
  const std::string two = BookBytes({Person("a"), Person("b")});
  const Case cases[] = {
      {"", true, kFileNotFound, "0:0"},
      {two.substr(0, 1), false, kReadBeyondEnd, "0:0"},
      {two.substr(0, 1000), false, kReadBeyondEnd, "1:1"},
      {two + "xyz", false, kReadBeyondEnd, "2:1"},
  };
  for (const Case& c : cases) {
    const std::string path = Path("damaged.cir");
    std::filesystem::remove(path);
    if (!c.missing) WriteBytes(path, c.content);
    TAdatlapLista doc;
    try {
      doc.OpenBook(path);
      ADD_FAILURE() << "no error for " << c.content.size() << " bytes";
    } catch (const TIOError& error) {
      EXPECT_EQ(error.Code(), c.code);
    }
    EXPECT_EQ(doc.StatusText(), c.status);
    EXPECT_FALSE(doc.FileOpen());
    EXPECT_EQ(doc.DisplayName(), "nevenincs");
    EXPECT_EQ(doc.FileName(), path);
    EXPECT_EQ(doc.Current(), doc.First());
  }
}

// A book of two whole record chunks and a bit: its reading is told in several blocks.
std::string BlockedBook(std::size_t count) {
  // Surnames are "p0", "p1" and so on, one per record.
  std::vector<TAdatlap> people;
  for (std::size_t i = 0; i < count; ++i) people.push_back(Person("p" + std::to_string(i)));
  return BookBytes(people);
}

// The progress callback is called with (records read, total): first with 0, then after each chunk
// of kChunkRecords, and last with the total. Returning false stops the read at that call. The
// document keeps what was read but stays unbound.
TEST_F(DocumentTest, OpenStoppedByProgressKeepsTheRecordsReadUnbound) {
  constexpr std::size_t kBlock = RecordStore::kChunkRecords;
  // Two whole chunks and five more records give four calls: 0, kBlock, 2*kBlock and total.
  const std::size_t total = 2 * kBlock + 5;
  const std::string path = Path();
  const std::string bytes = BlockedBook(total);
  WriteBytes(path, bytes);

  struct Case {
    int stop_at_call;  // 0: never stopped
    std::size_t kept;
  };
  for (const Case c : {Case{1, 0}, Case{2, kBlock}, Case{3, 2 * kBlock}, Case{0, total}}) {
    SCOPED_TRACE(c.stop_at_call);
    std::vector<std::pair<std::size_t, std::size_t>> told;
    TAdatlapLista doc;
    const bool whole = doc.OpenBookToWrite(path, std::chrono::milliseconds(0),
                                           [&](std::size_t read, std::size_t of) {
                                             told.emplace_back(read, of);
                                             // The call whose number equals stop_at_call returns
                                             // false, and 0 never matches, so that case reads the
                                             // whole file.
                                             return static_cast<int>(told.size()) != c.stop_at_call;
                                           });
    EXPECT_EQ(whole, c.stop_at_call == 0);
    EXPECT_EQ(told.back(), std::make_pair(c.kept, total));
    EXPECT_EQ(doc.ListSize(), c.kept);
    EXPECT_EQ(doc.Count(), static_cast<std::int32_t>(c.kept));
    EXPECT_EQ(doc.FileOpen(), whole);
    EXPECT_EQ(doc.Current(), doc.First());
    // With records the first is current at position 1. With none the status is "0:0".
    EXPECT_EQ(doc.StatusText(), std::to_string(c.kept) + (c.kept ? ":1" : ":0"));
    if (whole) continue;
    EXPECT_EQ(doc.DisplayName(), "nevenincs");
    EXPECT_FALSE(doc.Modified());
    // What was read is a well-formed book of its own, and the file is left as it was: nor is it
    // still locked, so it opens again at once.
    const std::string rescued = Path(("rescued" + std::to_string(c.stop_at_call)).c_str());
    prompts.file_names = {rescued};
    SaveAsCommand(doc, prompts);
    EXPECT_TRUE(ReadBytes(rescued) == BlockedBook(c.kept));
    EXPECT_TRUE(ReadBytes(path) == bytes);
    TAdatlapLista again;
    EXPECT_TRUE(again.OpenBookToWrite(path, std::chrono::milliseconds(0)));
  }
}

// The failed open keeps both whole records, and save-as writes them elsewhere without the "tail"
// bytes. The damaged file is left as it was.
TEST_F(DocumentTest, DamagedBookCanBeSavedElsewhereWithItsWholeRecords) {
  const std::string damaged = Path("damaged.cir");
  const std::string bytes = BookBytes({Person("a"), Person("b")}) + "tail";
  WriteBytes(damaged, bytes);
  EXPECT_THROW(book.OpenBook(damaged), TIOError);
  prompts.file_names = {Path("rescued.cir")};
  SaveAsCommand(book, prompts);
  EXPECT_EQ(Surnames(ReadBytes(Path("rescued.cir"))), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ReadBytes(damaged) == bytes);
}

// SaveCommand does nothing for an unmodified book. A cancelled dialog writes nothing. A folder
// name fails to be created, which shows kCreateFailed under "Hiba" and leaves the book modified
// and unbound.
TEST_F(DocumentTest, SaveCommandSavesOnlyAModifiedBook) {
  SaveCommand(book, prompts);  // unmodified and unbound: nothing asked
  EXPECT_TRUE(prompts.asked.empty());

  Add({"a"});
  SaveCommand(book, prompts);  // dialog cancelled: nothing written, still modified
  EXPECT_EQ(prompts.asked, std::vector<std::string>{"save dialog"});
  EXPECT_TRUE(book.Modified());
  EXPECT_FALSE(book.FileOpen());

  prompts.file_names = {dir.Path()};  // a folder cannot be created as a file
  SaveCommand(book, prompts);
  EXPECT_EQ(prompts.errors, std::vector<std::string>{booktexts::kCreateFailed});
  EXPECT_EQ(prompts.asked.back(), "Hiba");
  EXPECT_STREQ(booktexts::kCreateFailed,
               "Nem sikerült a file létrehozása !\rKérem próbáljon más file-nevet !");
  EXPECT_TRUE(book.Modified());
  EXPECT_FALSE(book.FileOpen());

  prompts.file_names = {Path()};
  SaveCommand(book, prompts);
  EXPECT_FALSE(book.Modified());
  EXPECT_TRUE(book.FileOpen());
  EXPECT_EQ(book.CaptionText(), "Címtekercs - " + Path());
  EXPECT_EQ(Surnames(ReadBytes(Path())), std::vector<std::string>{"a"});
}

// Choosing another existing file asks "Figyelmeztetés". No reopens the save dialog, and the queued
// nullopt cancels it, so other.cir keeps x, y and z. Yes replaces it and binds the book to it.
TEST_F(DocumentTest, SaveAsReplacesAnExistingFileAndBindsIt) {
  WriteBytes(Path("other.cir"), BookBytes({Person("x"), Person("y"), Person("z")}));
  Add({"a"});
  // Another file is replaced only when the user says so; No brings the save dialog back.
  prompts.file_names = {Path("other.cir"), std::nullopt};
  prompts.answers = {TAnswer::No};
  SaveAsCommand(book, prompts);
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{"save dialog", "Figyelmeztetés", "save dialog"}));
  EXPECT_EQ(prompts.last_text, "A file már létezik !\rKívánja felülírni ?");
  EXPECT_EQ(Surnames(ReadBytes(Path("other.cir"))), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_TRUE(book.Modified());

  prompts.asked.clear();
  prompts.file_names = {Path("other.cir")};
  prompts.answers = {TAnswer::Yes};
  SaveAsCommand(book, prompts);
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{"save dialog", "Figyelmeztetés"}));
  EXPECT_EQ(Surnames(ReadBytes(Path("other.cir"))), std::vector<std::string>{"a"});
  EXPECT_FALSE(book.Modified());

  // The book's own file is saved over without a question.
  prompts.asked.clear();
  prompts.file_names = {Path("other.cir")};
  book.SetModified(true);
  // Now that other.cir is the book's own file, save-as overwrites it with no warning.
  SaveAsCommand(book, prompts);
  EXPECT_EQ(prompts.asked, std::vector<std::string>{"save dialog"});
  EXPECT_FALSE(book.Modified());

  // A book with no records still creates its file, zero bytes long, and binds to it.
  TAdatlapLista empty;
  prompts.file_names = {Path("empty.cir")};
  SaveAsCommand(empty, prompts);
  EXPECT_TRUE(empty.FileOpen());
  EXPECT_EQ(std::filesystem::file_size(Path("empty.cir")), 0u);
}

// The failed save-as leaves the book unbound but remembers the new path in FileName. DisplayName
// still shows the previously bound file.
TEST_F(DocumentTest, FailedSaveAsLeavesTheBookUnboundAndModified) {
  Add({"a"});
  prompts.file_names = {Path()};
  SaveCommand(book, prompts);
  Add({"b"});
  prompts.file_names = {Path("missing-folder/x.cir")};
  SaveAsCommand(book, prompts);
  EXPECT_FALSE(book.FileOpen());
  EXPECT_TRUE(book.Modified());
  EXPECT_EQ(book.FileName(), Path("missing-folder/x.cir"));
  EXPECT_EQ(book.DisplayName(), Path());
}

// Each commit on an unbound book with autosave asks "Kérdés" first. No, or Yes followed by a
// cancelled dialog, leave it unbound and modified. Yes with a name saves it.
TEST_F(DocumentTest, AutosaveOnAnUnboundBookAsksFirst) {
  book.SetAutoSave(true);
  struct Case {
    TAnswer answer;
    std::optional<std::string> file;
    bool saved;
  };
  const Case cases[] = {
      {TAnswer::No, std::nullopt, false},
      {TAnswer::Yes, std::nullopt, false},  // the save dialog is cancelled
      {TAnswer::Yes, Path(), true},
  };
  for (const Case& c : cases) {
    prompts.answers = {c.answer};
    prompts.file_names = {c.file};
    book.BeginRecord();
    book.CommitRecord(Person("a"), prompts);
    EXPECT_EQ(prompts.asked.front(), "Kérdés");
    EXPECT_EQ(prompts.last_text,
              "Az AUTOSAVE opció bekapcsolt (File menü) és még nem történt első elmentés !\r"
              "Kívánja menteni a címtekercset ?");
    EXPECT_EQ(book.FileOpen(), c.saved);
    if (!c.saved) {
      EXPECT_TRUE(book.Modified());
    }
    prompts.asked.clear();
  }
  // Each case commits another "a", and the third case's save writes the whole list, so the file
  // holds all three.
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", "a", "a"}));
}

// The cleared handler runs once for each close that goes through.
TEST_F(DocumentTest, CloseAsksAboutUnsavedChanges) {
  int cleared = 0;
  book.SetClearedHandler([&] { ++cleared; });

  // An unmodified book closes at once: it returns true and calls the handler once.
  EXPECT_TRUE(book.CloseBook(prompts));  // unmodified: no question
  EXPECT_TRUE(prompts.asked.empty());

  Add({"a"});
  prompts.answers = {TAnswer::Cancel};
  EXPECT_FALSE(book.CloseBook(prompts));
  EXPECT_EQ(prompts.asked.back(), "Figyelmeztetés");
  EXPECT_EQ(prompts.last_text, "Nem mentette el a címtekercs változásait !\rKívánja elmenteni ?");
  EXPECT_EQ(book.Count(), 1);

  // Yes, then the save dialog is cancelled: the records have not reached a file, so the window stays.
  prompts.answers = {TAnswer::Yes};
  EXPECT_FALSE(book.CloseBook(prompts));
  EXPECT_EQ(book.Count(), 1);
  EXPECT_TRUE(book.Modified());
  // Still 1, from the first close: neither the cancelled close nor this one cleared the book.
  EXPECT_EQ(cleared, 1);

  prompts.answers = {TAnswer::No};
  EXPECT_TRUE(book.CloseBook(prompts));
  EXPECT_EQ(book.StatusText(), "0:0");
  EXPECT_EQ(cleared, 2);
}

// After the Yes answer saves the book, the close clears it: FileName becomes empty, while
// DisplayName keeps the saved path.
TEST_F(DocumentTest, CloseWithYesSavesThenClears) {
  Add({"a", "b"});
  prompts.answers = {TAnswer::Yes};
  prompts.file_names = {Path()};
  EXPECT_TRUE(book.CloseBook(prompts));
  EXPECT_EQ(Surnames(ReadBytes(Path())), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(book.FileOpen());
  EXPECT_FALSE(book.Modified());
  EXPECT_TRUE(book.FileName().empty());
  EXPECT_EQ(book.DisplayName(), Path());  // kept by clearing
}

TEST_F(DocumentTest, WriteErrorStopsTheCloseAndKeepsEverything) {
  // On /dev/full every write fails with no space, which the book reports as kDiskFull.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Add({"a"});
  prompts.file_names = {"/dev/full"};
  prompts.answers = {TAnswer::Yes};  // replace the existing file
  try {
    SaveAsCommand(book, prompts);
    ADD_FAILURE() << "the write did not fail";
  } catch (const TIOError& error) {
    EXPECT_EQ(error.Code(), kDiskFull);
  }
  EXPECT_TRUE(book.Modified());

  prompts.answers = {TAnswer::Yes};
  // The write error escapes CloseBook instead of clearing, so the record and the Modified flag
  // survive.
  EXPECT_THROW(book.CloseBook(prompts), TIOError);
  EXPECT_EQ(book.Count(), 1);
  EXPECT_TRUE(book.Modified());
}

}  // namespace
}  // namespace cimtekercs
