// The name list's rules: the texts of its columns, what the filter lets through, the orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/vcardbook.h"
#include "namelist/namelistfilter.h"
#include "namelist/namelistorder.h"
#include "namelist/namelistrows.h"
#include "namelist/namelistview.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/bookstorage.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::namelist {
namespace {

using testing::Person;

const char kCards[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;János;;dr.;\r\nTEL:+36 30 123 4567\r\n"
    "EMAIL:janos.kovacs@pelda.hu\r\nADR:;;Fő utca 1;Budapest;;1011;\r\n"
    "CATEGORIES:Család,Barátok\r\nBDAY:1980-05-17\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Csizmár;Éva;;;\r\nTEL:06 1 222 3333\r\n"
    "TEL:+36 70 555 0000\r\nADR:;;;Szeged;;;\r\nCATEGORIES:Munka\r\nBDAY:--12-24\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Cukor;Ödön;;;\r\nEMAIL:odon@cukor.hu\r\n"
    "ADR:;;;Érd;;;\r\nBDAY:1975-05-02\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Ákos;;;\r\nTEL:+36 20 999 8888\r\nADR:;;;Győr;;;\r\n"
    "CATEGORIES:barátok\r\nEND:VCARD\r\n";

class NameList : public ::testing::Test {
 protected:
  void SetUp() override {
    interchange::InstallBookKinds();
    testing::WriteBytes(dir_.File("n.vcf"), kCards);
    book_.OpenBook(dir_.File("n.vcf"));
    ASSERT_EQ(book_.ListSize(), 4U);
  }
  void TearDown() override { SetBookStorageChooser({}); }

  // The surnames of the people `filter` lets through, in book order.
  std::string Passing(const char* text, const char* group = "") const {
    const TNameFilter filter(text, group);
    std::string out;
    for (std::size_t i = 0; i < book_.ListSize(); ++i) {
      if (!filter.Matches(book_.Record(i), book_.Extras(i))) continue;
      if (!out.empty()) out += ' ';
      out += book_.Record(i).vnev.Text();
    }
    return ansitext::ToUtf8(out);
  }
  // The surnames of the view's rows, in row order.
  static std::string Surnames(const TNameListView& view, const TAdatlapLista& book) {
    std::string out;
    for (const std::uint32_t index : view.Rows()) {
      if (!out.empty()) out += ' ';
      out += ansitext::ToUtf8(book.Record(index).vnev.View());
    }
    return out;
  }

  testing::ScratchDir dir_;
  TAdatlapLista book_;
};

TEST_F(NameList, EachColumnShowsItsTextNameInHungarianOrder) {
  const std::vector<std::string> expected[] = {
      {"1", "dr. Kovács János", "+36 30 123 4567", "janos.kovacs@pelda.hu", "Budapest",
       "Család, Barátok", "1980-05-17"},
      {"2", "Csizmár Éva", "06 1 222 3333", "", "Szeged", "Munka", "--12-24"},
      {"3", "Cukor Ödön", "", "odon@cukor.hu", "Érd", "", "1975-05-02"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    for (int c = 0; c < kVCardColumns; ++c) {
      EXPECT_EQ(CellText(book_.Record(i), book_.Extras(i), i, static_cast<TColumn>(c)),
                expected[i][static_cast<std::size_t>(c)])
          << "record " << i << ", column " << ColumnTitle(static_cast<TColumn>(c));
    }
  }
  // A .cir record: its bytes, blanks around the parts dropped, no prefix no blank.
  TAdatlap cir = Person(" Nagy ");
  cir.knev.Store(ansitext::FromUtf8("Béla "));
  EXPECT_EQ(NameText(cir, nullptr), "Nagy Béla");
  EXPECT_EQ(BirthdayText(nullptr), "");
}

TEST_F(NameList, FilterFoldsAccentsAndCaseMatchesWordStartsAndPhoneDigits) {
  const struct {
    const char* text;
    const char* group;
    const char* passing;
  } cases[] = {
      {"", "", "Kovács Csizmár Cukor Kiss"},
      {"   ", "", "Kovács Csizmár Cukor Kiss"},
      {"kov", "", "Kovács"},
      {"KOVÁCS", "", "Kovács"},
      {"kovacs", "", "Kovács"},
      {"ovács", "", ""},            // within a word: no
      {"jános kov", "", "Kovács"},  // every word, in any order
      {"jános szeged", "", ""},     // every word, not any
      {"dr", "", "Kovács"},         // the prefix
      {"érd", "", "Cukor"},         // the town
      {"ERD", "", "Cukor"},
      {"cukor.hu", "", "Cukor"},  // an e-mail, where a word of it begins
      {"pelda", "", "Kovács"},
      {"06 30 123", "", "Kovács"},  // telephone digits: the prefix does not count
      {"301234567", "", "Kovács"},
      {"(70) 555", "", "Csizmár"},  // a second number counts too
      {"222-33", "", "Csizmár"},
      {"06", "", "Csizmár"},           // no digits of its own: a word of the number
      {"barat", "", "Kovács Kiss"},    // a group is a word too, however spelt
      {"", "Barátok", "Kovács Kiss"},  // the chosen group, however spelt
      {"", "BARÁTOK", "Kovács Kiss"},
      {"kiss", "Barátok", "Kiss"},
      {"kiss", "Munka", ""},
      {"", "Nincs ilyen", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Passing(c.text, c.group), c.passing) << '"' << c.text << "\" in \"" << c.group << '"';
  }
}

TEST(NameFilter, ReadsTheTelephonesAndEMailsTheWindowShowsUpToTheFirstEmptySlot) {
  TAdatlap record = Person("Nagy", "Anna");
  record.tel[1].Store("+36 1 555 6666");  // behind an empty first slot: the window shows none
  record.email[0].Store("anna@pelda.hu");
  record.email[2].Store("titok@rejtett.hu");
  EXPECT_FALSE(TNameFilter("555 66").Matches(record, nullptr));
  EXPECT_FALSE(TNameFilter("rejtett").Matches(record, nullptr));
  EXPECT_TRUE(TNameFilter("pelda").Matches(record, nullptr));
  record.tel[0].Store("06-1-555-6666");
  EXPECT_TRUE(TNameFilter("555 66").Matches(record, nullptr));
  // A long text is compared eight bytes at a time: a word begins late in it, or in no place.
  record.varos.Store(ansitext::FromUtf8("Balatonfüredkisszőlős"));
  EXPECT_FALSE(TNameFilter("kis").Matches(record, nullptr));
  record.varos.Store(ansitext::FromUtf8("Balatonfüred kisszőlős"));
  EXPECT_TRUE(TNameFilter("kis").Matches(record, nullptr));
  EXPECT_TRUE(TNameFilter("KISSZ").Matches(record, nullptr));
}

TEST(NameFilter, NarrowsOnlyWhereItsPeopleAreAmongThoseOfTheWiderOne) {
  const struct {
    const char* wider;
    const char* wider_group;
    const char* now;
    const char* group;
    bool narrows;
  } cases[] = {
      {"", "", "k", "", true},
      {"k", "", "ko", "", true},
      {"ko", "", "ko j", "", true},
      {"kov jan", "", "jano kova", "", true},
      {"ko", "", "k", "", false},  // wider now
      {"ko", "", "kx", "", false},
      {"ko", "", "ko", "Munka", true},   // a group chosen narrows
      {"ko", "Munka", "ko", "", false},  // and leaving it widens
      {"ko", "Munka", "ko", "Család", false},
      {"", "", "3", "", false},  // digits: the telephone rule is no narrowing
      {"3", "", "30", "", false},
      {"06", "", "06x", "", true},  // "06x" gives no telephone digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TNameFilter(c.now, c.group).Narrows(TNameFilter(c.wider, c.wider_group)), c.narrows)
        << '"' << c.wider << "\" to \"" << c.now << '"';
  }
}

TEST_F(NameList, OrdersByEachColumnEmptyKeysLastEqualKeysInBookOrder) {
  const auto order = [&](TColumn column) {
    TNameListView view;
    view.List(&book_, TNameFilter());
    view.SetSort(column, false);
    return Surnames(view, book_);
  };
  EXPECT_EQ(order(TColumn::kNumber), "Kovács Csizmár Cukor Kiss");
  // Hungarian order: c before cs.
  EXPECT_EQ(order(TColumn::kName), "Cukor Csizmár Kiss Kovács");
  // By the digits without the country's prefix: 1…, 20…, 30…; none last.
  EXPECT_EQ(order(TColumn::kTel), "Csizmár Kiss Kovács Cukor");
  EXPECT_EQ(order(TColumn::kEmail), "Kovács Cukor Csizmár Kiss");
  EXPECT_EQ(order(TColumn::kTown), "Kovács Cukor Kiss Csizmár");
  // Folded: "baratok", "csalad, baratok", "munka"; none last.
  EXPECT_EQ(order(TColumn::kGroups), "Kiss Kovács Csizmár Cukor");
  // The day of the year: 2 May, 17 May, 24 December; none last.
  EXPECT_EQ(order(TColumn::kBirthday), "Cukor Kovács Csizmár Kiss");
}

TEST_F(NameList, ViewSortsFiltersTurnsAndListsTheChangedBookWithoutTheBegunRecord) {
  TNameListView view;
  view.List(&book_, TNameFilter("k"));
  EXPECT_EQ(Surnames(view, book_), "Kovács Kiss");
  view.SetSort(TColumn::kName, false);
  EXPECT_EQ(Surnames(view, book_), "Kiss Kovács");
  view.SetSort(TColumn::kName, true);
  EXPECT_EQ(Surnames(view, book_), "Kovács Kiss");
  view.SetFilter(TNameFilter(""));  // wider: looks at the whole book again
  EXPECT_EQ(Surnames(view, book_), "Kovács Kiss Csizmár Cukor");
  view.SetFilter(TNameFilter("c"));  // Kovács by his group "Család"
  EXPECT_EQ(Surnames(view, book_), "Kovács Csizmár Cukor");
  view.SetFilter(TNameFilter("cu"));  // narrower: among the rows listed
  EXPECT_EQ(Surnames(view, book_), "Cukor");
  EXPECT_EQ(view.RowOf(2), std::optional<std::size_t>(0));
  EXPECT_EQ(view.RowOf(0), std::nullopt);
  EXPECT_EQ(view.Listed(), 4U);

  // A begun record awaits its commit at the end: not listed, until it is committed.
  view.SetFilter(TNameFilter(""));
  book_.BeginRecord();
  view.List(&book_, TNameFilter(""));
  EXPECT_EQ(view.Listed(), 4U);
  EXPECT_EQ(view.Rows().size(), 4U);
  testing::ScriptedPrompts prompts;
  book_.CommitRecord(Person(ansitext::FromUtf8("Ábel"), "Anna"), prompts);
  view.List(&book_, TNameFilter(""));
  EXPECT_EQ(Surnames(view, book_), "Kovács Kiss Csizmár Cukor Ábel");
  book_.DeleteRecord(0);
  view.List(&book_, TNameFilter(""));
  EXPECT_EQ(Surnames(view, book_), "Kiss Csizmár Cukor Ábel");
  view.List(nullptr, TNameFilter(""));
  EXPECT_TRUE(view.Rows().empty());
}

// A book big enough that the filter shares it among the cores: every stretch is tested, once.
TEST(NameListView, ABigBookIsFilteredWholeWhereverItIsSplit) {
  TAdatlapLista book;
  std::vector<TAdatlap> records;
  constexpr std::size_t kRecords = (1 << 16) + 7;
  for (std::size_t i = 0; i < kRecords; ++i) {
    records.push_back(Person(i % 3 == 0 ? "Kiss" : "Nagy", std::to_string(i)));
  }
  book.AppendCommittedRecords(records);
  TNameListView view;
  view.List(&book, TNameFilter("kiss"));
  ASSERT_EQ(view.Rows().size(), (kRecords + 2) / 3);
  for (std::size_t row = 0; row < view.Rows().size(); ++row) {
    ASSERT_EQ(view.Rows()[row], 3 * row) << row;
  }
}

}  // namespace
}  // namespace cimtekercs::namelist
