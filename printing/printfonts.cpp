#include "printing/printfonts.h"

#include <QPaintDevice>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

// Books are written on Windows-era fonts; Linux desktops carry metric-compatible faces under
// other names. Fontconfig usually maps them already; the substitutes cover machines where it
// does not, and the style hints catch whatever is left.
void InstallSubstitutes() {
  static const bool installed = [] {
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "Helvetica", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS",
                                               "DejaVu Sans Mono", "Noto Sans Mono"});
    return true;
  }();
  (void)installed;
}

}  // namespace

QString PrintText(std::string_view bytes) {
  const std::string utf8 = ansitext::ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont ResolvePrintFont(const PrintFont& wanted) {
  InstallSubstitutes();
  QFont font(QString::fromStdString(wanted.name));
  font.setPointSize(wanted.points);
  font.setBold(wanted.bold);
  font.setItalic(wanted.italic);
  const bool fixed = wanted.name.find("Courier") != std::string::npos;
  font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif, QFont::PreferMatch);
  font.setFixedPitch(fixed);
  // Text is measured by the character; layouts must not drift with kerning.
  font.setKerning(false);
  return font;
}

bool ReadyFont::HasGlyphs(std::string_view text) const {
  for (const char c : text) {
    if (glyphs[static_cast<unsigned char>(c)] == 0) return false;
  }
  return true;
}

const ReadyFont& ReadyFonts::Get(const PrintFont& wanted) {
  for (const auto& ready : ready_) {
    if (ready->wanted == wanted) return *ready;
  }
  const QFont font = ResolvePrintFont(wanted);
  // Measuring through the device keeps points at its resolution, with or without a painter.
  auto ready = std::make_unique<ReadyFont>(
      ReadyFont{wanted, font, QFontMetrics(font, &device_), std::nullopt, {}, {}});
  if (font.fixedPitch()) {
    const QRawFont raw = QRawFont::fromFont(QFont(font, &device_));
    if (raw.isValid()) {
      for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QList<quint32> glyph = raw.glyphIndexesForString(PrintText(std::string_view(&c, 1)));
        if (glyph.size() != 1 || glyph[0] == 0) continue;
        ready->glyphs[byte] = glyph[0];
        ready->advances[byte] = raw.advancesForGlyphIndexes(glyph)[0].x();
      }
      ready->raw = raw;
    }
  }
  ready_.push_back(std::move(ready));
  return *ready_.back();
}

}  // namespace cimtekercs
