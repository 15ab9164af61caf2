// Merging records: a value per field, slot lists joined, one undoable change of the book.
#include <gtest/gtest.h>

#include <cstring>

#include "duplicates/recordmerge.h"
#include "phonebook/recordedit.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::duplicates {
namespace {

using testing::Person;

std::vector<std::string> TelList(const TAdatlap& r) { return ReadSlotList(r.tel); }
std::vector<std::string> EmailList(const TAdatlap& r) { return ReadSlotList(r.email); }

TEST(RecordMerge, FirstRecordsValuesArePreferredAndEmptyFieldsFilled) {
  TAdatlap first = Person("Kov\xE1" "cs", "Anna");
  first.varos.Store("Budapest");
  TAdatlap second = Person("Kovacs", "Anna");
  second.varos.Store("Szeged");
  second.utca.Store("F\xF4 utca");
  second.irsz.Store("6720");
  // The first record's values are preferred, and a field empty there (street, postcode) is filled
  // from the second record.
  const std::vector<TAdatlap> records{first, second};
  const TFieldChoices preferred = PreferredChoices(records);
  const auto merged = MergeRecords(records, preferred);
  EXPECT_EQ(merged.texts.vnev.Text(), "Kov\xE1" "cs");
  EXPECT_EQ(merged.texts.varos.Text(), "Budapest");
  EXPECT_EQ(merged.texts.utca.Text(), "F\xF4 utca");
  EXPECT_EQ(merged.texts.irsz.Text(), "6720");

  TFieldChoices picked = preferred;
  // Picking source 1 takes the second record's value even where the first record has one.
  picked[kVaros] = 1;
  picked[kVnev] = 1;
  const auto chosen = MergeRecords(records, picked);
  EXPECT_EQ(chosen.texts.varos.Text(), "Szeged");
  EXPECT_EQ(chosen.texts.vnev.Text(), "Kovacs");
  // Nothing of an older, longer text stays behind its end.
  EXPECT_EQ(std::string(chosen.texts.vnev.bytes + 6, 34), std::string(34, '\0'));
}

TEST(RecordMerge, SlotListsAreJoinedWithoutRepeatsAndTheRestIsNamed) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> tels;
    std::vector<std::string> joined;
    std::vector<std::string> left_out;
  };
  const Case cases[] = {
      {"same digits are one number", {{"06 1 234 5678", "111"}, {"+36-1-234-5678", "222"}},
       {"06 1 234 5678", "111", "222"}, {}},
      {"a slot after an empty one counts", {{"", "333"}, {"444"}}, {"333", "444"}, {}},
      {"ten slots, the rest named",
       {{"1", "2", "3", "4", "5", "6", "7", "8"}, {"9", "1", "10", "11", "12"}},
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {"11", "12"}},
  };
  for (const Case& c : cases) {
    std::vector<TAdatlap> records;
    for (const auto& tel : c.tels) {
      TAdatlap r = Person("X");
      StoreSlotList(r.tel, tel);
      records.push_back(r);
    }
    const auto merged = MergeRecords(records, PreferredChoices(records));
    EXPECT_EQ(TelList(merged.texts), c.joined) << c.what;
    std::vector<std::string> left;
    for (const auto& item : merged.left_out) {
      // Every left-out item here comes from the phone list, since only tel overflows.
      EXPECT_EQ(item.list, TLeftOut::List::Tel);
      left.push_back(item.value);
    }
    EXPECT_EQ(left, c.left_out) << c.what;
  }
  TAdatlap a = Person("A");
  StoreSlotList(a.email, {"Anna@K.hu"});
  StoreSlotList(a.web, {"k.hu"});
  TAdatlap b = Person("B");
  StoreSlotList(b.email, {"anna@k.hu", "a@b.hu"});
  StoreSlotList(b.web, {"K.HU", "b.hu"});
  // E-mail and web entries that differ only in case count as one, and the first record's spelling
  // is kept.
  const auto merged = MergeRecords({a, b}, PreferredChoices({a, b}));
  EXPECT_EQ(EmailList(merged.texts), (std::vector<std::string>{"Anna@K.hu", "a@b.hu"}));
  EXPECT_EQ(ReadSlotList(merged.texts.web), (std::vector<std::string>{"k.hu", "b.hu"}));
}

TEST(RecordMerge, AMergeIsOneChangeThatUndoesExactly) {
  TAdatlapLista book;
  book.AppendCommittedRecords({Person("A"), Person("Kiss", "Ede"), Person("B"), Person("Ede", "Kiss"),
                               Person("C"), Person("kiss", "ede")});
  book.SetModified(false);
  std::vector<TAdatlap> texts;
  for (std::size_t i = 0; i < book.ListSize(); ++i) texts.push_back(book.Record(i));
  const auto revision = book.Revision();

  TAdatlap merged = Person("Kiss", "Ede");
  merged.varos.Store("P\xE9" "cs");
  // The step keeps index 1 and removes 5 and 3, which need not be listed in order, leaving 4
  // records.
  const TMergeUndo undo = ApplyMerge(book, {{1, merged, {5, 3}}});
  ASSERT_EQ(book.ListSize(), 4u);
  EXPECT_EQ(book.Count(), 4);
  EXPECT_TRUE(book.Modified());
  EXPECT_NE(book.Revision(), revision);
  EXPECT_EQ(book.Record(1).varos.Text(), "P\xE9" "cs");
  // B and C move up to close the gaps left by the removed records.
  EXPECT_EQ(book.Record(2).vnev.Text(), "B");
  EXPECT_EQ(book.Record(3).vnev.Text(), "C");
  EXPECT_EQ(MergedPlace(undo), 1u);
  // The position is one more than the index of the merged record.
  EXPECT_EQ(book.Position(), 2);  // the merged record is shown

  RevertMerge(book, undo);
  // The undo restores all six records at their old indices with unchanged texts.
  ASSERT_EQ(book.ListSize(), texts.size());
  EXPECT_EQ(book.Count(), 6);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_FALSE(TextsDiffer(book.Record(i), texts[i])) << i;
  }

  // A merged record whose place is after a leaving one moves up.
  const TMergeUndo later = ApplyMerge(book, {{3, merged, {1}}});
  EXPECT_EQ(MergedPlace(later), 2u);
  EXPECT_EQ(book.Record(2).varos.Text(), "P\xE9" "cs");
}

TEST(RecordMerge, AMergeNamingAMissingOrRepeatedRecordChangesNothing) {
  TAdatlapLista book;
  book.AppendCommittedRecords({Person("A"), Person("B")});
  // Starting a record adds a third, still being entered, at index 2.
  book.BeginRecord();
  book.SetModified(false);
  // Each refused merge must throw before any change: the list stays at three records and the book
  // unmodified.
  const auto refused = [&](std::vector<TMergeStep> steps) {
    EXPECT_THROW(ApplyMerge(book, steps), std::invalid_argument);
    EXPECT_EQ(book.ListSize(), 3u);
    EXPECT_FALSE(book.Modified());
  };
  refused({{0, Person("A"), {2}}});  // the record being entered
  refused({{0, Person("A"), {0}}});
  // Record 1 is removed by the first step and is also the place of the second step.
  refused({{0, Person("A"), {1}}, {1, Person("B"), {}}});
  // Place 5 does not exist in a list of three.
  refused({{5, Person("A"), {1}}});
}

}  // namespace
}  // namespace cimtekercs::duplicates
