#include "persondetails/personentry.h"

#include <gtest/gtest.h>

#include <string>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

TAdatlap RecordOf(const TFieldTexts& texts) {
  TAdatlap record = TAdatlap::Zeroed();
  record.vnev.Store(ansitext::FromUtf8(texts[kFieldVnev]));
  for (std::size_t i = 0; i < kEmailSlots; ++i) {
    record.email[i].Store(ansitext::FromUtf8(texts[kFieldEmail + i]));
  }
  return record;
}

const std::string kLong = "kovacs.bela.konyvelo@nagyonhosszu-ceg.example.hu";  // 48 characters

TEST(PersonEntryTest, ATypedValueTooLongForItsFieldIsKeptWholeBesideTheCut) {
  TFieldTexts typed;
  typed[kFieldVnev] = "Kovács";
  typed[kFieldEmail] = kLong;
  typed[kFieldEmail + 1] = "čapek@example.cz";  // č is stored as c
  const TAdatlap record = RecordOf(typed);
  const TExtras extras = ChangedExtras(nullptr, record, {}, typed, {}, {});
  EXPECT_EQ(record.email[0].View(), kLong.substr(0, 20));
  EXPECT_EQ(extras.whole.size(), 2u);  // the surname fits as it is
  EXPECT_EQ(FieldTextsOf(record, &extras), typed);

  // Only the tail past the cut changes: the whole text follows; the other slots keep theirs.
  TFieldTexts edited = typed;
  edited[kFieldEmail] = kLong.substr(0, 30) + "-uj.example.hu";
  const TExtras again = ChangedExtras(&extras, RecordOf(edited), typed, edited, {}, {});
  EXPECT_EQ(FieldTextsOf(RecordOf(edited), &again), edited);

  // A list that loses an entry loses its whole text too.
  TFieldTexts shorter = edited;
  shorter[kFieldEmail + 1].clear();
  const TExtras last = ChangedExtras(&again, RecordOf(shorter), edited, shorter, {}, {});
  EXPECT_EQ(last.whole.size(), 1u);
  EXPECT_EQ(FieldTextsOf(RecordOf(shorter), &last), shorter);

  // A slot the window does not show (after an empty one) is no text the user cleared.
  TAdatlap hidden = RecordOf(shorter);
  hidden.email[2].Store("rejtett@example.hu");
  TFieldTexts retyped = shorter;
  retyped[kFieldEmail] = kLong + ".uj";
  const TExtras kept = ChangedExtras(&last, hidden, shorter, retyped, {}, {});
  ASSERT_EQ(kept.whole.size(), 1u);
  EXPECT_EQ(kept.whole[0], (TWholeText{kFieldEmail, kLong + ".uj"}));
}

TEST(PersonEntryTest, OnlyTheDetailsTheUserChangedAreWrittenTheOthersStayAsTheCardGaveThem) {
  TExtras card;
  card.properties.push_back({"NOTE", ";LANGUAGE=hu", "els\\,ő sor\\nmásodik"});
  card.properties.push_back({"BDAY", ";X-APPLE-OMIT-YEAR=1604", "1604-03-14"});
  card.properties.push_back({"ORG", "", "Cég Kft.;Könyvelés"});
  card.properties.push_back({"CATEGORIES", "", "munka,család"});
  card.properties.push_back({"X-FOO", ";X-A=1", "marad"});
  const TPersonDetails shown = DetailsOf(&card);
  EXPECT_EQ(shown.note, "els,ő sor\nmásodik");
  EXPECT_EQ(shown.birthday, "--03-14");
  EXPECT_EQ(shown.groups, (std::vector<std::string>{"munka", "család"}));

  TPersonDetails edited = shown;
  edited.title = "könyvelő";
  edited.birthday = "1980-03-14";
  edited.groups.push_back("klub");
  const TExtras out = ChangedExtras(&card, TAdatlap::Zeroed(), {}, {}, shown, edited);
  EXPECT_EQ(out.properties[0], card.properties[0]);  // the note untouched, byte for byte
  EXPECT_EQ(out.properties[2], card.properties[2]);  // the organisation and its unit too
  EXPECT_EQ(out.properties[4], card.properties[4]);
  EXPECT_EQ(DetailsOf(&out), edited);
  ASSERT_TRUE(out.Value("BDAY"));
  EXPECT_EQ(*out.Value("BDAY"), "1980-03-14");  // the year to omit went with the old date

  // Cleared details go; a birthday that is no date leaves the one stored.
  TPersonDetails cleared = edited;
  cleared.note.clear();
  cleared.groups.clear();
  cleared.birthday = "14.03.1980";
  const TExtras emptied = ChangedExtras(&out, TAdatlap::Zeroed(), {}, {}, edited, cleared);
  EXPECT_FALSE(emptied.Value("NOTE"));
  EXPECT_FALSE(emptied.Value("CATEGORIES"));
  EXPECT_EQ(DetailsOf(&emptied).birthday, "1980-03-14");
}

TEST(PersonEntryTest, BirthdayTextsTheWindowTakes) {
  for (const char* good :
       {"", "1980-03-14", "--03-14", "2000-02-29", "--02-29", "1980.03.14.", "3. 14."}) {
    EXPECT_TRUE(IsBirthdayText(good)) << good;
  }
  for (const char* bad : {"19800314", "1981-02-29", "--3-14", "14.03.1980", "1980-03-14T10:00"}) {
    EXPECT_FALSE(IsBirthdayText(bad)) << bad;
  }
}

TEST(PersonEntryTest, ABirthdayTypedTheHungarianWayIsStoredAsACardWritesIt) {
  TExtras card;
  card.properties.push_back({"BDAY", ";X-APPLE-OMIT-YEAR=1604", "1604-03-14"});
  const TPersonDetails shown = DetailsOf(&card);
  ASSERT_EQ(shown.birthday, "--03-14");
  TPersonDetails edited = shown;
  // The same day typed another way changes nothing: the card's line stays as it came.
  edited.birthday = "03. 14.";
  EXPECT_EQ(ChangedExtras(&card, TAdatlap::Zeroed(), {}, {}, shown, edited), card);
  edited.birthday = "1985. március 14.";
  const TExtras out = ChangedExtras(&card, TAdatlap::Zeroed(), {}, {}, shown, edited);
  ASSERT_EQ(out.properties.size(), 1u);
  EXPECT_EQ(out.properties[0], (TExtraProperty{"BDAY", "", "1985-03-14"}));
  EXPECT_EQ(DetailsOf(&out).birthday, "1985-03-14");
}

TEST(PersonEntryTest, KeptPropertiesAreThoseTheWindowDoesNotShow) {
  TExtras card;
  const TExtraProperty properties[] = {
      {"VERSION", "", "3.0"},
      {"N", "", "Kovács;Béla;;;", kFieldVnev},
      {"TEL", ";TYPE=CELL", "+36 30 123 4567", kFieldTel},
      {"TEL", "", "+36 1 000 0011"},  // past the ten slots: kept, not shown
      {"NOTE", "", "first"},
      {"NOTE", "", "second"},  // the part shows the first note only
      {"CATEGORIES", "", "a"},
      {"CATEGORIES", "", "b"},
      {"ITEM1.X-ABLABEL", "", "anyu"},
      {"X-SOCIALPROFILE", ";TYPE=twitter", "x"},
      {"UID", "", "urn:uuid:1"},
      {"REV", "", "20240101T000000Z"},
  };
  for (const auto& p : properties) card.properties.push_back(p);
  EXPECT_EQ(KeptPropertyCount(&card), 4u);
  // A photo shows as a picture or as the address of its link; one that is neither counts.
  const std::pair<TExtraProperty, std::size_t> photos[] = {
      {{"PHOTO", ";VALUE=uri", "https://example.hu/p.jpg"}, 4u},
      {{"PHOTO", ";ENCODING=b;TYPE=PNG", "TWFu"}, 4u},
      {{"PHOTO", ";ENCODING=b", "not base64!"}, 5u}};
  for (const auto& [photo, count] : photos) {
    TExtras with = card;
    with.properties.push_back(photo);
    EXPECT_EQ(KeptPropertyCount(&with), count) << photo.value;
  }
  EXPECT_EQ(KeptPropertyCount(nullptr), 0u);
}

TEST(PersonEntryTest, APhotoByLinkIsShownAsItsAddressAndRemovedWhenTheUserRemovesIt) {
  TExtras card;
  card.properties.push_back({"VERSION", "", "3.0"});
  card.properties.push_back({"PHOTO", ";VALUE=uri", "https://example.hu/p.jpg"});
  card.properties.push_back({"NOTE", "", "x"});
  const TPersonDetails shown = DetailsOf(&card);
  EXPECT_EQ(shown.photo_link, "https://example.hu/p.jpg");
  EXPECT_EQ(shown.photo, std::nullopt);
  // Another detail changed: the link stays as the card gave it.
  TPersonDetails edited = shown;
  edited.note = "y";
  TExtras out = ChangedExtras(&card, TAdatlap::Zeroed(), {}, {}, shown, edited);
  EXPECT_EQ(PhotoLinkOf(&out), "https://example.hu/p.jpg");
  // Removed: the card has no photo any more.
  edited.photo_link.clear();
  out = ChangedExtras(&card, TAdatlap::Zeroed(), {}, {}, shown, edited);
  EXPECT_FALSE(HasPhotoProperty(&out));
  // A picture chosen instead takes the link's place.
  edited.photo = TPersonPhoto{"Man", "PNG"};
  out = ChangedExtras(&card, TAdatlap::Zeroed(), {}, {}, shown, edited);
  EXPECT_EQ(PhotoOf(&out), (TPersonPhoto{"Man", "PNG"}));
  EXPECT_EQ(DetailsOf(&out).photo_link, "");
  EXPECT_EQ(PhotoLinkOf(&out), std::nullopt);
}

}  // namespace
}  // namespace cimtekercs
