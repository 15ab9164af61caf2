// Reading an image file as a person's photo, checked: what is no image or is too large is refused
// with a text that says why.
#pragma once

#include <QImage>
#include <QString>
#include <variant>

#include "persondetails/personphoto.h"

namespace cimtekercs {

// The photo from the image file at `path`: its bytes as they are when small, else the image
// scaled down (JPEG, or PNG where it has transparency); or the message to show.
std::variant<TPersonPhoto, QString> ReadPhotoFile(const QString& path);

// The photo as an image, none when it does not decode.
QImage PhotoImage(const TPersonPhoto& photo);

}  // namespace cimtekercs
