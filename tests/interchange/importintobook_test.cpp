/*
 * Checks how ImportIntoBook, AppendCommittedRecords and RemoveCommittedRecords place imported
 * records in a TAdatlapLista: after the committed records, before a record still awaiting its
 * commit, and after a blank begun record that no longer awaits one. StateOf captures what the
 * window shows, so that removing the appended records can be checked to give the book back
 * exactly. ScriptedPrompts answers the book's questions and records what was asked, which lets the
 * autosave cases check when a save asks first and where it writes.
 */
#include "interchange/importintobook.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phonebook/booktexts.h"
#include "phonebook/recordstore.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

TEST(ImportIntoBook, AnEmptyBookShowsTheFirstImportedRecord) {
  TAdatlapLista book;
  ScriptedPrompts prompts;
  ImportIntoBook(book, {Person("A"), Person("B")}, prompts);
  // Going by these status texts, count then position: two records, with the first one current.
  EXPECT_EQ(book.StatusText(), "2:1");
  EXPECT_EQ(book.Current(), book.First());
  EXPECT_EQ(book.Record(1).vnev.View(), "B");
  EXPECT_TRUE(book.Modified());
  EXPECT_TRUE(prompts.asked.empty());

  TAdatlapLista untouched;
  // Importing nothing leaves an empty book unmodified.
  ImportIntoBook(untouched, {}, prompts);
  EXPECT_EQ(untouched.StatusText(), "0:0");
  EXPECT_FALSE(untouched.Modified());
}

TEST(ImportIntoBook, ARecordBeingEnteredStaysLastAndItsCommitFillsIt) {
  TAdatlapLista book;
  ScriptedPrompts prompts;
  book.BeginRecord();
  book.CommitRecord(Person("Első"), prompts);
  book.MoveFirst();
  book.BeginRecord();  // 1:2, awaiting its commit
  ImportIntoBook(book, {Person("Imp1"), Person("Imp2")}, prompts);
  // The two imports go in before the awaiting record, which stays current at position 4 while
  // three records are counted.
  EXPECT_EQ(book.StatusText(), "3:4");
  ASSERT_EQ(book.ListSize(), 4u);
  EXPECT_EQ(book.Current(), book.Last());
  EXPECT_TRUE(book.Last()->vnev.Empty());

  // The commit fills the blank last record instead of adding one after it.
  EXPECT_TRUE(book.CommitRecord(Person("Beírt"), prompts));
  EXPECT_EQ(book.Record(1).vnev.View(), "Imp1");
  EXPECT_EQ(book.Record(2).vnev.View(), "Imp2");
  EXPECT_EQ(book.Record(3).vnev.View(), "Beírt");
  EXPECT_EQ(book.StatusText(), "4:4");
}

TEST(ImportIntoBook, ABlankRecordLeftBehindIsNoRecordBeingEntered) {
  TAdatlapLista book;
  ScriptedPrompts prompts;
  book.BeginRecord();
  book.BeginRecord();
  book.CommitRecord(Person("Beírt"), prompts);  // the first begun record stays, blank
  // No record awaits a commit, so the import goes at the very end, and the blank record is not
  // counted.
  ImportIntoBook(book, {Person("Imp")}, prompts);
  ASSERT_EQ(book.ListSize(), 3u);
  EXPECT_EQ(book.Record(1).vnev.View(), "Beírt");
  EXPECT_EQ(book.Record(2).vnev.View(), "Imp");
  EXPECT_EQ(book.Count(), 2);
}

// What the window shows and counts of a book, and every record's texts.
struct BookState {
  // Each record's vnev, in list order.
  std::vector<std::string> surnames;
  std::int32_t count = 0;
  std::int32_t position = 0;
  // Index of the current record, empty when there is none.
  std::optional<std::size_t> current;
  bool begun = false;
  bool operator==(const BookState&) const = default;
};

BookState StateOf(const TAdatlapLista& book) {
  BookState state{{}, book.Count(), book.Position(), book.CurrentIndex(), book.BegunRecordAwaits()};
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    state.surnames.emplace_back(book.Record(i).vnev.View());
  }
  return state;
}

TEST(ImportIntoBook, RemovingTheImportedRecordsGivesTheBookBack) {
  const struct {
    const char* name;
    std::function<void(TAdatlapLista&, TBookPrompts&)> setup;
  } cases[] = {
      {"empty", [](TAdatlapLista&, TBookPrompts&) {}},
      {"first of two current",
       [](TAdatlapLista& book, TBookPrompts& prompts) {
         for (const char* name : {"A", "B"}) {
           book.BeginRecord();
           book.CommitRecord(Person(name), prompts);
         }
         book.MoveFirst();
       }},
      {"a record being entered, current",
       [](TAdatlapLista& book, TBookPrompts& prompts) {
         book.BeginRecord();
         book.CommitRecord(Person("A"), prompts);
         book.BeginRecord();
       }},
      {"a record being entered, the first current",
       [](TAdatlapLista& book, TBookPrompts& prompts) {
         book.BeginRecord();
         book.CommitRecord(Person("A"), prompts);
         book.BeginRecord();
         book.MoveFirst();
       }},
      {"a blank record left behind",
       [](TAdatlapLista& book, TBookPrompts& prompts) {
         book.BeginRecord();
         book.BeginRecord();
         book.CommitRecord(Person("A"), prompts);
       }},
  };
  for (const auto& c : cases) {
    TAdatlapLista book;
    ScriptedPrompts prompts;
    c.setup(book, prompts);
    const BookState before = StateOf(book);
    // Appended records go in before an awaiting record, so the first of them lands one place
    // before the end of the list.
    const std::size_t at = book.ListSize() - (book.BegunRecordAwaits() ? 1 : 0);
    book.AppendCommittedRecords({Person("Imp1"), Person("Imp2"), Person("")});
    // Cleared here so the next check shows that the removal itself marks the book modified.
    book.SetModified(false);
    book.RemoveCommittedRecords(at, 3);
    EXPECT_EQ(StateOf(book), before) << c.name;
    EXPECT_TRUE(book.Modified()) << c.name;
    if (before.begun) {
      // The record being entered still takes its commit.
      EXPECT_TRUE(book.CommitRecord(Person("Beírt"), prompts)) << c.name;
      EXPECT_EQ(book.Last()->vnev.View(), "Beírt") << c.name;
      EXPECT_EQ(book.Count(), before.count + 1) << c.name;
    }
  }
}

TEST(ImportIntoBook, AutosaveSavesTheWholeBookOnce) {
  ScratchDir dir;
  WriteBytes(dir.File("b.cir"), BookBytes({Person("Régi")}));
  TAdatlapLista bound;
  // A book opened from a file, so autosave has a place to write.
  bound.OpenBook(dir.File("b.cir"));
  bound.SetAutoSave(true);
  ScriptedPrompts prompts;
  ImportIntoBook(bound, {Person("Új1"), Person("Új2")}, prompts);
  // The whole book is saved once with no question asked, and it is left unmodified.
  EXPECT_FALSE(bound.Modified());
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(ReadBytes(dir.File("b.cir")),
            BookBytes({Person("Régi"), Person("Új1"), Person("Új2")}));

  // Without a file, the commit's question first: No leaves the book modified, Yes saves it.
  TAdatlapLista unbound;
  unbound.SetAutoSave(true);
  // With no answer scripted, the commit's question leaves the book modified.
  ImportIntoBook(unbound, {Person("X")}, prompts);
  EXPECT_TRUE(unbound.Modified());
  EXPECT_EQ(prompts.asked, std::vector<std::string>{booktexts::kAutosaveCaption});
  EXPECT_EQ(prompts.last_text, booktexts::kAutosaveQuestion);

  prompts.asked.clear();
  prompts.answers = {TAnswer::Yes};
  // Yes leads to a request for a file name, which is answered here.
  prompts.file_names = {dir.File("uj.cir")};
  ImportIntoBook(unbound, {Person("Y")}, prompts);
  EXPECT_FALSE(unbound.Modified());
  // The saved file also holds X from the earlier import.
  EXPECT_EQ(ReadBytes(dir.File("uj.cir")), BookBytes({Person("X"), Person("Y")}));
}

TEST(ImportIntoBook, ImportAcrossChunksSavesTheSameBytesAsOneByOne) {
  // More records than one chunk of the store holds, behind one already there: the saved file has
  // every link word as a book grown one record at a time would.
  ScratchDir dir;
  WriteBytes(dir.File("b.cir"), BookBytes({Person("Régi")}));
  TAdatlapLista book;
  book.OpenBook(dir.File("b.cir"));
  book.SetAutoSave(true);
  std::vector<TAdatlap> imported;
  // kChunkRecords plus two reaches into a second chunk.
  for (std::size_t i = 0; i < RecordStore::kChunkRecords + 2; ++i) {
    imported.push_back(Person("Új" + std::to_string(i)));
  }
  ScriptedPrompts prompts;
  ImportIntoBook(book, imported, prompts);
  imported.insert(imported.begin(), Person("Régi"));
  EXPECT_TRUE(ReadBytes(dir.File("b.cir")) == BookBytes(imported));
}

}  // namespace
}  // namespace cimtekercs::interchange
