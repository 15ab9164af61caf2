// A person's photo as their extras hold it: the image bytes of an inline PHOTO property, and
// setting or removing one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "phonebook/extras.h"

namespace cimtekercs {

// An image file is refused above this size or these pixels on a side: no contact photo needs
// them, and a card carries its photo in every copy of the book.
inline constexpr std::size_t kPhotoFileMaxBytes = 20u << 20;
inline constexpr int kPhotoMaxSide = 12000;
// A photo larger than these is kept scaled down to kPhotoScaledSide on its longer side.
inline constexpr std::size_t kPhotoKeptBytes = 200u << 10;
inline constexpr int kPhotoKeptSide = 1024;
inline constexpr int kPhotoScaledSide = 512;

struct TPersonPhoto {
  std::string bytes;  // the image file's bytes
  std::string type;   // its type as a card names it ("JPEG", "PNG"); empty when unknown
  bool operator==(const TPersonPhoto&) const = default;
};

// The photo of the first PHOTO property when it holds the image itself: base64 with ENCODING=b
// (or BASE64) and TYPE=, or a data: address. None for no PHOTO, for a photo given by a link and
// for base64 that does not decode.
std::optional<TPersonPhoto> PhotoOf(const TExtras* extras);
// The address of the first PHOTO property when it gives the photo by a link (VALUE=uri or url, or
// a value that is an address other than data:); none otherwise. The program never fetches it.
std::optional<std::string> PhotoLinkOf(const TExtras* extras);
// Whether the extras hold a PHOTO property, readable or not.
bool HasPhotoProperty(const TExtras* extras);
// Every PHOTO property replaced by one that holds `photo` inline, at the place of the first one,
// written as the card's version writes it (a data: address in a 4.0 card); none removes them.
void SetPhoto(TExtras& extras, const std::optional<TPersonPhoto>& photo);

std::string Base64Encoded(std::string_view bytes);
// Blanks and line breaks are skipped; none for any other character outside the alphabet.
std::optional<std::string> Base64Decoded(std::string_view text);

}  // namespace cimtekercs
