// The layout's fonts made ready for one paint device: the face, its metrics there, and for a
// fixed-pitch face each byte's glyph and advance. Shared by the canvases that draw on the toolkit
// and the one that writes PDF itself, so both measure and place text alike.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "printing/printcanvas.h"

class QPaintDevice;

namespace cimtekercs {

// The face a font of the layout gets on this machine: metric-compatible stand-ins for the Windows
// faces it names (Liberation Sans for Arial, a fixed-pitch face for Courier New).
QFont ResolvePrintFont(const PrintFont& font);

// Windows-1252 bytes as the toolkit's text.
QString PrintText(std::string_view bytes);

struct ReadyFont {
  PrintFont wanted;
  QFont font;
  QFontMetrics metrics;  // on the device
  // For a fixed-pitch face: each byte's glyph (0: none, the toolkit's shaping then lays the line
  // out) and advance. A line of such a face is placed glyph by glyph at known places, without
  // shaping it again for every record.
  std::optional<QRawFont> raw;
  std::array<quint32, 256> glyphs{};
  std::array<qreal, 256> advances{};

  // True when every byte of `text` has a glyph of its own.
  bool HasGlyphs(std::string_view text) const;
};

// Each layout font made ready once per job, however many pages set it again.
class ReadyFonts {
 public:
  // `device` must outlive this.
  explicit ReadyFonts(QPaintDevice& device) : device_(device) {}
  const ReadyFont& Get(const PrintFont& wanted);

 private:
  QPaintDevice& device_;
  std::vector<std::unique_ptr<ReadyFont>> ready_;
};

}  // namespace cimtekercs
