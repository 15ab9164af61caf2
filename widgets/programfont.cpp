#include "widgets/programfont.h"

#include <QStringList>

namespace cimtekercs {

QFont ProgramFont() {
  static const bool substituted = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               QStringList{QStringLiteral("Liberation Sans"),
                                           QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)substituted;
  QFont face(QStringLiteral("MS Sans Serif"));
  face.setPixelSize(11);  // 8 points on the 96 dpi screen the positions were laid out for
  return face;
}

}  // namespace cimtekercs
