/*
 * Tests the photo helpers: Base64 encoding and decoding, reading an inline picture or a link
 * address from a PHOTO property, and replacing or removing photos in a TExtras list. Each test
 * builds its TExtras by hand, so the results depend only on the properties pushed in. The test of
 * SetPhoto relies on PhotoOf to read back what it wrote.
 */
#include "persondetails/personphoto.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cimtekercs {
namespace {

TEST(PersonPhotoTest, Base64RoundTripsEveryLengthAndRefusesForeignCharacters) {
  // Three bytes give four characters with no padding; two and one bytes give one and two pad
  // signs.
  EXPECT_EQ(Base64Encoded("Man"), "TWFu");
  EXPECT_EQ(Base64Encoded("Ma"), "TWE=");
  EXPECT_EQ(Base64Encoded("M"), "TQ==");
  std::string bytes;
  // Lengths 0 to 7 cover each remainder of the length mod 3, and the bytes from 0xF0 up check that
  // bytes above 0x7F survive the round trip.
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(Base64Decoded(Base64Encoded(bytes)), bytes) << n;
    bytes += static_cast<char>(0xF0 + n);
  }
  // Carriage return, line feed and space inside the data are skipped.
  EXPECT_EQ(Base64Decoded("TW\r\n Fu"), "Man");  // a folded line's blanks
  EXPECT_EQ(Base64Decoded("TW*u"), std::nullopt);
  // Padding ends the data, so anything after it fails the decode.
  EXPECT_EQ(Base64Decoded("TQ==TQ=="), std::nullopt);  // data after the end
}

TEST(PersonPhotoTest, InlinePhotosReadInEachFormACardGivesThemAndLinksDoNot) {
  struct Case {
    const char* params;
    const char* value;
    std::optional<TPersonPhoto> photo;
  };
  // Parameter names and values match in any case and the format comes back upper-cased; a data URI
  // without base64, or broken Base64, gives no picture.
  const Case cases[] = {
      {";ENCODING=b;TYPE=JPEG", "TWFu", TPersonPhoto{"Man", "JPEG"}},
      {";encoding=BASE64;type=png", "TW Fu", TPersonPhoto{"Man", "PNG"}},
      {"", "data:image/png;base64,TWFu", TPersonPhoto{"Man", "PNG"}},
      {"", "data:image/jpeg;base64\\,TWFu", TPersonPhoto{"Man", "JPEG"}},  // comma escaped
      {";VALUE=uri", "https://example.hu/p.jpg", std::nullopt},
      {"", "data:image/png,plain", std::nullopt},
      {";ENCODING=b;TYPE=JPEG", "not base64!", std::nullopt},
  };
  for (const Case& c : cases) {
    TExtras extras;
    extras.properties.push_back({"PHOTO", c.params, c.value});
    const auto photo = PhotoOf(&extras);
    ASSERT_EQ(photo.has_value(), c.photo.has_value()) << c.value;
    if (photo) {
      EXPECT_EQ(*photo, *c.photo) << c.value;
    }
    // True for every case, even where PhotoOf finds no picture: the property's presence counts,
    // not whether it decodes.
    EXPECT_TRUE(HasPhotoProperty(&extras));
  }
  EXPECT_EQ(PhotoOf(nullptr), std::nullopt);
}

TEST(PersonPhotoTest, APhotoGivenByALinkIsItsAddressAndNothingElseIsALink) {
  struct Case {
    const char* params;
    const char* value;
    std::optional<std::string> link;
  };
  // Surrounding blanks are trimmed from a link; data URIs, Base64 text, a scheme starting with a
  // digit and an empty value are no link.
  const Case cases[] = {
      {";VALUE=uri", "https://example.hu/p.jpg", "https://example.hu/p.jpg"},
      {";value=URL;TYPE=JPEG", "http://example.hu/p.jpg", "http://example.hu/p.jpg"},  // 2.1
      {"", "https://example.hu/p.jpg", "https://example.hu/p.jpg"},                  // 4.0
      {";MEDIATYPE=image/jpeg", " ftp://example.hu/p.jpg ", "ftp://example.hu/p.jpg"},
      {"", "data:image/jpeg;base64,TWFu", std::nullopt},
      {"", "DATA:image/png,plain", std::nullopt},
      {";ENCODING=b;TYPE=JPEG", "TWFu", std::nullopt},
      {";ENCODING=b;TYPE=JPEG", "not base64!", std::nullopt},  // a broken picture, no link
      {"", "TWFu", std::nullopt},
      {"", "1x:y", std::nullopt},
      {";VALUE=uri", "", std::nullopt},
  };
  for (const Case& c : cases) {
    TExtras extras;
    // The NOTE holding an address comes first, so only the PHOTO property may yield the link.
    extras.properties.push_back({"NOTE", "", "https://example.hu/not-a-photo"});
    extras.properties.push_back({"PHOTO", c.params, c.value});
    EXPECT_EQ(PhotoLinkOf(&extras), c.link) << c.params << ":" << c.value;
  }
  EXPECT_EQ(PhotoLinkOf(nullptr), std::nullopt);
}

TEST(PersonPhotoTest, SettingAPhotoReplacesEveryOneInTheFirstsPlaceAsTheVersionWritesIt) {
  TExtras extras;
  extras.properties.push_back({"NOTE", "", "a"});
  extras.properties.push_back({"PHOTO", ";VALUE=uri", "https://example.hu/p.jpg"});
  extras.properties.push_back({"X-FOO", "", "b"});
  extras.properties.push_back({"PHOTO", ";ENCODING=b", "TWFu"});
  // Both PHOTO entries go and the new one takes the first's place at index 1, its type
  // upper-cased; the bytes FF D8 FF encode to "/9j/".
  SetPhoto(extras, TPersonPhoto{std::string("\xFF\xD8\xFF", 3), "jpeg"});
  ASSERT_EQ(extras.properties.size(), 3u);
  EXPECT_EQ(extras.properties[1], (TExtraProperty{"PHOTO", ";ENCODING=b;TYPE=JPEG", "/9j/"}));
  EXPECT_EQ(PhotoOf(&extras), (TPersonPhoto{std::string("\xFF\xD8\xFF", 3), "JPEG"}));

  TExtras four;
  // Under version 4.0 the photo is written as a data URI with no parameters.
  four.properties.push_back({"VERSION", "", "4.0"});
  SetPhoto(four, TPersonPhoto{"Man", "PNG"});
  EXPECT_EQ(four.properties[four.properties.size() - 1],
            (TExtraProperty{"PHOTO", "", "data:image/png;base64,TWFu"}));
  EXPECT_EQ(PhotoOf(&four), (TPersonPhoto{"Man", "PNG"}));

  // No photo removes every PHOTO entry, leaving NOTE and X-FOO.
  SetPhoto(extras, std::nullopt);
  EXPECT_FALSE(HasPhotoProperty(&extras));
  EXPECT_EQ(extras.properties.size(), 2u);
}

}  // namespace
}  // namespace cimtekercs
