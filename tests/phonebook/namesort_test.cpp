#include "phonebook/namesort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "phonebook/namecollation.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

using testing::BookBytes;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedPrompts;

TAdatlap Named(const std::string& vnev, const std::string& knev = "", const std::string& enev = "",
               const std::string& tel = "") {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(ansitext::FromUtf8(vnev));
  r.knev.Store(ansitext::FromUtf8(knev));
  r.enev.Store(ansitext::FromUtf8(enev));
  r.tel[0].Store(tel);
  return r;
}

// The stored surnames, and the stored form of expected ones: compared as the record's bytes.
std::vector<std::string> Surnames(const TAdatlapLista& book) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < book.ListSize(); ++i) out.push_back(book.Record(i).vnev.Text());
  return out;
}
std::vector<std::string> Stored(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const auto& text : utf8) out.push_back(ansitext::FromUtf8(text));
  return out;
}

std::vector<TAdatlap> Records(const TAdatlapLista& book) {
  std::vector<TAdatlap> out;
  for (std::size_t i = 0; i < book.ListSize(); ++i) out.push_back(book.Record(i));
  return out;
}

class NameSortTest : public ::testing::Test {
 protected:
  void Add(const TAdatlap& record) {
    book.BeginRecord();
    ASSERT_TRUE(book.CommitRecord(record, prompts));
  }
  void AddSurnames(const std::vector<std::string>& surnames) {
    for (const auto& name : surnames) Add(Named(name));
  }

  ScratchDir dir;
  ScriptedPrompts prompts;
  TAdatlapLista book;
};

TEST_F(NameSortTest, SurnamesInHungarianOrder) {
  const std::vector<std::string> expected = {
      "Cukor", "Csiga", "Gulyás", "Győr",  "Kis",  "kovács", "Kovács", "Nagy", "Nyári",
      "Oláh",  "Orbán", "Őri",    "Ötvös", "Sütő", "Szabó",  "Zoltán", "Zsolt"};
  AddSurnames({"Zsolt", "Őri", "Kovács", "Szabó", "Győr", "Csiga", "Nyári", "Ötvös", "kovács",
               "Oláh", "Cukor", "Sütő", "Zoltán", "Kis", "Orbán", "Gulyás", "Nagy"});
  EXPECT_FALSE(SortByName(book).empty());
  EXPECT_EQ(Surnames(book), Stored(expected));
}

// Each row: the first person comes strictly before the second.
TEST(NameCollationTest, DigraphsAccentsCaseAndNameParts) {
  struct Case {
    TAdatlap before, after;
  };
  const std::vector<Case> cases = {
      // Digraphs are letters of their own, after their first letter.
      {Named("Czakó"), Named("Csonka")},
      {Named("Dunai"), Named("Dzurik")},
      {Named("Dzurik"), Named("Dzsida")},
      {Named("Gulyás"), Named("Győri")},
      {Named("Lukács"), Named("Lyka")},
      {Named("Nagy"), Named("Nyerges")},
      {Named("Sütő"), Named("Szabó")},
      {Named("Tuba"), Named("Tyukodi")},
      {Named("Zoltán"), Named("Zsolt")},
      // A doubled digraph is two of its letters: ccs is cs cs, ssz is sz sz.
      {Named("Meccs"), Named("Mecset")},
      {Named("Kassai"), Named("Kasza")},
      {Named("Hosszú"), Named("Hoszt")},
      // Accents count only where the letters are the same ...
      {Named("Ábel"), Named("Abonyi")},
      {Named("Agg"), Named("Ágota")},
      {Named("Élő"), Named("Elől")},
      {Named("Elő"), Named("Élő")},
      // ... except the letters of their own: o < ö = ő, u < ü = ű.
      {Named("Orr"), Named("Öreg")},
      {Named("Ötvös"), Named("Őz")},
      {Named("Uzsok"), Named("Űr")},
      {Named("Őr"), Named("Öreg")},
      // Case last, over the whole name: the given name's letters come before the surname's case.
      {Named("kovács"), Named("Kovács")},
      {Named("Kovács", "Anna"), Named("kovács", "Béla")},
      // Surname, then given name, then prefixes.
      {Named("Kis", "Zoltán"), Named("Kisfaludy", "Anna")},
      {Named("Nagy", "Anna"), Named("Nagy", "Anna", "dr.")},
      {Named("Nagy", "Anna", "dr."), Named("Nagy", "Anna", "id.")},
      {Named("Nagy", "Anna", "ifj."), Named("Nagy", "Béla", "dr.")},
      {Named("", "Zoltán"), Named("Ábel")},
  };
  const TNameCollator collator;
  for (const Case& c : cases) {
    const std::string before =
        ansitext::ToUtf8(c.before.vnev.View()) + " " + ansitext::ToUtf8(c.before.knev.View());
    const std::string after =
        ansitext::ToUtf8(c.after.vnev.View()) + " " + ansitext::ToUtf8(c.after.knev.View());
    EXPECT_LT(collator.Key(c.before), collator.Key(c.after)) << before << " / " << after;
  }
}

TEST_F(NameSortTest, EqualNamesKeepTheirOrder) {
  for (const char* tel : {"1", "2", "3", "4", "5", "6"}) {
    Add(Named(std::string(tel)[0] % 2 ? "Nagy" : "Kis", "Anna", "", tel));
  }
  SortByName(book);
  std::vector<std::string> tels;
  for (const TAdatlap& r : Records(book)) tels.push_back(r.Tel(1).data());
  EXPECT_EQ(tels, (std::vector<std::string>{"2", "4", "6", "1", "3", "5"}));
  // Sorted already: nothing changes, and the book is not marked again.
  book.SetModified(false);
  EXPECT_TRUE(SortByName(book).empty());
  EXPECT_FALSE(book.Modified());
}

TEST_F(NameSortTest, BegunRecordsStayAtTheEndAndTheCommitStillFillsTheLast) {
  AddSurnames({"Zsolt"});
  book.BeginRecord();  // never committed: stays all zero
  book.BeginRecord();
  ASSERT_TRUE(book.CommitRecord(Named("Ábel"), prompts));
  book.BeginRecord();  // awaits its commit; current, Position 4
  ASSERT_EQ(book.StatusText(), "2:4");

  SortByName(book);
  EXPECT_EQ(Surnames(book), Stored({"Ábel", "Zsolt", "", ""}));
  EXPECT_EQ(book.StatusText(), "2:4");
  EXPECT_EQ(book.Current(), book.Last());

  ASSERT_TRUE(book.CommitRecord(Named("Cukor"), prompts));
  EXPECT_EQ(Surnames(book), Stored({"Ábel", "Zsolt", "", "Cukor"}));
}

TEST_F(NameSortTest, AnEmptyRecordReadFromAFileIsSortedLikeAnyOther) {
  const std::string path = dir.File("book.cir");
  testing::WriteBytes(path, BookBytes({Named("Nagy"), TAdatlap::Zeroed(), Named("Kis")}));
  book.OpenBook(path);
  SortByName(book);
  EXPECT_EQ(Surnames(book), Stored({"", "Kis", "Nagy"}));
}

TEST_F(NameSortTest, CurrentRecordMovesWithItsPlaceAndTheInverseOrderPutsAllBack) {
  AddSurnames({"Szabó", "Ács", "Nagy", "Kis"});
  book.UgrasAdottSzamura(3);  // Nagy
  const std::vector<TAdatlap> before = Records(book);

  const std::vector<std::size_t> order = SortByName(book);
  EXPECT_EQ(order, (std::vector<std::size_t>{1, 3, 2, 0}));
  EXPECT_EQ(book.Current()->vnev.Text(), "Nagy");
  EXPECT_EQ(book.StatusText(), "4:3");
  book.UgrasAdottSzamura(4);  // Szabó

  book.Reorder(InverseOrder(order));
  const std::vector<TAdatlap> after = Records(book);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TAdatlap)), 0) << "record " << i;
  }
  EXPECT_EQ(book.StatusText(), "4:1");

  EXPECT_THROW(book.Reorder({0, 1, 1, 3}), std::invalid_argument);
  EXPECT_THROW(book.Reorder({0, 1, 2}), std::invalid_argument);
}

TEST_F(NameSortTest, StoredAsAnEditWithOrWithoutAutosave) {
  AddSurnames({"Nagy", "Kis"});
  book.SetModified(false);
  SortByName(book);
  EXPECT_TRUE(book.Modified());

  // Autosave without a file: nothing to write to and nothing asked; the change stays unsaved.
  book.SetAutoSave(true);
  book.Reorder({1, 0});
  book.SetModified(false);
  SortByName(book);
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(book.Modified());

  // Autosave on a bound book: a full save, links and all, and nothing left unsaved.
  const std::string path = dir.File("book.cir");
  prompts.file_names.push_back(path);
  ASSERT_TRUE(book.SaveBook(prompts));
  book.Reorder({1, 0});
  SortByName(book);
  EXPECT_FALSE(book.Modified());
  EXPECT_EQ(ReadBytes(path), BookBytes({Named("Kis"), Named("Nagy")}));
}

}  // namespace
}  // namespace cimtekercs
