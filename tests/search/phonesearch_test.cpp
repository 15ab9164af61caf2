#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "search/phonedigits.h"
#include "search/searchrun.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

TEST(PhoneDigitsTest, RunsOfTheNationalNumber) {
  struct Case {
    const char* field;
    const char* search;
    bool whole_field;
    bool matches;
  };
  const std::vector<Case> cases = {
      // The national prefixes and the separators do not count, on either side.
      {"+36 1 234 5678", "1234 5678", false, true},
      {"+36 1 234 5678", "06 1 234 5678", false, true},
      {"+36 1 234 5678", "+36-1-234-5678", false, true},
      {"+36 1 234 5678", "061/2345678", false, true},
      {"+36 1 234 5678", "0036 1 234 5678", false, true},
      {"+36 1 234 5678", "(1) 234.5678", false, true},
      {"1234 5678", "06 1 234 5678", false, true},
      {"1 234 5678", "06 1 234 5678", false, true},
      {"06-30/111-2222", "+36 30 111 2222", false, true},
      // Any unbroken run of the digits, across the separators.
      {"+36 1 234 5678", "5678", false, true},
      {"+36 1 234 5678", "45", false, true},
      {"+36 1 234 5678", "1 2", false, true},
      {"+36 1 234 5678", "1278", false, false},
      // A run longer than the field's.
      {"234 5678", "1 234 5678", false, false},
      {"06 30 123", "30 1234", false, false},
      // Characters that are no separator break the run.
      {"1234 m. 5678", "45", false, false},
      {"1234 m. 5678", "1234", false, true},
      // A prefix counts only at the start; other countries are compared as written.
      {"30 06 12", "3006", false, true},
      {"+44 20 7946 0000", "+44 20 7946", false, true},
      // A search text with no digit of its own finds nothing; nor does an empty field.
      {"06 1 234 5678", "06", false, false},
      {"+36 1 234 5678", "+36", false, false},
      {"+36 1 234 5678", "- /", false, false},
      {"", "1234", false, false},
      // Whole field: the national numbers are equal.
      {"+36 1 234 5678", "06 1 234 5678", true, true},
      {"+36 1 234 5678", "234 5678", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchPhoneDigits(c.field, c.search, c.whole_field), c.matches)
        << "'" << c.field << "' / '" << c.search << "'" << (c.whole_field ? " whole" : "");
  }
  EXPECT_EQ(NationalNumber("+36 (1) 234-5678"), "12345678");
  EXPECT_EQ(NationalNumber("0036/30.111"), "30111");
}

class PhoneSearchTest : public ::testing::Test {
 protected:
  PhoneSearchTest() {
    Add("Nagy", "Anna", {"+36 1 234 5678"});
    Add("Kis", "Béla", {"", "06-30/111-2222"});
    Add("Tóth", "Ede", {"1234 5678"});
  }
  void Add(const char* vnev, const char* knev, const std::vector<std::string>& tel) {
    TAdatlap r = testing::Person(ansitext::FromUtf8(vnev), ansitext::FromUtf8(knev));
    StoreSlotList(r.tel, tel);
    book.BeginRecord();
    book.CommitRecord(r, prompts);
  }
  static TKeresesiFeltetelek TelOnly() {
    TKeresesiFeltetelek o;
    o.Fields = {false, false, false, false, true, false, false};
    o.Distinct = false;
    return o;
  }

  testing::ScriptedPrompts prompts;
  TAdatlapLista book;
};

TEST_F(PhoneSearchTest, QuickSearchComparesTelephoneSlotsByDigitsOnlyWhenAsked) {
  TKeresesiFeltetelek options = TelOnly();
  // Off: the words of the text begin the stored slots, as ever.
  EXPECT_EQ(
      QuickSearch(book, "06 1 234 5678", options),
      (std::vector<TTalalat>{{2, "Telefon/2", "06-30/111-2222"}, {3, "Telefon/1", "1234 5678"}}));
  options.PhoneDigits = true;
  EXPECT_EQ(
      QuickSearch(book, "06 1 234 5678", options),
      (std::vector<TTalalat>{{1, "Telefon/1", "+36 1 234 5678"}, {3, "Telefon/1", "1234 5678"}}));
  EXPECT_EQ(QuickSearch(book, "30/111", options),
            (std::vector<TTalalat>{{2, "Telefon/2", "06-30/111-2222"}}));
  EXPECT_EQ(
      QuickSearch(book, "5678", options),
      (std::vector<TTalalat>{{1, "Telefon/1", "+36 1 234 5678"}, {3, "Telefon/1", "1234 5678"}}));
  // The names are still compared word by word; the option changes only the telephone slots.
  options.Fields.vnev = true;
  options.Distinct = true;
  EXPECT_EQ(QuickSearch(book, "kis", options), (std::vector<TTalalat>{{2, "Vezetéknév", "Kis"}}));
}

TEST_F(PhoneSearchTest, DetailedTelephoneEntryByDigits) {
  TReszletesMinta minta;
  minta.tel.Store("+36 30 111 2222");
  EXPECT_TRUE(DetailedSearch(book, minta, {}).empty());
  minta.tel_by_digits = true;
  EXPECT_EQ(DetailedSearch(book, minta, {}), (std::vector<TTalalat>{{2, "t", "Kis B\xE9la"}}));
  TKeresesiFeltetelek whole;
  whole.WholeField = true;
  minta.tel.Store("111 2222");
  EXPECT_TRUE(DetailedSearch(book, minta, whole).empty());
}

TEST_F(PhoneSearchTest, RowsNameTheirRecordWhenAsked) {
  TKeresesiFeltetelek options = TelOnly();
  options.Names = true;
  const std::vector<TTalalat> rows = QuickSearch(book, "06", options);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "Kis B\xE9la");
  EXPECT_EQ(TalalatCell(rows[0], kTalalatNameColumn), "Kis Béla");

  TReszletesMinta minta;
  minta.vnev.Store("t");
  EXPECT_EQ(DetailedSearch(book, minta, options),
            (std::vector<TTalalat>{{3, "V", "T\xF3th Ede", "T\xF3th Ede"}}));
  // Not asked: no name, so the rows are as they always were.
  EXPECT_TRUE(QuickSearch(book, "06", TelOnly())[0].Name.empty());
}

}  // namespace
}  // namespace cimtekercs
