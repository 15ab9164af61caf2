// Searching what a vCard book keeps beside its records: the note and the groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "search/extrasmatch.h"
#include "search/searchrun.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

std::string Ansi(std::string_view utf8) {
  return ansitext::FromUtf8(utf8);
}

struct Person {
  const char* vnev;
  const char* note;    // UTF-8, "" for none
  const char* groups;  // the CATEGORIES value, "" for none
};

// Records with their notes and groups, as a vCard book holds them.
class Book {
 public:
  explicit Book(const std::vector<Person>& people) {
    std::vector<TAdatlap> records;
    for (const Person& p : people) records.push_back(testing::Person(Ansi(p.vnev), "X"));
    store_ = testing::StoreOf(records);
    for (std::size_t i = 0; i < people.size(); ++i) {
      auto extras = std::make_shared<TExtras>();
      if (*people[i].note) extras->properties.push_back({"NOTE", "", people[i].note});
      if (*people[i].groups) extras->properties.push_back({"CATEGORIES", "", people[i].groups});
      column_.Set(i, extras, people.size());
    }
  }
  StoreRecordSource Source() const { return StoreRecordSource(store_, &column_); }
  StoreRecordSource WithoutExtras() const { return StoreRecordSource(store_); }

 private:
  RecordStore store_;
  ExtrasColumn column_;
};

class Rows : public TRowSink {
 public:
  void Row(std::int32_t number, std::string_view label, std::string_view value) override {
    rows.push_back(std::to_string(number) + "|" + std::string(label) + "|" +
                   ansitext::ToUtf8(value));
  }
  std::vector<std::string> rows;
};

const Book& Sample() {
  static const Book book({{"Kovács", "Horgászklub titkára.\\nSzületett: Győr", "Család,Klub"},
                          {"Nagy", "", "klub"},
                          {"Kiss", "Nagy Ilona barátja", "Klubtagok"},
                          {"Tóth", "", ""},
                          {"Szabó", "Győri ismerős", "Család"}});
  return book;
}

std::vector<std::string> Detailed(const RecordSource& source, const char* group, const char* note,
                                  TKeresesiFeltetelek options = {}) {
  TReszletesMinta minta;
  minta.csoport.Store(Ansi(group));
  minta.megjegyzes.Store(Ansi(note));
  Rows rows;
  DetailedSearch(source, 1, minta, options, rows);
  return rows.rows;
}

TEST(GroupSearch, AGroupIsEqualAfterFoldingNeverAPrefixAndCombinesWithOtherEntries) {
  TKeresesiFeltetelek case_sensitive;
  case_sensitive.CaseSensitive = true;
  TKeresesiFeltetelek whole;
  whole.WholeField = true;
  struct Case {
    const char* group;
    TKeresesiFeltetelek options;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The value is the group that matched, as each card spells it.
      {"klub", {}, {"1|C|Klub", "2|C|klub"}},  // not "Klubtagok"
      {"KLUB", whole, {"1|C|Klub", "2|C|klub"}},
      {"csalad", {}, {"1|C|Család", "5|C|Család"}},  // accents folded as in the quick search
      {"Klub", case_sensitive, {"1|C|Klub"}},
      {"Klu", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(Detailed(Sample().Source(), c.group, "", c.options), c.expected);
  }
  // With another entry: letters in the described order, the group's last, and the row names whose
  // the hit is, as with the record's entries alone.
  TReszletesMinta minta;
  minta.vnev.Store("sz");
  minta.csoport.Store(Ansi("Család"));
  Rows rows;
  DetailedSearch(Sample().Source(), 1, minta, {}, rows);
  EXPECT_EQ(rows.rows, std::vector<std::string>{"5|VC|Szabó X"});
  // With the note: the group still.
  EXPECT_EQ(Detailed(Sample().Source(), "klub", "horg"), std::vector<std::string>{"1|CM|Klub"});
  // A book without extras (.cir) has no groups.
  EXPECT_TRUE(Detailed(Sample().WithoutExtras(), "Klub", "").empty());
}

const std::string kKovacsNote = "Horgászklub titkára. Született: Győr";

TEST(NoteSearch, DetailedEntryStandsAtAWordStartWholeWordsWithWholeField) {
  TKeresesiFeltetelek whole;
  whole.WholeField = true;
  struct Case {
    const char* note;
    TKeresesiFeltetelek options;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The value is the note that matched, in one line, as a group search shows the group.
      // After a line break, at the start:
      {"gyor", {}, {"1|M|" + kKovacsNote, "5|M|Győri ismerős"}},
      {"gyor", whole, {"1|M|" + kKovacsNote}},         // "Győri" is not the whole word
      {"klub", {}, {}},                                // inside "Horgászklub": not a word start
      {"nagy ilona", {}, {"3|M|Nagy Ilona barátja"}},  // blanks are ordinary characters
      // A line break reads as a blank, as the results row shows the note.
      {"titkára. Született", whole, {"1|M|" + kKovacsNote}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Detailed(Sample().Source(), "", c.note, c.options), c.expected);
  }
}

TEST(NoteSearch, QuickSearchComparesTheNoteLastAndShowsItInOneLine) {
  TKeresesiFeltetelek options;
  options.Fields.megjegyzes = true;
  Rows rows;
  QuickSearch(Sample().Source(), 1, Ansi("nagy gyor"), options, rows);
  EXPECT_EQ(rows.rows, (std::vector<std::string>{
                           "1|Megjegyzés|Horgászklub titkára. Született: Győr", "2|Vezetéknév|Nagy",
                           "3|Megjegyzés|Nagy Ilona barátja", "5|Megjegyzés|Győri ismerős"}));
  // Distinct off: a record's name and its note are both rows, the note after.
  options.Distinct = false;
  rows.rows.clear();
  QuickSearch(Sample().Source(), 1, Ansi("kiss nagy"), options, rows);
  EXPECT_EQ(rows.rows, (std::vector<std::string>{"2|Vezetéknév|Nagy", "3|Vezetéknév|Kiss",
                                                 "3|Megjegyzés|Nagy Ilona barátja"}));
  // Whole-field: the whole text as whole words of the note.
  options.WholeField = true;
  rows.rows.clear();
  QuickSearch(Sample().Source(), 1, Ansi("nagy ilona"), options, rows);
  EXPECT_EQ(rows.rows, std::vector<std::string>{"3|Megjegyzés|Nagy Ilona barátja"});
  // Off by default.
  rows.rows.clear();
  QuickSearch(Sample().Source(), 1, Ansi("gyor"), TKeresesiFeltetelek{}, rows);
  EXPECT_TRUE(rows.rows.empty());
}

TEST(NoteSearch, FoldedAtWordStartEdges) {
  const TFoldTable& table = NormaliseTable(true, false);
  struct Case {
    const char* text;
    const char* folded;
    bool whole;
    bool expected;
  };
  const Case cases[] = {
      {"abc", "abc", true, true},    {"abc", "abcd", false, false}, {"x-abc", "abc", true, true},
      {"xabc", "abc", false, false}, {"abcd", "abc", true, false},  {"abcd abc", "abc", true, true},
      {"", "a", false, false},       {"a", "", false, false},       {"Éva", "eva", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.folded);
    EXPECT_EQ(FoldedAtWordStart(table, Ansi(c.text), c.folded, c.whole), c.expected);
  }
}

// A group's members asked with names (as the results window asks): the group that matched is the
// value, whose the hit is the name.
TEST(GroupSearch, RowsWithNamesShowTheGroupAndTheName) {
  class NamedRows : public TRowSink {
   public:
    void Row(std::int32_t, std::string_view, std::string_view) override {
      ADD_FAILURE() << "a row without its name";
    }
    void NamedRow(std::int32_t number, std::string_view label, std::string_view value,
                  std::string_view name) override {
      rows.push_back(std::to_string(number) + "|" + std::string(label) + "|" +
                     ansitext::ToUtf8(value) + "|" + ansitext::ToUtf8(name));
    }
    std::vector<std::string> rows;
  } rows;
  TReszletesMinta minta;
  minta.csoport.Store("KLUB");
  TKeresesiFeltetelek options;
  options.Names = true;
  DetailedSearch(Sample().Source(), 1, minta, options, rows);
  EXPECT_EQ(rows.rows, (std::vector<std::string>{"1|C|Klub|Kovács X", "2|C|klub|Nagy X"}));
  // So does a note search: the note as the value, whose it is as the name.
  rows.rows.clear();
  minta.csoport.Store("");
  minta.megjegyzes.Store("barat");
  DetailedSearch(Sample().Source(), 1, minta, options, rows);
  EXPECT_EQ(rows.rows, std::vector<std::string>{"3|M|Nagy Ilona barátja|Kiss X"});
}

TEST(DetailedRows, ShowTheWholeNamesOfAVCardBook) {
  // A surname longer than its field: the record holds its cut, the extras the whole.
  const std::string whole = "Bodnárné Szentgyörgyvölgyi-Hatvanpusztai Erzsébet";
  TAdatlap record = testing::Person(Ansi(whole), "Anna");
  const RecordStore store = testing::StoreOf({record});
  ExtrasColumn column;
  auto extras = std::make_shared<TExtras>();
  extras->whole.push_back({kFieldVnev, whole});
  extras->properties.push_back({"CATEGORIES", "", "Klub"});
  column.Set(0, extras, 1);
  TReszletesMinta minta;
  minta.knev.Store("Anna");
  minta.csoport.Store("Klub");
  Rows rows;
  DetailedSearch(StoreRecordSource(store, &column), 1, minta, {}, rows);
  EXPECT_EQ(rows.rows, std::vector<std::string>{"1|KC|" + whole + " Anna"});
}

TEST(GroupSearch, TheBooksGroupsAreOfferedOnceEachInFoldedOrder) {
  // "klub" is the group "Klub" written otherwise: the first spelling stands for both.
  EXPECT_EQ(BookGroups(Sample().Source()),
            (std::vector<std::string>{"Család", "Klub", "Klubtagok"}));
  EXPECT_TRUE(BookGroups(Sample().WithoutExtras()).empty());
}

}  // namespace
}  // namespace cimtekercs
