// A telephone number or e-mail address links its holders only when their names say one person.
#include "duplicates/sharedvalues.h"

#include <gtest/gtest.h>

#include "duplicates/duplicatefinder.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::duplicates {
namespace {

using testing::Person;

// Builds a record from Person and fills the telephone and e-mail slot lists only when a value is
// given, so an empty tel or email leaves that list as Person made it, and each list gets at most
// one entry.
TAdatlap Holder(const std::string& vnev, const std::string& knev, const std::string& tel,
                const std::string& email = "") {
  TAdatlap r = Person(vnev, knev);
  if (!tel.empty()) StoreSlotList(r.tel, {tel});
  if (!email.empty()) StoreSlotList(r.email, {email});
  return r;
}

TEST(SharedValues, NamesAgreeWhenTheyMayBeOnePerson) {
  struct Case {
    const char* a_surname;
    const char* a_given;
    const char* b_surname;
    const char* b_given;
    bool agree;
  };
  // Each row is checked both ways round below, so NamesAgree has to give the same answer for every
  // pair whichever name comes first.
  const Case cases[] = {
      {"Kov\xE1"
       "cs",
       "Anna", "Kovacs", "Anna", true},  // accents and case
      {"Kov\xE1"
       "cs",
       "Anna", "Anna",
       "Kov\xE1"
       "cs",
       true},  // turned round
      {"Kov\xE1"
       "cs",
       "Anna",
       "Kov\xE1"
       "cs",
       "A.", true},  // an initial
      {"Kov\xE1"
       "cs",
       "Anna", "K.", "Anna", true},
      {"Szab\xF3", "Kata", "Szab\xF3", "Katalin", true},  // a short form
      {"Kov\xE1"
       "ch",
       "Anna",
       "Kov\xE1"
       "cs",
       "Anna", true},  // one letter off
      {"Kov\xE1"
       "cs",
       "Anna",
       "Kov\xE1"
       "cs",
       "Anna M\xE1ria", true},
      {"Kov\xE1"
       "cs",
       "",
       "Kov\xE1"
       "cs",
       "P\xE9ter", true},                  // the surname alone
      {"", "", "Nagy", "P\xE9ter", true},  // no name at all
      {"Kov\xE1"
       "cs",
       "Anna",
       "Kov\xE1"
       "cs",
       "P\xE9ter", false},  // a family
      {"Kov\xE1"
       "cs",
       "Anna", "Szab\xF3", "Anna", false},
      {"Kiss", "Ede", "Kiss", "Edit", false},  // two letters off
      {"Nagy", "Ede", "Nagy", "Ida", false},   // short words are not one letter off
      {"Kov\xE1"
       "cs",
       "Anna M\xE1ria",
       "Kov\xE1"
       "cs",
       "Anna \xC9va", false},
  };
  for (const Case& c : cases) {
    // Both names go through NameKey first, so NamesAgree compares the keys, not the raw fields,
    // and the trace prints the keys to make a failing row readable.
    const std::string a(NameKey(Person(c.a_surname, c.a_given)).View());
    const std::string b(NameKey(Person(c.b_surname, c.b_given)).View());
    SCOPED_TRACE(a + " / " + b);
    EXPECT_EQ(NamesAgree(a, b), c.agree);
    EXPECT_EQ(NamesAgree(b, a), c.agree);
  }
}

// Loads the records into a fresh book as committed and returns only the index lists of the groups
// FindDuplicates reports; the shared-value matches it also reports are left in *shared.
std::vector<std::vector<std::size_t>> GroupsOf(const std::vector<TAdatlap>& records,
                                               std::vector<TDuplicateMatch>* shared) {
  TAdatlapLista book;
  book.AppendCommittedRecords(records);
  std::vector<std::vector<std::size_t>> out;
  const auto groups = FindDuplicates(book, nullptr, {}, shared);
  for (const auto& group : *groups) out.push_back(group.records);
  return out;
}

TEST(SharedValues, ANumberOrAddressLinksOnlyOnePersonsRecords) {
  using Groups = std::vector<std::vector<std::size_t>>;
  struct Case {
    const char* what;
    std::vector<TAdatlap> records;
    Groups groups;
    std::size_t shared;
  };
  // land, the "+36 1 234 5678" of the first case and the "+3612345678" of the fourth are one
  // number written three ways; the fourth case expects them to link when the names agree.
  const std::string land = "06 1 234 5678";
  const std::string board = "06 1 555 0000";
  std::vector<TAdatlap> office;
  const char* staff[] = {"Anna", "P\xE9ter", "\xC9va", "Gy\xF6rgy", "Imre", "Judit"};
  // Six Nagy records with different given names and one nameless card all hold board: names that
  // disagree keep them out of any group, and the number is reported once as shared by all seven.
  for (const char* given : staff) office.push_back(Holder("Nagy", given, board));
  office.push_back(Holder("", "", board));
  std::vector<TAdatlap> info;
  const char* surnames[] = {"Kiss", "Szab\xF3", "T\xF3th", "Varga", "Farkas"};
  // Five different surnames with one given name share an address written with capitals, so the
  // surnames alone keep these records apart.
  for (const char* surname : surnames) info.push_back(Holder(surname, "Anna", "", "Info@Ceg.hu"));
  const Case cases[] = {
      {"a family's landline: three people and a card with the number alone",
       {Holder("Kov\xE1"
               "cs",
               "Anna", land),
        Holder("Kov\xE1"
               "cs",
               "P\xE9ter", "+36 1 234 5678"),
        Holder("Kov\xE1"
               "cs",
               "Bence", land),
        Holder("", "", land)},
       {},
       0},
      {"an office switchboard: six names and a card with the number alone", office, {}, 1},
      {"an info@ address of five people", info, {}, 1},
      {"the same person spelt two ways and a card with the number alone",
       {Holder("Kov\xE1"
               "cs",
               "Anna", land),
        Holder("Sz\xE9p", "Ilona", "06 30 111 2222"), Holder("Kovacs", "A.", "", "anna@k.hu"),
        Holder("K.", "Anna", land, "ANNA@k.hu"), Holder("", "", "+3612345678")},
       {{0, 2, 3, 4}},
       0},
      {"one person's number among the switchboard's holders links nobody, the name still does",
       [&] {
         auto records = office;
         // Index 7 has the name of index 0 but a number of its own, so the pair {0, 7} comes from
         // the name alone while board stays a shared value.
         records.push_back(Holder("Nagy", "Anna", "06 30 999 8888"));
         return records;
       }(),
       {{0, 7}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TDuplicateMatch> shared;
    EXPECT_EQ(GroupsOf(c.records, &shared), c.groups);
    ASSERT_EQ(shared.size(), c.shared);
    if (!shared.empty()) {
      // Where no group forms, the shared match covers every record: 7 in the office case, 5 in the
      // info case. In the last case there are 8 records and the board number is held by the other
      // seven, 8 - 1 = 7, leaving out index 7.
      EXPECT_EQ(shared[0].records.size(), c.records.size() - (c.groups.empty() ? 0 : 1));
    }
  }
}

}  // namespace
}  // namespace cimtekercs::duplicates
