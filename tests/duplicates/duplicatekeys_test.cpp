// The rules that make two records likely the same person, as tables of pairs.
#include <gtest/gtest.h>

#include "duplicates/duplicatekeys.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::duplicates {
namespace {

using testing::Person;

// Checks the rules by which MatchRecords treats two records as likely the same person. One table
// gives pairs of records with the rule set expected for each, and every pair is tried both ways
// round. Small helpers copy a record made by testing::Person and set its prefix field, its
// telephone slots or its e-mail slots, so a row can build its pair inline. Two further tests fix
// which value a match reports, and the exact keys produced by NameKey, PhoneKey and EmailKey.
TAdatlap WithPrefix(TAdatlap record, const char* enev) {
  record.enev.Store(enev);
  return record;
}
TAdatlap WithTel(TAdatlap record, std::vector<std::string> tel) {
  StoreSlotList(record.tel, tel);
  return record;
}
TAdatlap WithEmail(TAdatlap record, std::vector<std::string> email) {
  StoreSlotList(record.email, email);
  return record;
}

// One row of the table: a label printed on failure, the two records, and the bit set of rules
// MatchRecords must report for them, with 0 meaning no rule fires.
struct PairCase {
  const char* what;
  TAdatlap a;
  TAdatlap b;
  TRuleSet rules;
};

TEST(DuplicateRules, PairsMatchByTheirRules) {
  // A zeroed record has every field empty; the last two rows use it to show that empty keys never
  // count as equal, even to each other.
  const TAdatlap blank = TAdatlap::Zeroed();
  // The telephone rows require several things: +36, 0036 and 06 prefixes and any separators are
  // ignored, at least six digits must remain, and the digits must be equal in full, so 1234567 is
  // no match for 12345678. The name rows require words to match in any order and field, after
  // accents, case, prefix words, commas and extra blanks are set aside.
  const PairCase cases[] = {
      {"same name", Person("Kov\xE1" "cs", "Anna"), Person("Kov\xE1" "cs", "Anna"), kSameName},
      {"either order", Person("Kov\xE1" "cs", "Anna"), Person("Anna", "Kov\xE1" "cs"), kSameName},
      {"both words in one field", Person("Kov\xE1" "cs Anna"), Person("Anna", "Kov\xE1" "cs"),
       kSameName},
      {"accents and case folded", Person("KOV\xC1" "CS", "\xC1" "gnes"), Person("kovacs", "agnes"),
       kSameName},
      {"the program's \xF4 folds as o", Person("Sz\xF4ke"), Person("Szoke"), kSameName},
      {"prefix field ignored", WithPrefix(Person("Nagy", "P\xE9ter"), "dr."), Person("Nagy", "P\xE9ter"),
       kSameName},
      {"prefix word in the name ignored", Person("Dr. Nagy", "P\xE9ter"), Person("Nagy", "P\xE9ter"),
       kSameName},
      {"doubled blanks and commas", Person("Nagy,", "  P\xE9ter"), Person("Nagy", "P\xE9ter"),
       kSameName},
      {"a prefix word alone is no name", Person("dr."), Person("Dr."), 0},
      {"different given name", Person("Nagy", "P\xE9ter"), Person("Nagy", "P\xE1l"), 0},
      {"one name is part of the other", Person("Nagy", "P\xE9ter"), Person("Nagy P\xE9ter", "J\xE1nos"),
       0},
      {"+36 and 06 alike", WithTel(Person("A"), {"+36 1 234 5678"}), WithTel(Person("B"), {"06-1-234-5678"}),
       kSamePhone},
      {"0036 and bare national number", WithTel(Person("A"), {"0036(30)123.456"}),
       WithTel(Person("B"), {"30/123456"}), kSamePhone},
      {"any slot against any slot", WithTel(Person("A"), {"111", "06 20 555 1234"}),
       WithTel(Person("B"), {"", "", "20 555 1234"}), kSamePhone},
      {"six digits are enough", WithTel(Person("A"), {"123-456"}), WithTel(Person("B"), {"123456"}),
       kSamePhone},
      {"five digits are not", WithTel(Person("A"), {"12-345"}), WithTel(Person("B"), {"12345"}), 0},
      {"06 alone is no number", WithTel(Person("A"), {"06"}), WithTel(Person("B"), {"+36"}), 0},
      {"a longer number is another number", WithTel(Person("A"), {"1234567"}),
       WithTel(Person("B"), {"12345678"}), 0},
      {"e-mail without case", WithEmail(Person("A"), {"Anna.Kovacs@Example.hu"}),
       WithEmail(Person("B"), {"x@y.hu", "anna.kovacs@example.hu "}), kSameEmail},
      {"different e-mail", WithEmail(Person("A"), {"anna@example.hu"}),
       WithEmail(Person("B"), {"anna@example.com"}), 0},
      {"name, telephone and e-mail at once",
       WithEmail(WithTel(Person("Kiss", "Ede"), {"06 30 111 2222"}), {"ede@kiss.hu"}),
       WithEmail(WithTel(Person("Ede", "Kiss"), {"+36301112222"}), {"EDE@KISS.HU"}),
       kSameName | kSamePhone | kSameEmail},
      {"empty records pair with nothing", blank, blank, 0},
      {"an empty record pairs with no full one", blank, Person("Kiss"), 0},
  };
  // Each pair is matched in both orders, so MatchRecords must not depend on argument order; the
  // suffix on the second message tells which direction failed.
  for (const PairCase& c : cases) {
    EXPECT_EQ(MatchRecords(c.a, c.b).rules, c.rules) << c.what;
    EXPECT_EQ(MatchRecords(c.b, c.a).rules, c.rules) << c.what << " (turned round)";
  }
}

TEST(DuplicateRules, APairNamesTheValueOfItsFirstRuleAsTheFirstRecordHoldsIt) {
  // The reported value is the first record's own text for the first rule that fired, not the
  // folded key: its surname and given name joined by one blank.
  const auto by_name = MatchRecords(Person("Kov\xE1" "cs", "Anna"), Person("anna", "kovacs"));
  EXPECT_EQ(by_name.first_rule, kSameName);
  EXPECT_EQ(by_name.value, "Kov\xE1" "cs Anna");
  const auto by_phone =
      MatchRecords(WithTel(Person("A"), {"555", "+36 1 234 5678"}), WithTel(Person("B"), {"0612345678"}));
  EXPECT_EQ(by_phone.first_rule, kSamePhone);
  EXPECT_EQ(by_phone.value, "+36 1 234 5678");
}

TEST(DuplicateRules, KeysAreTheFoldedSortedWords) {
  // The prefix word is dropped, accents folded and case lowered, and the two words left are
  // sorted, which puts the given-name word first here.
  EXPECT_EQ(NameKey(Person("\xC1" "brah\xE1" "m", "Dr. \xD6" "d\xF6" "n")).View(), "abraham odon");
  EXPECT_EQ(PhoneKey("+36 (1) 234-5678").View(), "12345678");
  EXPECT_EQ(EmailKey("  A@B.HU ").View(), "a@b.hu");
  // The longest name the fields hold fits its key.
  const std::string forty(40, 'x');
  // Two 40-character fields give an 81-character key (40, a blank, then 40), so this row fails if
  // the key cannot hold that many.
  EXPECT_EQ(NameKey(Person(forty, forty)).View(), forty + " " + forty);
}

}  // namespace
}  // namespace cimtekercs::duplicates
