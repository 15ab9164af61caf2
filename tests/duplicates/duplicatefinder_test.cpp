// Finding the groups of a book in one pass, and the pairs a new or imported record makes.
#include "duplicates/duplicatefinder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "duplicates/keptapart.h"
#include "duplicates/sharedvalues.h"
#include "interchange/vcardbook.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::duplicates {
namespace {

using testing::Person;

TAdatlap WithTel(TAdatlap record, std::vector<std::string> tel) {
  StoreSlotList(record.tel, tel);
  return record;
}
TAdatlap WithEmail(TAdatlap record, std::vector<std::string> email) {
  StoreSlotList(record.email, email);
  return record;
}

std::unique_ptr<TAdatlapLista> BookOf(const std::vector<TAdatlap>& records) {
  auto book = std::make_unique<TAdatlapLista>();
  book->AppendCommittedRecords(records);
  return book;
}

std::vector<std::vector<std::size_t>> GroupRecords(const std::vector<TDuplicateGroup>& groups) {
  std::vector<std::vector<std::size_t>> out;
  for (const auto& group : groups) out.push_back(group.records);
  return out;
}

// The book of the tests: three records of one person linked through different rules, a pair by
// name, and people who pair with no one.
std::vector<TAdatlap> Fixture() {
  return {
      WithTel(Person("Kov\xE1"
                     "cs",
                     "Anna"),
              {"06 1 234 5678"}),  // 0
      Person("Nagy", "P\xE9ter"),  // 1
      WithEmail(WithTel(Person("Kov\xE1"
                               "cs",
                               "A."),
                        {"+3612345678"}),
                {"anna@k.hu"}),                      // 2
      TAdatlap::Zeroed(),                            // 3
      Person("Szab\xF3", "\xC9va"),                  // 4
      WithEmail(Person("K. Anna"), {"ANNA@K.HU"}),   // 5
      Person("p\xE9ter", "nagy"),                    // 6
      TAdatlap::Zeroed(),                            // 7
      WithTel(Person("Kiss"), {"12345"}),            // 8
      WithTel(Person("Kiss J\xE1nos"), {"12-345"}),  // 9
  };
}

TEST(DuplicateFinder, LinkedRecordsAreOneGroupAndEveryMatchSaysItsRule) {
  const auto book = BookOf(Fixture());
  const auto groups = FindDuplicates(*book);
  ASSERT_TRUE(groups);
  EXPECT_EQ(GroupRecords(*groups), (std::vector<std::vector<std::size_t>>{{0, 2, 5}, {1, 6}}));
  const TDuplicateGroup& anna = (*groups)[0];
  EXPECT_EQ(anna.Rules(), kSamePhone | kSameEmail);
  ASSERT_EQ(anna.matches.size(), 2u);
  EXPECT_EQ(anna.matches[0].rule, kSamePhone);
  EXPECT_EQ(anna.matches[0].value, "06 1 234 5678");
  EXPECT_EQ(anna.matches[0].records, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(anna.matches[1].rule, kSameEmail);
  EXPECT_EQ(anna.matches[1].value, "anna@k.hu");
  EXPECT_EQ(anna.matches[1].records, (std::vector<std::size_t>{2, 5}));
  EXPECT_EQ((*groups)[1].matches.at(0).value, "Nagy P\xE9ter");
}

TEST(DuplicateFinder, ARecordBeingEnteredAndEmptyRecordsTakeNoPart) {
  auto book = BookOf({Person("Kiss"), TAdatlap::Zeroed(), TAdatlap::Zeroed()});
  book->BeginRecord();
  EXPECT_TRUE(FindDuplicates(*book)->empty());
}

TEST(DuplicateFinder, DismissedPairsAreNoMatchButAThirdRecordStillLinksThem) {
  const auto records = Fixture();
  const auto book = BookOf(records);
  TDismissedPairs dismissed;
  dismissed.Add(records[1], records[6]);
  EXPECT_EQ(GroupRecords(*FindDuplicates(*book, &dismissed)),
            (std::vector<std::vector<std::size_t>>{{0, 2, 5}}));
  // 0 and 5 were never a pair; 0-2 gone, 2-5 stays.
  dismissed.Add(records[2], records[0]);
  EXPECT_EQ(GroupRecords(*FindDuplicates(*book, &dismissed)),
            (std::vector<std::vector<std::size_t>>{{2, 5}}));

  // Four copies of one name, two pairs told apart: two groups of two.
  const TAdatlap a = WithTel(Person("Kiss", "Ede"), {"111111"});
  const TAdatlap b = WithTel(Person("Kiss", "Ede"), {"222222"});
  const TAdatlap c = WithTel(Person("Kiss", "Ede"), {"333333"});
  const TAdatlap d = WithTel(Person("Kiss", "Ede"), {"444444"});
  const auto four = BookOf({a, b, c, d});
  TDismissedPairs apart;
  for (const auto& [x, y] :
       std::vector<std::pair<TAdatlap, TAdatlap>>{{a, c}, {a, d}, {b, c}, {b, d}}) {
    apart.Add(x, y);
  }
  const auto groups = FindDuplicates(*four, &apart);
  EXPECT_EQ(GroupRecords(*groups), (std::vector<std::vector<std::size_t>>{{0, 1}, {2, 3}}));
  EXPECT_EQ((*groups)[1].matches.at(0).records, (std::vector<std::size_t>{2, 3}));
}

TEST(DuplicateFinder, GroupsAreTheLinkedSetsOfThePairRule) {
  // Small random people with few distinct names, numbers and addresses, so that many pair.
  std::mt19937 random(7);
  const char* names[] = {"Kiss", "Nagy", "T\xF3th",
                         "Kov\xE1"
                         "cs",
                         ""};
  const char* given[] = {"Anna", "\xC9va", "", "P\xE9ter"};
  std::vector<TAdatlap> records;
  for (int i = 0; i < 120; ++i) {
    TAdatlap r = Person(names[random() % 5], given[random() % 4]);
    if (random() % 3 == 0)
      StoreSlotList(r.tel, {"", "06 30 " + std::to_string(100000 + random() % 40)});
    if (random() % 4 == 0) StoreSlotList(r.email, {"x" + std::to_string(random() % 30) + "@a.hu"});
    records.push_back(r);
  }
  const auto book = BookOf(records);
  const auto groups = FindDuplicates(*book);
  // The sets linked pair by pair: by the name, or by a number or address whose holders, all
  // found by MatchRecords, are judged one person.
  std::vector<std::size_t> parent(records.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  const std::function<std::size_t(std::size_t)> root = [&](std::size_t x) {
    return parent[x] == x ? x : parent[x] = root(parent[x]);
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    for (std::size_t j = i + 1; j < records.size(); ++j) {
      const TPairMatch match = MatchRecords(records[i], records[j]);
      if (match.rules & kSameName) parent[root(j)] = root(i);
      for (const TMatchRule rule : {kSamePhone, kSameEmail}) {
        if (!(match.rules & rule)) continue;
        // The holders of the value i and j share: each record here holds one number, one address.
        std::vector<TKey> names;
        for (std::size_t k = 0; k < records.size(); ++k) {
          const TPairMatch with_i = MatchRecords(records[i], records[k]);
          const TPairMatch with_j = MatchRecords(records[j], records[k]);
          if ((with_i.rules & rule) && (with_j.rules & rule)) names.push_back(NameKey(records[k]));
        }
        if (JudgeSharedValue(names) == TValueVerdict::kOnePerson) parent[root(j)] = root(i);
      }
    }
  }
  std::map<std::size_t, std::vector<std::size_t>> sets;
  for (std::size_t i = 0; i < records.size(); ++i) sets[root(i)].push_back(i);
  std::vector<std::vector<std::size_t>> expected;
  for (const auto& [r, members] : sets) {
    if (members.size() > 1) expected.push_back(members);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(GroupRecords(*groups), expected);
}

TEST(DuplicateFinder, ProgressIsToldAndCanStopTheSearch) {
  const auto book = BookOf(std::vector<TAdatlap>(70000, Person("Kiss")));
  std::vector<std::size_t> told;
  EXPECT_FALSE(FindDuplicates(*book, nullptr, [&](std::size_t done, std::size_t total) {
    told.push_back(done);
    EXPECT_EQ(total, 70000u);
    return done == 0;
  }));
  EXPECT_EQ(told, (std::vector<std::size_t>{0, 65536}));
  const auto all = FindDuplicates(*book, nullptr, [](std::size_t, std::size_t) { return true; });
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 1u);
  EXPECT_EQ(all->front().records.size(), 70000u);
}

TEST(DuplicateFinder, IncomingRecordsPairWithTheFirstRecordOfTheBook) {
  const auto book = BookOf(Fixture());
  const auto pairs = PairsInBook(*book, {Person("Anna",
                                                "Kov\xE1"
                                                "cs"),
                                         WithEmail(Person("X"), {"Anna@K.hu"}), Person("Kiss"),
                                         TAdatlap::Zeroed(), Person("nagy", "peter")});
  EXPECT_EQ(pairs, (std::vector<std::optional<std::size_t>>{0, 2, 8, std::nullopt, 1}));
}

TEST(DuplicateFinder, APartnerIsAskedAboutOnlyForAPairTheRecordMakes) {
  const auto book = BookOf(Fixture());
  const auto partner = FindPartner(*book, Person("Szabo", "Eva"));
  ASSERT_TRUE(partner);
  EXPECT_EQ(partner->index, 4u);
  EXPECT_EQ(partner->match.rules, kSameName);
  EXPECT_FALSE(FindPartner(*book, Person("Senki")));
  // Record 1 pairs with 6 already: correcting it into the same person again asks nothing, while a
  // correction that makes it pair with 4 does.
  EXPECT_FALSE(FindPartner(*book, Person("Nagy", "P\xE9ter"), 1));
  EXPECT_EQ(FindPartner(*book, Person("Szab\xF3", "\xC9va"), 1)->index, 4u);
  // Itself is no partner.
  EXPECT_FALSE(FindPartner(*book, Person("Szab\xF3", "\xC9va"), 4));
}

// A pair the cards keep apart ("not the same person", either card naming the other) is never
// asked about, even when a correction makes the two pair again; any other partner still is.
TEST(DuplicateFinder, APairTheCardsKeepApartIsNotAskedAbout) {
  const auto card = [](const char* uid, const char* not_same) {
    auto extras = std::make_shared<TExtras>();
    extras->properties.push_back({"UID", "", uid});
    if (*not_same) extras->properties.push_back({std::string(kNotSameProperty), "", not_same});
    return ExtrasPtr(extras);
  };
  const std::vector<TAdatlap> records = {WithTel(Person("Kiss", "Anna"), {"06 1 111 1111"}),
                                         WithTel(Person("Nagy", "B\xE9la"), {"06 1 222 2222"}),
                                         Person("T\xF3th", "\xC9va")};
  // Anna corrected to Béla's number: a pair she did not make before.
  const TAdatlap corrected = WithTel(records[0], {"+36 1 222 2222"});
  for (const bool marked_in_annas : {true, false}) {
    SCOPED_TRACE(marked_in_annas ? "Anna's card names Béla's" : "Béla's card names Anna's");
    const auto book = BookOf({});
    book->AppendCommittedRecords(records,
                                 {card("anna", marked_in_annas ? "bela" : ""),
                                  card("bela", marked_in_annas ? "" : "anna"), card("eva", "")});
    EXPECT_FALSE(FindPartner(*book, corrected, 0));
    // A third record with the number is still a partner to ask about.
    auto with_eva = BookOf({});
    std::vector<TAdatlap> three = records;
    three[2] = WithTel(three[2], {"06-1-222-2222"});
    with_eva->AppendCommittedRecords(
        three, {card("anna", marked_in_annas ? "bela" : ""),
                card("bela", marked_in_annas ? "" : "anna"), card("eva", "")});
    const auto partner = FindPartner(*with_eva, corrected, 0);
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->index, 2u);
  }
  // Unmarked, the correction asks about Béla.
  const auto book = BookOf(records);
  const auto partner = FindPartner(*book, corrected, 0);
  ASSERT_TRUE(partner);
  EXPECT_EQ(partner->index, 1u);
}

TEST(DuplicateFinder, TheTwoVersionsOfACardChangedOnBothSidesPairByTheSyncMarker) {
  // The phone renamed Anna and gave her a new number while the book changed her e-mail: nothing
  // but the marker of the server's version ties the two.
  const auto card = [](const std::string& uid, const std::string& name, const std::string& tel,
                       const std::string& more) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + name + ";;;;\r\nFN:" + name +
           "\r\nTEL:" + tel + "\r\n" + more + "END:VCARD\r\n";
  };
  interchange::InstallBookKinds();
  testing::ScratchDir dir;
  const std::string path = dir.File("szinkron.vcf");
  testing::WriteBytes(
      path, card("u-anna", "Kiss Anna", "+36 1 111 1111", "EMAIL:anna@uj.hu\r\n") +
                card("u-bela", "Nagy Béla", "+36 1 222 2222", "") +
                card("u-anna-szerver", "Anna néni", "+36 30 999 9999",
                     "X-CIMTEKERCS-SYNC-CONFLICT:u-anna\r\n") +
                // A marker naming a card the book no longer has pairs with nothing.
                card("u-arva", "Tóth Éva", "+36 1 333 3333",
                     "X-CIMTEKERCS-SYNC-CONFLICT:u-torolt\r\n"));
  TAdatlapLista book;
  book.OpenBook(path);
  ASSERT_EQ(book.ListSize(), 4u);
  const auto groups = FindDuplicates(book);
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ(groups->front().records, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(groups->front().Rules(), static_cast<TRuleSet>(kSyncConflict));
}

}  // namespace
}  // namespace cimtekercs::duplicates
