/*
 * Turns an image file into a TPersonPhoto after checking the file size, the size given in the
 * image header and the decoded size against the limits in personphoto.h. It also turns stored
 * photo bytes back into a QImage. Each refusal in ReadPhotoFile returns a message naming the file
 * in place of a photo.
 */
#include "persondetails/photofile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace cimtekercs {
namespace {

QString TooLarge(const QString& name) {
  return QStringLiteral("A(z) %1 túl nagy kép: legfeljebb %2 MB és oldalanként %3 képpont lehet.")
      .arg(name)
      .arg(kPhotoFileMaxBytes >> 20)
      .arg(kPhotoMaxSide);
}

}  // namespace

std::variant<TPersonPhoto, QString> ReadPhotoFile(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("A(z) %1 nem olvasható: %2").arg(name, file.errorString());
  }
  // Checked before readAll, so a file over 20 MB is never loaded; a short read below is reported
  // as unreadable.
  if (static_cast<std::size_t>(file.size()) > kPhotoFileMaxBytes) return TooLarge(name);
  const QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) {
    return QStringLiteral("A(z) %1 nem olvasható: %2").arg(name, file.errorString());
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  const QSize size = reader.size();
  if (format.isEmpty() || !reader.canRead()) {
    return QStringLiteral("A(z) %1 nem kép, vagy ilyen képet a program nem olvas.").arg(name);
  }
  // The size from the header, before anything is decoded: a small file may claim a huge image.
  if (size.width() > kPhotoMaxSide || size.height() > kPhotoMaxSide) return TooLarge(name);
  QImage image = reader.read();
  if (image.isNull()) {
    return QStringLiteral("A(z) %1 nem kép, vagy ilyen képet a program nem olvas.").arg(name);
  }
  // A header without a size gives an invalid size that passes the earlier check, so the decoded
  // image is checked again.
  if (image.width() > kPhotoMaxSide || image.height() > kPhotoMaxSide) return TooLarge(name);

  // A small JPEG, PNG or GIF is kept byte for byte, with its format in upper case as the card type
  // ("jpeg" becomes "JPEG").
  const bool web_format = format == "jpeg" || format == "png" || format == "gif";
  if (web_format && static_cast<std::size_t>(bytes.size()) <= kPhotoKeptBytes &&
      image.width() <= kPhotoKeptSide && image.height() <= kPhotoKeptSide) {
    return TPersonPhoto{bytes.toStdString(), format.toUpper().toStdString()};
  }
  // Fits the image into a 512 square while keeping its aspect, so 2048×1024 becomes 512×256. A
  // 400×300 PNG over 200 KB keeps its size and is only encoded again.
  if (image.width() > kPhotoScaledSide || image.height() > kPhotoScaledSide) {
    image = image.scaled(kPhotoScaledSide, kPhotoScaledSide, Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
  }
  // PNG is used only where there is an alpha channel, since JPEG cannot carry one.
  const char* kind = image.hasAlphaChannel() ? "PNG" : "JPEG";
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QImageWriter writer(&sink, QByteArray(kind).toLower());
  writer.setQuality(85);
  if (!writer.write(image)) {
    return QStringLiteral("A(z) %1 képét nem sikerült átalakítani: %2")
        .arg(name, writer.errorString());
  }
  return TPersonPhoto{out.toStdString(), kind};
}

QImage PhotoImage(const TPersonPhoto& photo) {
  QImage image;
  const QByteArray bytes = QByteArray::fromStdString(photo.bytes);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // The same header guard applies. If the size is unknown, reading goes ahead, and a failed read
  // leaves the image null.
  if (size.isValid() && (size.width() > kPhotoMaxSide || size.height() > kPhotoMaxSide)) return {};
  reader.read(&image);
  return image;
}

}  // namespace cimtekercs
