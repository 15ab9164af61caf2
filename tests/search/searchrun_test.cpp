/*
 * Tests QuickSearch and DetailedSearch over a TAdatlapLista filled by committing records as the
 * window does. It checks the rows they return (record number, field label, field value) and how
 * the Distinct, WholeField, ReplaceAccents and Fields options shape them. It also checks where the
 * record walk starts and in which direction it runs, that a run leaves the document unchanged, and
 * the results table's header and cells. The Book helper owns the prompts its commits need. Most
 * tests loop over a table of cases and report the inputs of a case that fails.
 */
#include "search/searchrun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "search/recordwalk.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

// Test texts are written in UTF-8 and stored as the records hold them.
std::string Ansi(std::string_view utf8) {
  return ansitext::FromUtf8(utf8);
}

using testing::Person;
using testing::ScriptedPrompts;

// A document holding `records`, committed one by one as the window does (autosave off).
class Book {
 public:
  // Commits in vector order, so the first record is number 1; the commit result is not checked.
  explicit Book(const std::vector<TAdatlap>& records) {
    for (const TAdatlap& r : records) {
      book.BeginRecord();
      book.CommitRecord(r, prompts);
    }
  }
  // Public so tests can pass it to the searches and move its position.
  TAdatlapLista book;

 private:
  ScriptedPrompts prompts;
};

// Takes the record by value, so the caller's record is left unchanged.
TAdatlap WithTel(TAdatlap r, const std::vector<std::string>& slots) {
  StoreSlotList(r.tel, slots);
  return r;
}

// Numbers and Labels reduce rows to one column, so an expectation compares only that column.
std::vector<std::int32_t> Numbers(const std::vector<TTalalat>& rows) {
  std::vector<std::int32_t> out;
  for (const TTalalat& row : rows) out.push_back(row.Index);
  return out;
}

std::vector<std::string> Labels(const std::vector<TTalalat>& rows) {
  std::vector<std::string> out;
  for (const TTalalat& row : rows) out.push_back(row.FieldLabel);
  return out;
}

// Only Distinct is changed from the defaults, so each matching field gets its own row.
TKeresesiFeltetelek AllHits() {
  TKeresesiFeltetelek o;
  o.Distinct = false;
  return o;
}

// With distinct on, only the first matching field of a record gives a row. For example, "kiss
// anna" gives record 2 once; with distinct off it gives record 2 twice. "Kisnagy" never matches
// "nagy", because a field has to begin with a word.
TEST(QuickSearch, RowsOfTheNameFields) {
  const Book one(
      {Person("Nagy", Ansi("Nagyezsébet")), Person("Kiss", "Anna"), Person("Kisnagy", "Anna")});
  struct Case {
    const char* text;
    bool distinct;
    std::vector<TTalalat> rows;
  };
  const Case cases[] = {
      {"nagy", true, {{1, "Vezetéknév", "Nagy"}}},
      {"nagy", false, {{1, "Vezetéknév", "Nagy"}, {1, "Keresztnév", Ansi("Nagyezsébet")}}},
      // A field yields one row however many words it begins with.
      {"nagy nagy", false, {{1, "Vezetéknév", "Nagy"}, {1, "Keresztnév", Ansi("Nagyezsébet")}}},
      {"nagy na", false, {{1, "Vezetéknév", "Nagy"}, {1, "Keresztnév", Ansi("Nagyezsébet")}}},
      {"kiss anna", true, {{2, "Vezetéknév", "Kiss"}, {3, "Keresztnév", "Anna"}}},
      {"kiss anna",
       false,
       {{2, "Vezetéknév", "Kiss"}, {2, "Keresztnév", "Anna"}, {3, "Keresztnév", "Anna"}}},
      // The empty word in front matches nothing.
      {" kiss", true, {{2, "Vezetéknév", "Kiss"}}},
      {"NAGYEZSEBET", true, {{1, "Keresztnév", Ansi("Nagyezsébet")}}},  // stored text in the row
      {"zz", true, {}},
  };
  // Each case gets fresh default options with only Distinct set.
  for (const Case& c : cases) {
    TKeresesiFeltetelek o;
    o.Distinct = c.distinct;
    EXPECT_EQ(QuickSearch(one.book, c.text, o), c.rows) << c.text << " distinct=" << c.distinct;
  }
}

// "Nagyné" is longer than the text and record 3 is empty, so only records 1 and 4 match; record 4
// matches twice because distinct is off and case is ignored.
TEST(QuickSearch, WholeFieldMatchesOnlyEqualFields) {
  const Book book({Person("Nagy"), Person(Ansi("Nagyné")), Person(""), Person("NAGY", "nagy")});
  TKeresesiFeltetelek o = AllHits();
  o.WholeField = true;
  EXPECT_EQ(QuickSearch(book.book, "nagy", o),
            (std::vector<TTalalat>{
                {1, "Vezetéknév", "Nagy"}, {4, "Vezetéknév", "NAGY"}, {4, "Keresztnév", "nagy"}}));
  // An empty text finds nothing, not the empty fields.
  EXPECT_TRUE(QuickSearch(book.book, "", o).empty());
}

// Rows come in the order vnev, knev, varos, utca, then the phone, email and web slots numbered
// from 1. Telefon/2 and WEB/1 are missing because those slots were emptied, and enev, orszag, irsz
// and hazsz never give a row.
TEST(QuickSearch, ComparesEveryFieldAndSlotInOrder) {
  // Every text of the record begins with 'b', empty slots lie between filled ones, and the fields
  // the quick search never compares are filled too.
  TAdatlap r = Person("b1", "b2");
  r.enev.Store("b");
  r.orszag.Store("b");
  r.irsz.Store("b");
  r.hazsz.Store("b");
  r.varos.Store("b3");
  r.utca.Store("b4");
  for (std::size_t i = 0; i < kTelSlots; ++i) r.tel[i].Store("b");
  for (std::size_t i = 0; i < kEmailSlots; ++i) r.email[i].Store("b");
  for (std::size_t i = 0; i < kWebSlots; ++i) r.web[i].Store("b");
  r.tel[1].Store("");
  r.web[0].Store("");
  const Book book({r});

  TKeresesiFeltetelek o = AllHits();
  o.Fields = {true, true, true, true, true, true, true};
  const std::vector<std::string> expected = {
      "Vezetéknév", "Keresztnév", "Város",     "Utca",      "Telefon/1", "Telefon/3",  "Telefon/4",
      "Telefon/5",  "Telefon/6",  "Telefon/7", "Telefon/8", "Telefon/9", "Telefon/10", "email/1",
      "email/2",    "email/3",    "email/4",   "email/5",   "WEB/2",     "WEB/3",      "WEB/4",
      "WEB/5",      "WEB/6",      "WEB/7",     "WEB/8",     "WEB/9",     "WEB/10"};
  EXPECT_EQ(Labels(QuickSearch(book.book, "b", o)), expected);

  o.Distinct = true;
  EXPECT_EQ(Labels(QuickSearch(book.book, "b", o)), std::vector<std::string>{"Vezetéknév"});
  // With only the last two switches on, distinct keeps email/1, so email slots are compared before
  // web slots.
  o.Fields = {false, false, false, false, false, true, true};
  EXPECT_EQ(Labels(QuickSearch(book.book, "b", o)), std::vector<std::string>{"email/1"});
  o.Fields = {false, false, false, false, false, false, false};
  EXPECT_TRUE(QuickSearch(book.book, "b", o).empty());
}

// "1 222" in slot 2 does not begin with "06", so slot 2 gives no row; record 2's surname "06" is
// not compared while only phones are switched on.
TEST(QuickSearch, PhoneSlotsOneRowEachOrTheFirst) {
  const Book book({WithTel(Person(Ansi("Kovács")), {"06 1 111", "1 222", "06 30 333"}),
                   WithTel(Person("06"), {"06 1"})});
  TKeresesiFeltetelek o = AllHits();
  o.Fields = {false, false, false, false, true, false, false};
  EXPECT_EQ(QuickSearch(book.book, "06", o), (std::vector<TTalalat>{{1, "Telefon/1", "06 1 111"},
                                                                    {1, "Telefon/3", "06 30 333"},
                                                                    {2, "Telefon/1", "06 1"}}));
  // Distinct keeps the first matching slot of each record, Telefon/1 for both.
  o.Distinct = true;
  EXPECT_EQ(Labels(QuickSearch(book.book, "06", o)),
            (std::vector<std::string>{"Telefon/1", "Telefon/1"}));
  // With the names compared first, the surname '06' is record 2's first hit.
  o.Fields.vnev = true;
  EXPECT_EQ(Labels(QuickSearch(book.book, "06", o)),
            (std::vector<std::string>{"Telefon/1", "Vezetéknév"}));
}

// The length byte claims 200 characters while the text holds 40, and the row still carries exactly
// the 40 stored characters; {} passes default options.
TEST(QuickSearch, DamagedLengthByteReadsOnlyTheField) {
  TAdatlap r = Person(std::string(40, 'n'), "Anna");
  r.vnev.length = 200;
  const Book book({r});
  const std::vector<TTalalat> rows = QuickSearch(book.book, "nnn", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FieldValue, std::string(40, 'n'));
}

// Three hits per book in different places, numbered as the list counts them.
TEST(SearchWalk, StartAndDirection) {
  Book book({Person("Nagy"), Person("Nagy"), Person("Nagy")});
  TAdatlapLista& doc = book.book;
  struct Case {
    TStart start;
    std::int32_t position;
    std::vector<std::int32_t> numbers;
  };
  // Positions are 1-based. FromFirst and FromLast ignore the position, while FromCurrent at
  // position p yields records p to 3, so position 4 gives nothing.
  const Case cases[] = {
      {TStart::FromFirst, 2, {1, 2, 3}},   {TStart::FromLast, 2, {3, 2, 1}},
      {TStart::FromCurrent, 1, {1, 2, 3}}, {TStart::FromCurrent, 2, {2, 3}},
      {TStart::FromCurrent, 3, {3}},       {TStart::FromCurrent, 4, {}},  // beyond the end
      {TStart::FromCurrent, 99, {}},  // UgrasAdottSzamura leaves Position past the end
  };
  for (const Case& c : cases) {
    doc.UgrasAdottSzamura(c.position);
    TKeresesiFeltetelek o;
    o.Start = c.start;
    EXPECT_EQ(Numbers(QuickSearch(doc, "nagy", o)), c.numbers)
        << "start " << static_cast<int>(c.start) << " position " << c.position;
    // The detailed run with only vnev given must visit the same records in the same order, so both
    // searches share the start rule.
    TReszletesMinta minta;
    minta.vnev.Store("nagy");
    EXPECT_EQ(Numbers(DetailedSearch(doc, minta, o)), c.numbers);
  }
}

TEST(SearchWalk, PositionBelowOneStartsAtTheFirstRecordWithTrueNumbers) {
  Book book({Person("Nagy"), Person("Nagy")});
  // With a begun record, MoveLast sets Position to the count (2) on the third record; paging back
  // twice then reaches the first record with Position 0.
  book.book.BeginRecord();
  book.book.MoveLast();
  book.book.MovePrevious();
  book.book.MovePrevious();
  ASSERT_EQ(book.book.Position(), 0);
  TKeresesiFeltetelek o;
  o.Start = TStart::FromCurrent;
  // Position 0 is treated as the first record, and the rows still carry the records' real numbers
  // 1 and 2.
  EXPECT_EQ(Numbers(QuickSearch(book.book, "nagy", o)), (std::vector<std::int32_t>{1, 2}));
}

TEST(SearchWalk, EmptyDocumentYieldsNothing) {
  // A default-constructed list holds no records, so every start gives no rows for either search.
  const TAdatlapLista empty;
  TReszletesMinta minta;
  minta.vnev.Store("a");
  for (TStart start : {TStart::FromFirst, TStart::FromCurrent, TStart::FromLast}) {
    TKeresesiFeltetelek o;
    o.Start = start;
    EXPECT_TRUE(QuickSearch(empty, "a", o).empty());
    EXPECT_TRUE(DetailedSearch(empty, minta, o).empty());
  }
}

TEST(SearchWalk, NumbersStayRightAcrossTheStoresBlocks) {
  // Enough records to span three of the store's contiguous blocks; every 1000th is a hit.
  std::vector<TAdatlap> records(2 * RecordStore::kChunkRecords + 500, Person("Kiss"));
  // Index 999 is record 1000, so the hits are records 1000, 2000 and onward up to the record
  // count.
  for (std::size_t i = 999; i < records.size(); i += 1000) records[i] = Person("Nagy");
  Book book(records);
  std::vector<std::int32_t> all;
  for (std::size_t n = 1000; n <= records.size(); n += 1000) all.push_back(static_cast<int>(n));

  TKeresesiFeltetelek o;
  EXPECT_EQ(Numbers(QuickSearch(book.book, "nagy", o)), all);
  o.Start = TStart::FromLast;
  EXPECT_EQ(Numbers(QuickSearch(book.book, "nagy", o)),
            std::vector<std::int32_t>(all.rbegin(), all.rend()));
  o.Start = TStart::FromCurrent;
  // Starting at record 5000 skips the first four hits; record 5000 is itself the fifth hit, so the
  // result begins at all[4].
  book.book.UgrasAdottSzamura(5000);
  EXPECT_EQ(Numbers(QuickSearch(book.book, "nagy", o)),
            std::vector<std::int32_t>(all.begin() + 4, all.end()));

  std::int32_t visited = 0;
  std::int32_t last = 0;
  WalkRecords(book.book, TStart::FromCurrent, [&](const TAdatlap&, std::int32_t number) {
    ++visited;
    last = number;
  });
  // Records 5000 to the last are visited, size minus 4999 of them, and the callback receives
  // 1-based numbers up to the count.
  EXPECT_EQ(visited, static_cast<std::int32_t>(records.size()) - 4999);
  EXPECT_EQ(last, static_cast<std::int32_t>(records.size()));
}

TEST(SearchRun, LeavesTheDocumentAsItWas) {
  Book book({Person("Nagy", "Anna"), Person("Kiss", "Nagy"), Person("Nagy")});
  // Position 2 is record 2, which the later check sees as current index 1, because CurrentIndex
  // counts from 0.
  book.book.UgrasAdottSzamura(2);
  const std::string status = book.book.StatusText();
  std::vector<TAdatlap> before;
  for (std::size_t i = 0; i < book.book.ListSize(); ++i) before.push_back(book.book.Record(i));

  TKeresesiFeltetelek o = AllHits();
  o.Start = TStart::FromLast;
  TReszletesMinta minta;
  minta.vnev.Store("n");
  ASSERT_FALSE(QuickSearch(book.book, "nagy", o).empty());
  ASSERT_FALSE(DetailedSearch(book.book, minta, o).empty());

  EXPECT_EQ(book.book.StatusText(), status);
  EXPECT_EQ(book.book.CurrentIndex(), std::optional<std::size_t>(1));
  ASSERT_EQ(book.book.ListSize(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Compares the records' raw bytes, so any write a search makes into a record, even to unused
    // bytes, would fail here.
    EXPECT_EQ(std::memcmp(&book.book.Record(i), &before[i], sizeof(TAdatlap)), 0) << i;
  }
}

TEST(SearchRun, RefillsTheTableItIsGiven) {
  const Book book({Person("Nagy", "Anna"), Person("Kiss")});
  std::vector<TTalalat> table = {{7, "stale", "row"}};
  // The table is an out-parameter: the stale row is replaced, not appended to.
  QuickSearch(book.book, "kiss", {}, table);
  EXPECT_EQ(table, (std::vector<TTalalat>{{2, "Vezetéknév", "Kiss"}}));

  TReszletesMinta minta;
  minta.knev.Store("anna");
  DetailedSearch(book.book, minta, {}, table);
  // A detailed row is labelled with the letters of the matched entries ("K" for knev), and its
  // value is vnev and knev joined by a space.
  EXPECT_EQ(table, (std::vector<TTalalat>{{1, "K", "Nagy Anna"}}));

  // A run without a hit leaves only the header: no row.
  QuickSearch(book.book, "zz", {}, table);
  EXPECT_TRUE(table.empty());
  minta.knev.Store("zz");
  // The stale row is put back, so the detailed run's clearing is checked on its own.
  table = {{7, "stale", "row"}};
  DetailedSearch(book.book, minta, {}, table);
  EXPECT_TRUE(table.empty());
}

TEST(DetailedSearch, EveryGivenEntryMustMatch) {
  // Bela's phone slot 1 is empty, so his "06" match is in slot 3.
  TAdatlap bela = WithTel(Person(Ansi("Kovács"), Ansi("Béla")), {"", "1 222", "06 30 333"});
  TAdatlap anna = WithTel(Person(Ansi("Kovácsné"), "Anna"), {"1 111"});
  TAdatlap upper = WithTel(Person(Ansi("KOVÁCS"), ""), {"06 1"});
  TAdatlap plain = Person("kovacs", Ansi("János"));
  plain.varos.Store("Szeged");
  const Book book({bela, anna, upper, plain});

  struct Case {
    TReszletesMinta minta;
    bool whole_field;
    bool replace_accents;
    std::vector<TTalalat> rows;
  };
  // Builds a pattern from vnev, tel and varos; an entry left empty sets no condition.
  const auto minta = [](std::string_view vnev, std::string_view tel, std::string_view varos = "") {
    TReszletesMinta m;
    m.vnev.Store(vnev);
    m.tel.Store(tel);
    m.varos.Store(varos);
    return m;
  };
  // Case 1: record 2's phone "1 111" fails "06" and record 4 has no phone. Case 2 shows WholeField
  // ignoring case and accents, while "Kovácsné" is longer and fails. Case 3 without accent
  // replacement misses "Kovács". Case 4: only record 4 lives in a city beginning with "sz".
  const Case cases[] = {
      // The phone entry matches slot 3 after an empty slot 1.
      {minta("kov", "06"),
       false,
       true,
       {{1, "Vt", Ansi("Kovács Béla")}, {3, "Vt", Ansi("KOVÁCS ")}}},
      {minta(Ansi("Kovács"), ""),
       true,
       true,
       {{1, "V", Ansi("Kovács Béla")}, {3, "V", Ansi("KOVÁCS ")}, {4, "V", Ansi("kovacs János")}}},
      {minta("kovacs", ""), false, false, {{4, "V", Ansi("kovacs János")}}},
      // vnev and varos both give the letter V.
      {minta("k", "", "sz"), false, true, {{4, "VV", Ansi("kovacs János")}}},
      {minta("kov", "07"), false, true, {}},
  };
  for (const Case& c : cases) {
    TKeresesiFeltetelek o;
    o.WholeField = c.whole_field;
    o.ReplaceAccents = c.replace_accents;
    o.Distinct = false;  // has no say here
    EXPECT_EQ(DetailedSearch(book.book, c.minta, o), c.rows)
        << c.minta.vnev.Text() << "/" << c.minta.tel.Text() << "/" << c.minta.varos.Text();
  }
}

// Each record field that a matching entry reads holds a different text, so every entry's letter
// can be seen. Phone, email and web match in slots 5, 5 and 10, so any slot counts.
TEST(DetailedSearch, LettersFollowTheEntryOrder) {
  TAdatlap r = Person("v", "k");
  r.enev.Store("e");
  r.varos.Store("v");
  r.irsz.Store("1");
  r.utca.Store("u");
  r.hazsz.Store("h");
  r.tel[4].Store("t");
  r.email[4].Store("e");
  r.web[9].Store("w");
  const Book book({r, Person("", "")});

  TReszletesMinta all;
  all.vnev.Store("v");
  all.knev.Store("k");
  all.enev.Store("e");
  all.varos.Store("v");
  all.irsz.Store("1");
  all.utca.Store("u");
  all.hazsz.Store("h");
  all.tel.Store("t");
  all.email.Store("e");
  all.web.Store("w");
  // The three slot lists give lowercase letters and the other entries capitals; record 2 matches
  // no entry and gives no row.
  EXPECT_EQ(DetailedSearch(book.book, all, {}), (std::vector<TTalalat>{{1, "VKEVIUHtew", "v k"}}));

  // No entry at all: every record, with no letters (the find dialog never starts such a run).
  EXPECT_EQ(DetailedSearch(book.book, TReszletesMinta{}, {}),
            (std::vector<TTalalat>{{1, "", "v k"}, {2, "", " "}}));
}

TEST(TalalatTable, HeaderAndCells) {
  EXPECT_STREQ(kTalalatHeader[0], "Index");
  EXPECT_STREQ(kTalalatHeader[1], "Keresési mező");
  EXPECT_STREQ(kTalalatHeader[2], "A mező értéke");
  const TTalalat row{12, "Vezetéknév", Ansi("Árpád Őrű")};
  // The index cell is the record number in decimal; the value cell is the stored text converted
  // back to UTF-8.
  EXPECT_EQ(TalalatCell(row, 0), "12");
  EXPECT_EQ(TalalatCell(row, 1), "Vezetéknév");
  EXPECT_EQ(TalalatCell(row, 2), "Árpád Őrű");
}

}  // namespace
}  // namespace cimtekercs
