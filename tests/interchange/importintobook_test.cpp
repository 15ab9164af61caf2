#include "interchange/importintobook.h"

#include <gtest/gtest.h>

#include "phonebook/booktexts.h"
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
  EXPECT_EQ(book.StatusText(), "2:1");
  EXPECT_EQ(book.Current(), book.First());
  EXPECT_EQ(book.Record(1).vnev.View(), "B");
  EXPECT_TRUE(book.Modified());
  EXPECT_TRUE(prompts.asked.empty());

  TAdatlapLista untouched;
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
  EXPECT_EQ(book.StatusText(), "3:4");
  ASSERT_EQ(book.ListSize(), 4u);
  EXPECT_EQ(book.Current(), book.Last());
  EXPECT_TRUE(book.Last()->vnev.Empty());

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
  ImportIntoBook(book, {Person("Imp")}, prompts);
  ASSERT_EQ(book.ListSize(), 3u);
  EXPECT_EQ(book.Record(1).vnev.View(), "Beírt");
  EXPECT_EQ(book.Record(2).vnev.View(), "Imp");
  EXPECT_EQ(book.Count(), 2);
}

TEST(ImportIntoBook, AutosaveSavesTheWholeBookOnce) {
  ScratchDir dir;
  WriteBytes(dir.File("b.cir"), BookBytes({Person("Régi")}));
  TAdatlapLista bound;
  bound.OpenBook(dir.File("b.cir"));
  bound.SetAutoSave(true);
  ScriptedPrompts prompts;
  ImportIntoBook(bound, {Person("Új1"), Person("Új2")}, prompts);
  EXPECT_FALSE(bound.Modified());
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(ReadBytes(dir.File("b.cir")),
            BookBytes({Person("Régi"), Person("Új1"), Person("Új2")}));

  // Without a file, the commit's question first: No leaves the book modified, Yes saves it.
  TAdatlapLista unbound;
  unbound.SetAutoSave(true);
  ImportIntoBook(unbound, {Person("X")}, prompts);
  EXPECT_TRUE(unbound.Modified());
  EXPECT_EQ(prompts.asked, std::vector<std::string>{booktexts::kAutosaveCaption});
  EXPECT_EQ(prompts.last_text, booktexts::kAutosaveQuestion);

  prompts.asked.clear();
  prompts.answers = {TAnswer::Yes};
  prompts.file_names = {dir.File("uj.cir")};
  ImportIntoBook(unbound, {Person("Y")}, prompts);
  EXPECT_FALSE(unbound.Modified());
  EXPECT_EQ(ReadBytes(dir.File("uj.cir")), BookBytes({Person("X"), Person("Y")}));
}

}  // namespace
}  // namespace cimtekercs::interchange
