// One face of a printed PDF: the glyphs the job drew with it, embedded once at the end of the job
// as a TrueType font that keeps the face's own glyph numbers, with their widths and the text each
// stands for (so text extraction reads the same as the toolkit's own PDF output).
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cimtekercs {

class PdfObjects;

class PdfFontFace {
 public:
  // `number` tells the job's faces apart in resource and font names.
  PdfFontFace(const QRawFont& raw, int number);

  // Whether `raw` is this face, at whatever size.
  bool Is(const QRawFont& raw) const;
  const QRawFont& Raw() const { return raw_; }

  // A glyph's advance in thousandths of the em, as the font's widths give it.
  int Width(quint32 glyph) const;
  // Whether the file can carry the face (TrueType or PostScript outlines in OpenType tables); a
  // face it cannot (Type 1) is drawn as outlines under invisible text.
  bool Embeddable() const { return embeddable_; }

  // The font resource drawing bytes as codes, each byte the glyph `glyphs` gives it (the same
  // table for every size): its resource name, its object reserved on first use.
  const std::string& ByteFont(PdfObjects& objects, const std::array<quint32, 256>& glyphs);
  // The font resource drawing two-byte glyph numbers.
  const std::string& GlyphFont(PdfObjects& objects);
  // Marks what a text drawn with those resources used.
  void UseByte(unsigned char byte) { bytes_used_[byte] = true; }
  void UseGlyph(quint32 glyph);

  // Writes the reserved resources and the font they share.
  void Write(PdfObjects& objects) const;
  // Pairs of resource name and object number, for the pages' resources.
  std::vector<std::pair<std::string, int>> Resources() const;

 private:
  std::vector<quint16> TextOfGlyphs() const;
  QByteArray Subset(std::vector<bool> keep) const;
  QByteArray OpenType() const;
  std::string PostScriptName() const;

  QRawFont raw_;
  int number_;
  QByteArray head_, hhea_, hmtx_;
  int units_per_em_ = 1000;
  int metrics_count_ = 0;
  int glyph_count_ = 0;
  bool embeddable_ = false;
  mutable std::map<quint32, int> widths_;  // of a face without a widths table

  std::string byte_name_, glyph_name_;
  int byte_font_ = 0, glyph_font_ = 0;
  std::array<quint32, 256> byte_glyphs_{};
  std::array<bool, 256> bytes_used_{};
  std::vector<bool> glyphs_used_;
};

}  // namespace cimtekercs
