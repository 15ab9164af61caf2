// Correcting a kept book: replacing, deleting and putting back records, and saving the change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "phonebook/ioerror.h"
#include "phonebook/recordedit.h"
#include "phonebook/recordstore.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::Person;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;

// Everything a change may touch, to compare before and after.
struct State {
  // Surnames of every record in the list, begun blanks included.
  std::vector<std::string> surnames;
  std::int32_t count;
  std::int32_t position;
  // 0-based index of the current record, or nullopt when there is none.
  std::optional<std::size_t> current;
  // Whether a begun record still waits for its commit.
  bool begun;
  bool operator==(const State&) const = default;
};

State StateOf(const TAdatlapLista& book) {
  State s{{}, book.Count(), book.Position(), book.CurrentIndex(), book.BegunRecordAwaits()};
  for (std::size_t i = 0; i < book.ListSize(); ++i)
    s.surnames.push_back(book.Record(i).vnev.Text());
  return s;
}

// Checks that links follow the list order: record i's prev holds i, its 1-based previous number (0
// for the first), and its next holds i + 2 (0 for the last). Three records give (0,2), (1,3),
// (2,0).
bool LinksRight(const TAdatlapLista& book) {
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    const TAdatlap& r = book.Record(i);
    if (r.PrevLink() != i) return false;
    if (r.NextLink() != (i + 1 < book.ListSize() ? i + 2 : 0)) return false;
  }
  return true;
}

// Builds a book from a script: a name commits a record, "+" begins one, "++" begins two (the first
// left behind blank), "+=" begins two and commits the second as "Kiss".
void Build(TAdatlapLista& book, const std::vector<std::string>& script) {
  // The prompts are never filled in: autosave is off in every built book, so no commit asks
  // anything.
  ScriptedPrompts prompts;
  for (const std::string& step : script) {
    if (step == "+") {
      book.BeginRecord();
    } else if (step == "+=") {
      book.BeginRecord();
      book.BeginRecord();
      book.CommitRecord(Person("Kiss"), prompts);
    } else {
      book.BeginRecord();
      book.CommitRecord(Person(step), prompts);
    }
  }
}

struct DeleteCase {
  const char* what;
  std::vector<std::string> script;
  // A 1-based number, passed to UgrasAdottSzamura.
  std::size_t current;  // made current (by number) before the delete
  std::size_t index;
  State after;
  bool modified;  // the delete sets Modified (the book starts unmodified)
};

// Each case deletes one record, checks the resulting state and links, then reinserts what
// DeleteRecord returned and expects exactly the earlier state. Deleting the current last record
// moves onto the one before. Deleting a waiting begun record leaves Modified unset. A blank left
// by a second Begin was never counted, so deleting it keeps the count at 2, while deleting "Kiss"
// lowers it to 1.
TEST(DeleteRecord, KeepsCountPositionAndCurrentConsistentAndInsertPutsItBack) {
  const DeleteCase cases[] = {
      {"middle", {"a", "b", "c"}, 2, 1, {{"a", "c"}, 2, 2, 1, false}, true},
      {"first", {"a", "b", "c"}, 1, 0, {{"b", "c"}, 2, 1, 0, false}, true},
      {"last: the one before", {"a", "b", "c"}, 3, 2, {{"a", "b"}, 2, 2, 1, false}, true},
      {"only record: empty state", {"a"}, 1, 0, {{}, 0, 0, std::nullopt, false}, true},
      {"begun record is abandoned", {"a", "b", "+"}, 3, 2, {{"a", "b"}, 2, 2, 1, false}, false},
      {"before a begun record", {"a", "+"}, 1, 0, {{""}, 0, 1, 0, true}, true},
      {"blank left by a second begin", {"+=", "b"}, 1, 0, {{"Kiss", "b"}, 2, 1, 0, false}, true},
      {"Kiss after a left blank", {"+=", "b"}, 2, 1, {{"", "b"}, 1, 2, 1, false}, true},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    TAdatlapLista book;
    Build(book, c.script);
    book.UgrasAdottSzamura(static_cast<std::int32_t>(c.current));
    // Cleared after building so that only the delete can set it.
    book.SetModified(false);
    const State before = StateOf(book);

    const auto removed = book.DeleteRecord(c.index);
    EXPECT_EQ(StateOf(book), c.after);
    EXPECT_EQ(book.Modified(), c.modified);
    EXPECT_TRUE(LinksRight(book));

    book.InsertRecord(removed);
    EXPECT_EQ(StateOf(book), before);
    EXPECT_TRUE(LinksRight(book));
    EXPECT_EQ(book.Modified(), c.modified);
  }
}

// AbandonBegunRecord returns something only while a begun record waits. After it, a commit fails
// and a second abandon gives nullopt. A begun record that is deleted and reinserted waits again
// and takes the commit.
TEST(DeleteRecord, AnAbandonedBegunRecordLeavesNoCommitBehindAndAReinsertedOneAwaitsAgain) {
  TAdatlapLista book;
  ScriptedPrompts prompts;
  Build(book, {"a", "+"});
  EXPECT_FALSE(book.AbandonBegunRecord() == std::nullopt);
  EXPECT_EQ(book.StatusText(), "1:1");
  EXPECT_FALSE(book.CommitRecord(Person("x"), prompts));
  EXPECT_EQ(book.AbandonBegunRecord(), std::nullopt);

  book.BeginRecord();
  const auto removed = book.DeleteRecord(1);
  book.InsertRecord(removed);
  EXPECT_TRUE(book.CommitRecord(Person("b"), prompts));
  EXPECT_EQ(StateOf(book), (State{{"a", "b"}, 2, 2, 1, false}));
}

// ReplaceTexts returns the full old record, so putting it back restores every byte, stray ones
// included. The count, position and current record stay as they were.
TEST(ReplaceTexts, ChangesOnlyTheTextsAndGivesBackEveryOldByte) {
  TAdatlapLista book;
  Build(book, {"a", "b", "c"});
  book.UgrasAdottSzamura(3);
  book.SetModified(false);
  // An old record from a file may hold stray bytes after its texts: they come back too.
  TAdatlap stray = book.Record(1);
  // Byte 30 lies after the one-letter surname, where Text never looks.
  stray.vnev.bytes[30] = 'Z';
  book.ReplaceTexts(1, stray);
  const TAdatlap original = book.Record(1);

  const TAdatlap old = book.ReplaceTexts(1, Person("Bé", "Kata"));
  EXPECT_EQ(StateOf(book), (State{{"a", "Bé", "c"}, 3, 3, 2, false}));
  EXPECT_EQ(book.Record(1).knev.Text(), "Kata");
  EXPECT_TRUE(book.Modified());
  EXPECT_TRUE(LinksRight(book));

  book.ReplaceTexts(1, old);
  EXPECT_EQ(std::memcmp(&book.Record(1), &original, sizeof original), 0);
}

// Each record's vnev bytes hold its own number, so order can be checked after erasing and
// reinserting at the start, at either side of a chunk boundary, and at the end.
TEST(RecordStore, EraseAndInsertAcrossChunkBoundaries) {
  constexpr std::size_t kSize = 2 * RecordStore::kChunkRecords + 3;
  const auto number = [](const TAdatlap& r) {
    std::size_t n = 0;
    std::memcpy(&n, r.vnev.bytes, sizeof n);
    return n;
  };
  // The first record out of place, or kSize when every one is where it should be.
  const auto first_wrong = [&](const RecordStore& store, std::size_t erased) {
    for (std::size_t i = 0; i < store.Size(); ++i) {
      const bool links =
          store[i].PrevLink() == i && store[i].NextLink() == (i + 1 < store.Size() ? i + 2 : 0);
      // After an erase at erased, records from there on must hold the number one higher. Passing
      // kSize as erased expects every record to hold its own index.
      if (number(store[i]) != (i < erased ? i : i + 1) || !links) return i;
    }
    return kSize;
  };
  const std::size_t at[] = {0, RecordStore::kChunkRecords - 1, RecordStore::kChunkRecords,
                            RecordStore::kChunkRecords + 1, kSize - 1};
  for (const std::size_t index : at) {
    SCOPED_TRACE(index);
    RecordStore store;
    for (std::size_t i = 0; i < kSize; ++i)
      std::memcpy(store.AppendZeroed().vnev.bytes, &i, sizeof i);
    const TAdatlap removed = store[index];
    store.Erase(index);
    EXPECT_EQ(store.Size(), kSize - 1);
    EXPECT_EQ(first_wrong(store, index), kSize);
    store.Insert(index, removed);
    EXPECT_EQ(store.Size(), kSize);
    EXPECT_EQ(first_wrong(store, kSize), kSize);
  }
}

class ChangeSaveTest : public ::testing::Test {
 protected:
  // The book is saved once and marked unmodified, so each test starts from a bound book whose file
  // matches it.
  void SetUp() override {
    Build(book, {"Kovács", "Nagy", "Szabó"});
    prompts.file_names = {dir.File("book.cir")};
    ASSERT_TRUE(book.SaveBook(prompts));
    book.SetModified(false);
  }
  std::string FileBytes() { return ReadBytes(dir.File("book.cir")); }

  ScratchDir dir;
  ScriptedPrompts prompts;
  TAdatlapLista book;
};

// With autosave, SaveAfterChange rewrites the whole file: two records remain, and neither "Kov"
// nor "Nagy" survives past the end.
TEST_F(ChangeSaveTest, AutosaveWritesTheWholeListAndLeavesNoOldBytes) {
  book.SetAutoSave(true);
  book.ReplaceTexts(0, Person("Kiss"));
  EXPECT_TRUE(book.SaveAfterChange());
  EXPECT_FALSE(book.Modified());
  book.DeleteRecord(1);
  EXPECT_TRUE(book.SaveAfterChange());

  const std::string bytes = FileBytes();
  EXPECT_EQ(bytes.size(), 2 * kRecordSize);
  EXPECT_EQ(bytes.find("Kov"), std::string::npos);
  EXPECT_EQ(bytes.find("Nagy"), std::string::npos);
  TAdatlapLista reopened;
  reopened.OpenBook(dir.File("book.cir"));
  EXPECT_EQ(StateOf(reopened).surnames, (std::vector<std::string>{"Kiss", "Szabó"}));
}

// Without autosave, SaveAfterChange returns false, only marks the book modified, and leaves the
// file unchanged.
TEST_F(ChangeSaveTest, WithoutAutosaveTheChangeIsOnlyMarked) {
  const std::string saved = FileBytes();
  book.DeleteRecord(0);
  EXPECT_FALSE(book.SaveAfterChange());
  EXPECT_TRUE(book.Modified());
  EXPECT_EQ(FileBytes(), saved);
}

// After an unsaved delete, the file no longer matches the list, so the autosaved commit rewrites
// it in full instead of appending.
TEST_F(ChangeSaveTest, AnAutosavedCommitAfterAnUnsavedDeleteRewritesTheWholeFile) {
  book.DeleteRecord(0);
  book.SetAutoSave(true);
  book.BeginRecord();
  book.CommitRecord(Person("Tóth"), prompts);
  EXPECT_FALSE(book.Modified());
  TAdatlapLista reopened;
  reopened.OpenBook(dir.File("book.cir"));
  EXPECT_EQ(StateOf(reopened).surnames, (std::vector<std::string>{"Nagy", "Szabó", "Tóth"}));

  // Once whole again, the next commit appends as before.
  book.BeginRecord();
  book.CommitRecord(Person("Varga"), prompts);
  // Three records after the rewrite plus Varga appended make four.
  EXPECT_EQ(FileBytes().size(), 4 * kRecordSize);
}

TEST_F(ChangeSaveTest, AFailedSaveKeepsModified) {
  book.SetAutoSave(true);
  // This puts a fourth record at index 0, so the full save needs 4 * kRecordSize bytes.
  book.InsertRecord({0, Person("Új"), true, false});
  // The child process may write at most three records, so the save must fail. Exit 0 means a
  // TIOError came out and Modified stayed set. Exit 1 means it was cleared, and 2 means no error.
  const int status = testing::RunInChild(
      [&] {
        try {
          book.SaveAfterChange();
        } catch (const TIOError&) {
          return book.Modified() ? 0 : 1;
        }
        return 2;
      },
      {.file_size_limit = 3 * static_cast<long>(kRecordSize)});
  EXPECT_EQ(status, 0);
}

// CorrectedRecord takes from edited only the fields that differ from shown and keeps the rest from
// stored. "shown" held "Magyar" while stored held no country, so leaving the country untouched
// keeps stored's empty one. A changed telephone list replaces the whole stored list, hidden "333"
// included.
TEST(CorrectedRecord, TakesWhatTheUserChangedAndKeepsTheRest) {
  TAdatlap stored = Person("Kovácsné", "Anna");
  stored.vnev.bytes[20] = 'x';  // a stray byte after the text, as an old file may hold
  stored.tel[0].Store("111");
  stored.tel[2].Store("333");  // after an empty slot: stored, never shown
  stored.email[0].Store("a@b.hu");

  // What the fields held when the record was shown: the country box showed the last country.
  TAdatlap shown = Person("Kovácsné", "Anna");
  shown.orszag.Store("Magyar");
  shown.tel[0].Store("111");
  shown.email[0].Store("a@b.hu");

  struct Case {
    const char* what;
    void (*edit)(TAdatlap&);
    const char* vnev;
    const char* orszag;
    std::vector<std::string> tel;  // every slot's text up to the last non-empty one
  };
  const Case cases[] = {
      {"nothing", [](TAdatlap&) {}, "Kovácsné", "", {"111", "", "333"}},
      {"surname", [](TAdatlap& r) { r.vnev.Store("Kiss"); }, "Kiss", "", {"111", "", "333"}},
      {"country",
       [](TAdatlap& r) { r.orszag.Store("Egyéb"); },
       "Kovácsné",
       "Egyéb",
       {"111", "", "333"}},
      {"telephone list", [](TAdatlap& r) { r.tel[0].Store("222"); }, "Kovácsné", "", {"222"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAdatlap edited = shown;
    c.edit(edited);
    EXPECT_EQ(TextsDiffer(shown, edited), std::string(c.what) != "nothing");
    const TAdatlap result = CorrectedRecord(stored, shown, edited);
    EXPECT_EQ(result.vnev.Text(), c.vnev);
    EXPECT_EQ(result.knev.Text(), "Anna");
    EXPECT_EQ(result.orszag.Text(), c.orszag);
    EXPECT_EQ(result.Email(1), "a@b.hu");
    std::vector<std::string> tel;
    for (std::size_t n = 1; n <= kTelSlots; ++n) tel.emplace_back(result.Tel(n));
    while (!tel.empty() && tel.back().empty()) tel.pop_back();
    EXPECT_EQ(tel, c.tel);
    // Nothing but texts: no stray byte, no rest of a longer old text.
    for (std::size_t i = result.vnev.Length(); i < 40; ++i) EXPECT_EQ(result.vnev.bytes[i], 0);
  }
}

}  // namespace
}  // namespace cimtekercs
