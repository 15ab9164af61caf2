#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "phonebook/extras.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::Person;
using testing::ScriptedPrompts;

ExtrasPtr NoteOf(const std::string& text) {
  auto extras = std::make_shared<TExtras>();
  extras->properties.push_back({"NOTE", "", text});
  return extras;
}

// Each record's surname and its note ("-" for none), in list order.
std::vector<std::string> Rows(const TAdatlapLista& book) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    const TExtras* extras = book.Extras(i);
    rows.push_back(book.Record(i).vnev.Text() + ":" +
                   (extras ? extras->Value("NOTE").value_or("?") : std::string("-")));
  }
  return rows;
}

using Rows_ = std::vector<std::string>;

TEST(Extras, MoveWithTheirRecordThroughEveryListChange) {
  TAdatlapLista book;
  book.AppendCommittedRecords({Person("A"), Person("B"), Person("C")},
                              {NoteOf("a"), nullptr, NoteOf("c")});
  EXPECT_EQ(Rows(book), (Rows_{"A:a", "B:-", "C:c"}));

  const auto removed = book.DeleteRecord(0);
  EXPECT_EQ(Rows(book), (Rows_{"B:-", "C:c"}));
  book.InsertRecord(removed);  // undo
  EXPECT_EQ(Rows(book), (Rows_{"A:a", "B:-", "C:c"}));

  book.Reorder({2, 0, 1});
  EXPECT_EQ(Rows(book), (Rows_{"C:c", "A:a", "B:-"}));

  // A commit keeps the extras given to the begun record; a begun record awaiting its commit
  // stays last when an import comes in, and the imported records keep theirs.
  ScriptedPrompts prompts;
  book.BeginRecord();
  book.ReplaceExtras(book.ListSize() - 1, NoteOf("d"));
  book.AppendCommittedRecords({Person("E")}, {NoteOf("e")});
  book.CommitRecord(Person("D"), prompts);
  EXPECT_EQ(Rows(book), (Rows_{"C:c", "A:a", "B:-", "E:e", "D:-"}));

  book.RemoveCommittedRecords(1, 2);
  EXPECT_EQ(Rows(book), (Rows_{"C:c", "E:e", "D:-"}));

  // Replacing the texts keeps the extras; replacing the extras gives back the old ones to undo.
  book.ReplaceTexts(0, Person("CC"));
  const ExtrasPtr old = book.ReplaceExtras(0, NoteOf("cc"));
  EXPECT_EQ(Rows(book), (Rows_{"CC:cc", "E:e", "D:-"}));
  book.ReplaceExtras(0, old);
  EXPECT_EQ(Rows(book), (Rows_{"CC:c", "E:e", "D:-"}));

  book.ClearBook();
  book.AppendCommittedRecords({Person("X")});
  EXPECT_EQ(Rows(book), (Rows_{"X:-"}));
}

TEST(Extras, WholeTextsCountOnlyWhileTheRecordHoldsTheirCut) {
  TAdatlap record = Person("Kiss");
  record.email[0].Store("zsuzsanna.kiss@egyet");
  TExtras extras;
  extras.whole.push_back({kFieldEmail, "zsuzsanna.kiss@egyetem.example.hu"});
  EXPECT_EQ(FieldTextOf(record, &extras, kFieldEmail), "zsuzsanna.kiss@egyetem.example.hu");
  EXPECT_EQ(FieldTextOf(record, &extras, kFieldVnev), "Kiss");
  record.email[0].Store("other@example.hu");  // edited since: the record's text counts
  EXPECT_EQ(FieldTextOf(record, &extras, kFieldEmail), "other@example.hu");
  EXPECT_EQ(FieldTextOf(record, nullptr, kFieldEmail), "other@example.hu");
}

TEST(Extras, SetRemoveAndEscapes) {
  TExtras e;
  e.properties = {{"NOTE", "", "a"}, {"ITEM1.NOTE", ";X=1", "b"}, {"ORG", "", "Cég"}};
  e.Set("note", "c");
  EXPECT_EQ(e.properties, (std::vector<TExtraProperty>{{"NOTE", "", "c"}, {"ORG", "", "Cég"}}));
  e.Set("TITLE", "t");
  e.Remove("org");
  EXPECT_EQ(e.properties, (std::vector<TExtraProperty>{{"NOTE", "", "c"}, {"TITLE", "", "t"}}));
  const std::string text = "egy, kettő; \\ három\r\nnégy\növ";
  EXPECT_EQ(EscapedValue(text), "egy\\, kettő\\; \\\\ három\\nnégy\\növ");
  EXPECT_EQ(UnescapedValue(EscapedValue(text)), "egy, kettő; \\ három\nnégy\növ");
}

}  // namespace
}  // namespace cimtekercs
