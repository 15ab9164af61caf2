// Merging the people of a vCard book with their extras, and "not the same person" kept in cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "duplicates/duplicatefinder.h"
#include "duplicates/importpairs.h"
#include "duplicates/keptapart.h"
#include "duplicates/personmerge.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/personvalues.h"
#include "phonebook/recordedit.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::duplicates {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

// Each property must already end in "\r\n", because lines is placed as is between the VERSION line
// and END:VCARD.
std::string Card(const std::string& lines) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

// Every property of a record's card as "NAME;PARAMS:VALUE", REV left out (it is the time).
std::vector<std::string> Lines(const TAdatlapLista& book, std::size_t index) {
  // Name and params are joined with nothing between them, so the expected lines below write params
  // with their own leading semicolon, as in TEL;TYPE=CELL.
  std::vector<std::string> lines;
  const TExtras* extras = book.Extras(index);
  // A record without extras gives an empty list, so a comparison then sees no properties instead
  // of failing.
  if (extras == nullptr) return lines;
  for (const auto& p : extras->properties) {
    if (!p.Is("REV")) lines.push_back(std::string(p.name) + std::string(p.params) + ":" + std::string(p.value));
  }
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// Counts only lines that begin with start, since rfind at position 0 matches a prefix and nothing
// later; "TEL" counts every TEL line whatever its params.
std::size_t Starting(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
    return line.rfind(start, 0) == 0;
  }));
}

class PersonMergeTest : public ::testing::Test {
 protected:
  // Runs before each test, so the book kinds are installed before any book file is opened.
  void SetUp() override { interchange::InstallBookKinds(); }

  // A vCard book of these cards, open to write.
  void Open(const std::string& cards) {
    // Each call writes the whole file again, so a test sees only the cards passed in.
    WriteBytes(path, cards);
    book = std::make_unique<TAdatlapLista>();
    ASSERT_TRUE(book->OpenBookToWrite(path, kNoLockWait));
  }
  // Turning auto-save on and saving writes the merge to the file, so the checks after the reopen
  // see what survived the file and not the state held in memory.
  void SaveAndReopen() {
    book->SetAutoSave(true);
    book->SaveAfterChange();
    // The assignment destroys the old list before the new one opens the same path.
    book = std::make_unique<TAdatlapLista>();
    ASSERT_TRUE(book->OpenBookToWrite(path, kNoLockWait));
  }
  // Sources keep the order of indices, and the merge prefers the first source, so the record kept
  // in place must come first.
  std::vector<TMergeSource> Sources(std::initializer_list<std::size_t> indices) const {
    std::vector<TMergeSource> sources;
    for (const std::size_t i : indices) sources.push_back({book->Record(i), book->SharedExtras(i)});
    return sources;
  }
  // Without explicit choices, the preferred field and extras choices of the two sources are used.
  TMergeUndo Merge(std::size_t place, std::size_t other, const TFieldChoices* fields = nullptr,
                   const TExtrasChoices* extras = nullptr) {
    const auto sources = Sources({place, other});
    const TMergedPerson merged =
        MergePeople(sources, fields ? *fields : PreferredFieldChoices(sources),
                    extras ? *extras : PreferredExtrasChoices(sources), true);
    // Even the test whose numbers overflow the ten slots expects nothing left out here, because
    // the surplus stays among the card's properties.
    EXPECT_TRUE(merged.left_out.empty());
    // One step: the merged texts and extras go to place and other leaves the book; the returned
    // undo can restore both.
    return ApplyMerge(*book, {{place, merged.texts, {other}, merged.extras, true}});
  }

  // Scratch directory for the test's book file; path is built from it, so dir must be declared
  // before path.
  ScratchDir dir;
  std::string path = dir.File("book.vcf");
  std::unique_ptr<TAdatlapLista> book;
};

// First Anna: a mobile number, note, category, an item1 URL with its label, X-FOO and UID anna-1.
const std::string kAnna = Card(
    "N:Kovács;Anna;;;\r\nFN:Kovács Anna\r\nTEL;TYPE=CELL:+36 30 123 4567\r\n"
    "EMAIL:anna.kovacs.hosszu.cim@example.com\r\nNOTE:régi kolléga\r\nCATEGORIES:Munka\r\n"
    "item1.URL:https://anna.example.com\r\nitem1.X-ABLABEL:otthon\r\nX-FOO:1\r\nUID:anna-1\r\n");
// The same person spelled without accents: the same mobile number written with 06, more numbers,
// address, birthday, organisation, a second category, its own item1 group, and a mark naming
// anna-1.
const std::string kAnnaAgain = Card(
    "N:Kovacs;Anna;;;\r\nFN:Kovacs Anna\r\nTEL;TYPE=WORK:06 30 123 4567\r\n"
    "TEL;TYPE=HOME:+36 1 222 3333\r\nEMAIL;TYPE=WORK:anna@munka.example.com\r\n"
    "ADR;TYPE=HOME:;;Fő utca 1;Szeged;;6720;\r\nNOTE:Új megjegyzés\r\nBDAY:1985-04-12\r\n"
    "ORG:Példa Kft.\r\nCATEGORIES:Barátok,Munka\r\nitem1.URL:https://munka.example.com\r\n"
    "item1.X-ABLABEL:munka\r\nX-FOO:1\r\nX-BAR:2\r\nUID:anna-2\r\n"
    "X-CIMTEKERCS-NEM-UGYANAZ:anna-1\r\n");
// An unrelated card, placed between the two Annas in the merge test so that indices 0 and 2 are
// merged.
const std::string kOther = Card("N:Nagy;Péter;;;\r\nFN:Nagy Péter\r\nUID:peter\r\n");

TEST_F(PersonMergeTest, TheFirstCardsExtrasArePreferredTheOthersFillAndJoin) {
  Open(kAnna + kOther + kAnnaAgain);
  // Three cards merged to two: kOther stays and the second Anna leaves.
  Merge(0, 2);
  SaveAndReopen();
  ASSERT_EQ(book->ListSize(), 2u);
  const TAdatlap& r = book->Record(0);
  // The record keeps the first card's surname, which is written as a byte escape because the
  // record text is not the UTF-8 of the card line.
  EXPECT_EQ(r.vnev.Text(), "Kov\xE1" "cs");
  EXPECT_EQ(r.varos.Text(), "Szeged");  // an empty field filled, with its address line
  // +36 30 123 4567 and 06 30 123 4567 count as one number, so only the home number is added and
  // the first card's spelling stays.
  EXPECT_EQ(ReadSlotList(r.tel), (std::vector<std::string>{"+36 30 123 4567", "+36 1 222 3333"}));
  EXPECT_EQ(FieldTextOf(r, book->Extras(0), kFieldEmail), "anna.kovacs.hosszu.cim@example.com");
  const auto lines = Lines(*book, 0);
  // The second card's item1 is renamed ITEM2 so that its URL and label do not join the first
  // card's item1 group; the notes join with an escaped newline.
  for (const char* line :
       {"UID:anna-1", "NOTE:régi kolléga\\nÚj megjegyzés", "BDAY:1985-04-12", "ORG:Példa Kft.",
        "TEL;TYPE=CELL:+36 30 123 4567", "TEL;TYPE=HOME:+36 1 222 3333",
        "EMAIL;TYPE=WORK:anna@munka.example.com", "ADR;TYPE=HOME:;;Fő utca 1;Szeged;;6720;",
        "item1.URL:https://anna.example.com", "item1.X-ABLABEL:otthon",
        "ITEM2.URL:https://munka.example.com", "ITEM2.X-ABLABEL:munka", "X-FOO:1", "X-BAR:2"}) {
    EXPECT_TRUE(Has(lines, line)) << line << " in " << ::testing::PrintToString(lines);
  }
  // Categories keep the first card's order, and only the new one is appended, so Munka appears
  // once.
  EXPECT_EQ(GroupsOf(book->Extras(0)), (std::vector<std::string>{"Munka", "Barátok"}));
  // Once each: the same number in other writing, the same property, the merged cards' mark.
  EXPECT_EQ(Starting(lines, "TEL"), 2u);
  EXPECT_EQ(Starting(lines, "X-FOO"), 1u);
  EXPECT_EQ(Starting(lines, "UID"), 1u);
  // The colon keeps NOTE and NICKNAME out of the count of name lines.
  EXPECT_EQ(Starting(lines, "N:"), 1u);
  EXPECT_EQ(Starting(lines, "X-CIMTEKERCS-NEM-UGYANAZ"), 0u);
}

TEST_F(PersonMergeTest, PickedFieldsComeWithTheirWholeTextsAndTheNotesJoin) {
  // Sixty letters, as long as a street field can be, which tests that the picked field's whole
  // text is carried over.
  const std::string long_street(60, 'u');
  Open(kAnna + Card("N:Kovács;Anna;;;\r\nADR:;;" + long_street + " 5;Pécs;;;\r\nNOTE:másik\r\n"
                    "UID:anna-3\r\n"));
  TFieldChoices fields = PreferredFieldChoices(Sources({0, 1}));
  // Picking source 1 for the street takes it from the second card even though the first card's
  // choice would be preferred.
  fields[kUtca] = 1;
  Merge(0, 1, &fields);
  SaveAndReopen();
  EXPECT_EQ(FieldTextOf(book->Record(0), book->Extras(0), kFieldUtca), long_street);
  // PropertyText gives the joined note with a real newline, while Lines shows it escaped as \n.
  EXPECT_EQ(PropertyText(book->Extras(0), "NOTE"), "régi kolléga\nmásik");
  EXPECT_EQ(Starting(Lines(*book, 0), "NOTE"), 1u);
}

// The merge's rule for what a person has one of and for the notes, on two cards.
TEST(PersonMergeRule, JoinsTheNotesTakesOneOfEachSingleValueAndNamesTheOthers) {
  // One row per case: the two cards' extra properties, an optional organisation pick, and the
  // expected note, birthday, organisation and set-aside lines.
  struct Case {
    const char* what;
    std::string first, second;  // the two cards' properties beside their names
    int pick_org = -1;          // the card whose organisation is taken, unless the first
    std::string note, bday, org;
    std::vector<std::string> set_aside;  // "card: description"
  };
  const Case cases[] = {
      {"notes of both, joined",
       "NOTE:egy\r\n",
       "NOTE:kettő\\nhárom\r\n",
       -1,
       "egy\nkettő\nhárom",
       "",
       "",
       {}},
      {"a note already held, once",
       "NOTE:egy\\nkettő\r\n",
       "NOTE:kettő\r\n",
       -1,
       "egy\nkettő",
       "",
       "",
       {}},
      {"a card's two notes and an empty one",
       "NOTE:\r\n",
       "NOTE:a\r\nNOTE:b\r\n",
       -1,
       "a\nb",
       "",
       "",
       {}},
      {"the first card's birthday kept, the other's named",
       "BDAY:1980-01-02\r\n",
       "BDAY:1981-03-04\r\n",
       -1,
       "",
       "1980-01-02",
       "",
       {"1: Születésnap: 1981-03-04"}},
      {"a birthday only the second card has, taken",
       "",
       "BDAY:1981-03-04\r\n",
       -1,
       "",
       "1981-03-04",
       "",
       {}},
      {"the same title on both, nothing named",
       "TITLE:főnök\r\n",
       "TITLE:főnök\r\n",
       -1,
       "",
       "",
       "",
       {}},
      {"the second card's organisation picked, the first's named",
       "ORG:A Kft.;Pénzügy\r\n",
       "ORG:B Bt.\r\n",
       1,
       "",
       "",
       "B Bt.",
       {"0: Szervezet: A Kft. / Pénzügy"}},
      {"an empty pick names every other value",
       "",
       "ORG:B Bt.\r\nNICKNAME:Bé\r\n",
       0,
       "",
       "",
       "",
       {"1: Szervezet: B Bt."}},
      {"two photos",
       "PHOTO;ENCODING=b:AAAA\r\n",
       "PHOTO;ENCODING=b:BBBBBB\r\n",
       -1,
       "",
       "",
       "",
       {"1: Fénykép: fénykép (6 bájt)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cards = interchange::ReadVCardBook(Card("N:Kiss;Ede;;;\r\n" + c.first) +
                                                  Card("N:Kiss;Ede;;;\r\n" + c.second));
    ASSERT_EQ(cards.records.size(), 2u);
    const std::vector<TMergeSource> sources = {{cards.records[0], cards.extras[0]},
                                               {cards.records[1], cards.extras[1]}};
    TExtrasChoices picks = PreferredExtrasChoices(sources);
    // Entry 1 of the extras choices decides which card's organisation is kept, and it holds a
    // source index.
    if (c.pick_org >= 0) picks[1] = static_cast<std::size_t>(c.pick_org);
    const TMergedPerson merged = MergePeople(sources, PreferredFieldChoices(sources), picks, true);
    EXPECT_EQ(PropertyText(merged.extras.get(), "NOTE"), c.note);
    EXPECT_EQ(PropertyText(merged.extras.get(), "BDAY"), c.bday);
    EXPECT_EQ(OrgText(merged.extras.get()), c.org);
    std::vector<std::string> named;
    // Each set-aside value is named with the index of the source card it came from and its
    // description.
    for (const auto& value : merged.set_aside) {
      named.push_back(std::to_string(value.source) + ": " + DescribeSetAside(value));
    }
    EXPECT_EQ(named, c.set_aside);
  }
}

TEST_F(PersonMergeTest, ItemsBeyondTheSlotsStayOnTheCard) {
  std::string tens, more;
  // Ten numbers, +36 1 100 0010 up to +36 1 100 0019, fill all ten slots of the first record.
  for (int i = 0; i < 10; ++i) tens += "TEL:+36 1 100 00" + std::to_string(10 + i) + "\r\n";
  // The first number here has the same digits as the first number above, so only two are new: 10 +
  // 3 - 1 = 12 TEL lines.
  more = "TEL:06 1 100 0010\r\nTEL;TYPE=WORK:+36 1 200 0001\r\nTEL:+36 1 200 0002\r\n";
  Open(Card("N:Kiss;Ede;;;\r\n" + tens) + Card("N:Kiss;Ede;;;\r\n" + more));
  Merge(0, 1);
  SaveAndReopen();
  // The record's slots stay at ten, and the two new numbers are kept only as card lines.
  EXPECT_EQ(ReadSlotList(book->Record(0).tel).size(), 10u);
  const auto lines = Lines(*book, 0);
  EXPECT_EQ(Starting(lines, "TEL"), 12u);
  EXPECT_TRUE(Has(lines, "TEL;TYPE=WORK:+36 1 200 0001"));
  EXPECT_TRUE(Has(lines, "TEL:+36 1 200 0002"));
}

TEST_F(PersonMergeTest, UndoGivesBackBothCardsAsTheyWere) {
  Open(kAnna + kAnnaAgain);
  // Card lines are taken before the merge so that the undo can be checked property by property,
  // REV excepted.
  const auto before0 = Lines(*book, 0);
  const auto before1 = Lines(*book, 1);
  const TMergeUndo undo = Merge(0, 1);
  ASSERT_EQ(book->ListSize(), 1u);
  // Revert runs with no save in between, so both cards come back in memory at their old indices.
  RevertMerge(*book, undo);
  ASSERT_EQ(book->ListSize(), 2u);
  EXPECT_EQ(Lines(*book, 0), before0);
  EXPECT_EQ(Lines(*book, 1), before1);
}

TEST_F(PersonMergeTest, AnImportsMergeFillsEmptyExtrasAndJoinsLists) {
  Open(kAnna + kOther);
  const auto file = interchange::ReadVCardBook(kAnnaAgain);
  // In merge mode the imported Anna is paired with the first card, so there is nothing to add and
  // nothing left out.
  const TImportPlan plan = PlanImport(*book, file.records, TImportDuplicates::Merge, file.extras);
  EXPECT_EQ(plan.paired, 1u);
  EXPECT_TRUE(plan.to_add.empty());
  EXPECT_TRUE(plan.left_out.empty());
  // The merges planned by the import are applied in the same way as a merge chosen by hand, and
  // the list keeps two records.
  ApplyMerge(*book, plan.merges);
  SaveAndReopen();
  ASSERT_EQ(book->ListSize(), 2u);
  const auto lines = Lines(*book, 0);
  EXPECT_TRUE(Has(lines, "NOTE:régi kolléga\\nÚj megjegyzés"));
  EXPECT_TRUE(Has(lines, "BDAY:1985-04-12"));
  EXPECT_TRUE(Has(lines, "TEL;TYPE=HOME:+36 1 222 3333"));
  EXPECT_EQ(GroupsOf(book->Extras(0)), (std::vector<std::string>{"Munka", "Barátok"}));
}

TEST_F(PersonMergeTest, NotTheSameIsKeptInBothCardsThroughSaveAndSort) {
  const std::string anna = Card("N:Kovács;Anna;;;\r\nTEL:+36 30 123 4567\r\nUID:a\r\n");
  // Two identical Annas with UID a, a card with the names swapped and UID b, and an unrelated
  // card.
  Open(anna + anna + Card("N:Anna;Kovács;;;\r\nUID:b\r\n") + kOther);
  // All three Annas form one group, while the unrelated card is in none.
  ASSERT_EQ(FindDuplicates(*book)->size(), 1u);
  // Two cards share a UID (one file imported twice): the mark must name one of them alone.
  for (const auto& [index, extras] : KeepApart(*book, {{1, 2}})) book->ReplaceExtras(index, extras);
  // Card 1 gets a UID of its own, and card 0 keeps "a", so that the mark can name card 1 alone.
  EXPECT_NE(CardUid(book->Extras(1)), "a");
  EXPECT_EQ(CardUid(book->Extras(0)), "a");
  SaveAndReopen();
  // The reversal moves the unrelated card to index 0 and the old card 0 to index 3.
  book->Reorder({3, 2, 1, 0});
  SaveAndReopen();
  // 3 (once 0) still pairs with both; 2 and 1 (once 1 and 2) stay apart.
  const TKeptApart kept(book->AllExtras(), book->ListSize());
  EXPECT_TRUE(kept.Contains(1, 2));
  EXPECT_FALSE(kept.Contains(1, 3));
  const auto groups = FindDuplicates(*book);
  ASSERT_EQ(groups->size(), 1u);
  // The three Annas still form one group, because the only pair kept apart is 1 and 2, and card 3
  // pairs with both of them.
  EXPECT_EQ(groups->front().records, (std::vector<std::size_t>{1, 2, 3}));
  for (const auto& [index, extras] : KeepApart(*book, {{3, 1}, {3, 2}})) {
    book->ReplaceExtras(index, extras);
  }
  // With 3 kept apart from 1 and from 2 as well, no pair is left to group.
  EXPECT_TRUE(FindDuplicates(*book)->empty());
  // Told again, nothing changes.
  EXPECT_TRUE(KeepApart(*book, {{3, 1}}).empty());
}

}  // namespace
}  // namespace cimtekercs::duplicates
