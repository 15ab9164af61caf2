// The texts above the results list.
#include "search/resultheadline.h"

#include <gtest/gtest.h>

namespace cimtekercs {
namespace {

// The cases show that the field names always follow the same fixed order, joined by ", ", whatever
// subset is set. A default-constructed set names only the surname and the given name, while seven
// false flags name nothing.
TEST(ResultHeadline, QuickSearchNamesTheTypedTextAndTheWholeFieldsInOrder) {
  struct Case {
    TKeresesiMezok fields;
    const char* names;
  };
  const Case cases[] = {
      {{}, "Vezetéknév, Keresztnév"},
      {{true, true, true, true, true, true, true},
       "Vezetéknév, Keresztnév, Város, Utca, Telefon, email, WEB"},
      {{false, false, false, false, false, false, true}, "WEB"},
      {{false, true, false, false, true, true, false}, "Keresztnév, Telefon, email"},
      {{false, false, false, false, false, false, false}, ""},
  };
  // Every case uses the same typed text, so only the field list may differ between cases; the
  // headline and the caption must stay the same.
  for (const Case& c : cases) {
    const TResultHeadline texts = QuickResultHeadline("Kovács", c.fields);
    EXPECT_EQ(texts.headline, "A \"Kovács\" szóminta előfordulása az alábbi keresési mezőkben:");
    EXPECT_EQ(texts.fieldsCaption, "Keresési mezők:");
    EXPECT_EQ(texts.fields, c.names);
  }
  // The text stands as typed: blanks, quotation marks and markup included.
  EXPECT_EQ(QuickResultHeadline(" \"<b>x ", {}).headline,
            "A \" \"<b>x \" szóminta előfordulása az alábbi keresési mezőkben:");
}

TEST(ResultHeadline, DetailedSearchNamesTheFieldLettersOfItsFirstRow) {
  // Both rows carry the same letters, so this shows that only one copy is printed and the letters
  // are not joined across rows.
  const TResultHeadline texts = DetailedResultHeadline({{4, "Vt", "x"}, {9, "Vt", "y"}});
  EXPECT_EQ(texts.headline, "A részletes keresés eredménye:");
  EXPECT_EQ(texts.fieldsCaption, "Keresési mezők (rövidítve, kezdőbetűvel):");
  EXPECT_EQ(texts.fields, "Vt");
  // With no rows there are no letters to print, so the fields text is empty.
  EXPECT_EQ(DetailedResultHeadline({}).fields, "");
}

}  // namespace
}  // namespace cimtekercs
