/*
 * Turns one QRawFont face into the PDF objects that show it. Callers reserve a byte-coded and/or
 * glyph-coded font with ByteFont and GlyphFont, then mark what they draw with UseByte and
 * UseGlyph. Write, called once at the end, emits the font file, its descriptor, one CID font, and
 * a Type0 font with a ToUnicode map for each reserved resource. TrueType faces are subset by
 * emptying unused glyphs, so glyph numbers stay the CIDs. Faces of PostScript outlines are copied
 * whole as OpenType, and big-endian helpers above read and assemble the sfnt tables.
 */
#include "printing/pdffontface.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "printing/pdfobjects.h"

namespace cimtekercs {
namespace {

// Reads a big-endian 16-bit value; an offset outside the table reads as 0, so a missing or short
// table yields zeros instead of failing.
unsigned U16(const QByteArray& table, int at) {
  if (at < 0 || at + 2 > table.size()) return 0;
  return (static_cast<unsigned char>(table[at]) << 8) | static_cast<unsigned char>(table[at + 1]);
}

int S16(const QByteArray& table, int at) {
  return static_cast<std::int16_t>(U16(table, at));
}

// Made of two 16-bit reads, so a value cut off at the table's end has its missing half read as 0.
std::uint32_t U32(const QByteArray& table, int at) {
  return (std::uint32_t{U16(table, at)} << 16) | U16(table, at + 2);
}

void Put16(QByteArray& out, unsigned value) {
  out.append(static_cast<char>(value >> 8));
  out.append(static_cast<char>(value));
}

void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

void Set32(QByteArray& out, int at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Sums the data as big-endian 32-bit words with wrap-around, a short final word padded with zero
// bytes: bytes 01 02 03 04 05 sum 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t CheckSum(const QByteArray& data) {
  std::uint32_t sum = 0;
  for (int at = 0; at < data.size(); at += 4) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = (word << 8) | (at + i < data.size() ? static_cast<unsigned char>(data[at + i]) : 0);
    }
    sum += word;
  }
  return sum;
}

// Writes the low `digits` hex digits of value, most significant first: 0x41 with 4 digits gives
// 0041.
void AppendHex(std::string& out, unsigned value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// A CMap's entries go in blocks of at most 100.
template <class Entry>
void AppendBlocks(std::string& out, const std::vector<Entry>& entries, const char* begin,
                  const char* end, void (*append)(std::string&, const Entry&)) {
  // Each block opens with its own count: 250 entries make blocks of 100, 100 and 50.
  for (std::size_t first = 0; first < entries.size(); first += 100) {
    const std::size_t n = std::min<std::size_t>(100, entries.size() - first);
    AppendInt(out, static_cast<long long>(n));
    out += begin;
    for (std::size_t i = first; i < first + n; ++i) append(out, entries[i]);
    out += end;
  }
}

// code, its length in bytes, and the UTF-16 unit (or glyph) it maps to
struct CodeEntry {
  unsigned code;
  int bytes;
  unsigned value;
};

// The code space is one or two bytes per `code_bytes`, and each entry maps its code to a single
// UTF-16 unit written as four hex digits.
std::string ToUnicodeMap(const std::vector<CodeEntry>& entries, int code_bytes) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
  map += code_bytes == 1 ? "<00> <FF>\n" : "<0000> <FFFF>\n";
  map += "endcodespacerange\n";
  AppendBlocks<CodeEntry>(map, entries, " beginbfchar\n", "endbfchar\n",
                          [](std::string& out, const CodeEntry& e) {
                            out += '<';
                            AppendHex(out, e.code, 2 * e.bytes);
                            out += "> <";
                            AppendHex(out, e.value, 4);
                            out += ">\n";
                          });
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return map;
}

// Subset tags are six capital letters.
std::string Tag(int number) {
  std::string tag = "CTAAAA";
  // Writes `number` in base 26 into the last four letters, lowest digit last: 27 gives CTAABB.
  // Only the low four base-26 digits fit.
  for (int i = 5; i >= 2 && number > 0; --i, number /= 26) tag[i] = static_cast<char>('A' + number % 26);
  return tag;
}

const char* const kKeptTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea",
                                   "hmtx", "loca", "maxp", "prep"};  // in tag order
// Also in tag order by byte value, capitals sorting before lowercase.
const char* const kOpenTypeTables[] = {"CFF ", "OS/2", "cmap", "head", "hhea",
                                       "hmtx", "maxp", "name", "post"};

// A font file of `tables`, given in tag order; the head table's check sum is made its own.
QByteArray Sfnt(std::vector<std::pair<const char*, QByteArray>> tables) {
  for (auto& [tag, table] : tables) {
    // head's checkSumAdjustment at offset 8 is zeroed before any sum is taken, so it can be filled
    // in once the file is whole.
    if (std::string_view(tag) == "head" && table.size() >= 12) Set32(table, 8, 0);
  }
  const auto count = static_cast<unsigned>(tables.size());
  // searchRange, entrySelector and rangeShift come from the largest power of two not above the
  // count: 9 tables give power 8, log2 3, then 128 and 16.
  unsigned power = 1, log2 = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log2;
  }
  QByteArray font;
  Put32(font, 0x00010000);
  Put16(font, count);
  Put16(font, power * 16);
  Put16(font, log2);
  Put16(font, count * 16 - power * 16);
  // Table data starts after the 12-byte header and one 16-byte directory entry per table; each
  // offset advances by the table's size rounded up to four, matching the padding appended below.
  std::uint32_t offset = 12 + 16 * count;
  for (const auto& [tag, table] : tables) {
    font.append(tag, 4);
    Put32(font, CheckSum(table));
    Put32(font, offset);
    Put32(font, static_cast<std::uint32_t>(table.size()));
    offset += (static_cast<std::uint32_t>(table.size()) + 3) & ~3u;
  }
  int head_at = 0;
  for (const auto& [tag, table] : tables) {
    if (std::string_view(tag) == "head") head_at = static_cast<int>(font.size());
    font.append(table);
    while (font.size() % 4 != 0) font.append('\0');
  }
  // With the field zero during the sum, storing the constant minus the file's sum makes the whole
  // file sum to that constant, modulo 2^32.
  if (head_at != 0) Set32(font, head_at + 8, 0xB1B0AFBAu - CheckSum(font));
  // An OpenType font of PostScript outlines says so in its first four bytes ("OTTO").
  if (!tables.empty() && std::string_view(tables.front().first) == "CFF ") Set32(font, 0, 0x4F54544Fu);
  return font;
}

}  // namespace

PdfFontFace::PdfFontFace(const QRawFont& raw, int number)
    : raw_(raw),
      number_(number),
      head_(raw.fontTable("head")),
      hhea_(raw.fontTable("hhea")),
      hmtx_(raw.fontTable("hmtx")) {
  // A missing head reads 0 here; the floor of 16 keeps the scale 1000 / units_per_em_ finite.
  units_per_em_ = std::max(16u, U16(head_, 18));
  // numberOfHMetrics; 0, as from a missing hhea, makes Width ask the toolkit for advances instead
  // of reading hmtx.
  metrics_count_ = static_cast<int>(U16(hhea_, 34));
  glyph_count_ = static_cast<int>(U16(raw.fontTable("maxp"), 4));
  embeddable_ = !raw.fontTable("glyf").isEmpty() || !raw.fontTable("CFF ").isEmpty();
  // At least one entry, and glyph 0 is always kept, so the subset carries the glyph drawn for
  // missing characters.
  glyphs_used_.assign(static_cast<std::size_t>(std::max(glyph_count_, 1)), false);
  glyphs_used_[0] = true;
}

bool PdfFontFace::Is(const QRawFont& raw) const {
  return raw.familyName() == raw_.familyName() && raw.styleName() == raw_.styleName() &&
         raw.weight() == raw_.weight() && raw.style() == raw_.style();
}

int PdfFontFace::Width(quint32 glyph) const {
  if (metrics_count_ == 0) {
    // Each glyph is measured once and cached in widths_; with no pixel size its width stays 0.
    const auto [at, added] = widths_.try_emplace(glyph, 0);
    if (added && raw_.pixelSize() > 0) {
      const QList<QPointF> advance = raw_.advancesForGlyphIndexes(QList<quint32>{glyph});
      // The advance in pixels scaled to thousandths of the em: 6.5 px at pixel size 13 gives 500.
      if (!advance.isEmpty()) at->second = static_cast<int>(std::lround(advance[0].x() * 1000 / raw_.pixelSize()));
    }
    return at->second;
  }
  // Glyphs past the last long metric share its advance; the 4-byte entries hold the advance first.
  // At 2048 units, an advance of 1229 gives lround(600.1) = 600.
  const int entry = std::min(static_cast<int>(glyph), metrics_count_ - 1);
  return static_cast<int>(std::lround(U16(hmtx_, 4 * entry) * 1000.0 / units_per_em_));
}

void PdfFontFace::UseGlyph(quint32 glyph) {
  // Glyph numbers beyond maxp's count grow the set rather than being dropped.
  if (glyph >= glyphs_used_.size()) glyphs_used_.resize(glyph + 1, false);
  glyphs_used_[glyph] = true;
}

const std::string& PdfFontFace::ByteFont(PdfObjects& objects,
                                         const std::array<quint32, 256>& glyphs) {
  // Only the first call reserves the object and keeps the glyph table; later calls return the same
  // name and ignore `glyphs`.
  if (byte_font_ == 0) {
    byte_font_ = objects.Reserve();
    byte_name_ = "B" + std::to_string(number_);
    byte_glyphs_ = glyphs;
  }
  return byte_name_;
}

const std::string& PdfFontFace::GlyphFont(PdfObjects& objects) {
  if (glyph_font_ == 0) {
    glyph_font_ = objects.Reserve();
    glyph_name_ = "G" + std::to_string(number_);
  }
  return glyph_name_;
}

std::vector<std::pair<std::string, int>> PdfFontFace::Resources() const {
  std::vector<std::pair<std::string, int>> resources;
  // Only reserved resources are listed, the byte font first.
  if (byte_font_ != 0) resources.emplace_back(byte_name_, byte_font_);
  if (glyph_font_ != 0) resources.emplace_back(glyph_name_, glyph_font_);
  return resources;
}

// For each glyph the lowest code point of the basic plane that the face draws with it, 0 for none:
// text extraction reads a glyph as that character, as the toolkit's own PDF output has it read.
std::vector<quint16> PdfFontFace::TextOfGlyphs() const {
  // Every basic-plane code unit, with surrogates replaced by 0, is looked up in one call.
  std::vector<QChar> plane(0x10000);
  for (unsigned c = 0; c < 0x10000; ++c) {
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    plane[c] = QChar(static_cast<char16_t>(surrogate ? 0 : c));
  }
  std::vector<quint32> glyphs(plane.size());
  int count = static_cast<int>(glyphs.size());
  std::vector<quint16> text(glyphs_used_.size(), 0);
  // When the lookup fails, every glyph reads as 0 in the ToUnicode maps.
  if (!raw_.glyphIndexesForChars(plane.data(), static_cast<int>(plane.size()), glyphs.data(),
                                 &count)) {
    return text;
  }
  // Ascending order with the text[g] == 0 test keeps each glyph's lowest code point; code 0 and
  // glyph 0 are skipped.
  for (unsigned c = 1; c < static_cast<unsigned>(count); ++c) {
    const quint32 g = glyphs[c];
    if (g != 0 && g < text.size() && text[g] == 0) text[g] = static_cast<quint16>(c);
  }
  return text;
}

void PdfFontFace::Write(PdfObjects& objects) const {
  // Glyphs reached through byte codes join the directly used ones, so the subset and /W cover both
  // resources.
  std::vector<bool> keep = glyphs_used_;
  for (int byte = 0; byte < 256; ++byte) {
    if (bytes_used_[byte] && byte_glyphs_[byte] < keep.size()) keep[byte_glyphs_[byte]] = true;
  }
  const std::vector<quint16> text = TextOfGlyphs();
  const double scale = 1000.0 / units_per_em_;
  const std::string name = PostScriptName();

  // TrueType outlines go as a subset keeping the face's glyph numbers; PostScript outlines (a
  // stand-in face where the usual ones are missing) go whole, their glyph numbers being the CIDs.
  // A face of neither (Type 1) is named, not embedded: the reader stands a face of its own in.
  const bool truetype = !raw_.fontTable("glyf").isEmpty();
  const bool postscript = !truetype && !raw_.fontTable("CFF ").isEmpty();
  int file = 0;
  if (truetype || postscript) {
    // The file is reserved and written first so the descriptor can refer to its number.
    file = objects.Reserve();
    const QByteArray font = postscript ? OpenType() : Subset(keep);
    // /Length1 gives the uncompressed size of the TrueType file; the OpenType form is marked by
    // its subtype instead.
    const std::string dict =
        postscript ? " /Subtype /OpenType" : " /Length1 " + std::to_string(font.size());
    objects.Stream(file, dict,
                   std::string_view(font.constData(), static_cast<std::size_t>(font.size())));
  }

  const int descriptor = objects.Reserve();
  // A subset's name is tagged as one.
  std::string d = "<< /Type /FontDescriptor /FontName /" + (truetype ? Tag(number_) + "+" : "") +
                  name + " /Flags 4 /FontBBox [";
  // A face without the tables (Type 1) has its extent from the toolkit.
  const bool tables = hhea_.size() >= 8 && head_.size() >= 44;
  // Toolkit metrics are in pixels; em converts them to thousandths, and is 0 when the size is
  // unknown.
  const double em = raw_.pixelSize() > 0 ? 1000 / raw_.pixelSize() : 0;
  const double ascent = tables ? S16(hhea_, 4) * scale : raw_.ascent() * em;
  const double descent = tables ? S16(hhea_, 6) * scale : -raw_.descent() * em;
  // The box as xMin, yMin, xMax, yMax; without tables it is 1000 wide, from descent to ascent.
  for (int at : {36, 38, 40, 42}) {
    d += ' ';
    if (tables) {
      AppendReal(d, S16(head_, at) * scale);
    } else {
      AppendReal(d, at == 36 ? 0.0 : at == 38 ? descent : at == 40 ? 1000.0 : ascent);
    }
  }
  const QByteArray post = raw_.fontTable("post");
  d += " ] /ItalicAngle 0 /Ascent ";
  AppendReal(d, ascent);
  d += " /Descent ";
  AppendReal(d, descent);
  d += " /CapHeight ";
  AppendReal(d, ascent);
  d += " /StemV ";
  AppendReal(d, S16(post, 10) * scale);
  if (file != 0) {
    d += postscript ? " /FontFile3 " : " /FontFile2 ";
    AppendInt(d, file);
    d += " 0 R";
  }
  d += " >>";
  objects.Object(descriptor, d);

  const int cid_font = objects.Reserve();
  std::string c = "<< /Type /Font /Subtype /";
  // CFF outlines take CIDFontType0; TrueType takes CIDFontType2 with an identity CID-to-glyph map,
  // as the subset keeps glyph numbers.
  c += postscript ? "CIDFontType0" : "CIDFontType2";
  c += " /BaseFont /" + name +
       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
  AppendInt(c, descriptor);
  c += postscript ? " 0 R /W [" : " 0 R /CIDToGIDMap /Identity /W [";
  // One /W entry per kept glyph, even for consecutive ones: " 3 [500] 4 [600]".
  for (std::size_t g = 0; g < keep.size(); ++g) {
    if (!keep[g]) continue;
    c += ' ';
    AppendInt(c, static_cast<long long>(g));
    c += " [";
    AppendInt(c, Width(static_cast<quint32>(g)));
    c += ']';
  }
  c += " ] >>";
  objects.Object(cid_font, c);

  // Both Type0 fonts share the one descendant font and differ only in encoding and ToUnicode map.
  const auto type0 = [&](int number, const std::string& encoding, int to_unicode) {
    std::string t = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding " + encoding +
                    " /DescendantFonts [";
    AppendInt(t, cid_font);
    t += " 0 R] /ToUnicode ";
    AppendInt(t, to_unicode);
    t += " 0 R >>";
    objects.Object(number, t);
  };

  if (byte_font_ != 0) {
    std::vector<CodeEntry> cids, unicode;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (!bytes_used_[byte]) continue;
      const quint32 g = byte_glyphs_[byte];
      // CIDs equal glyph numbers, so the encoding CMap pairs each used byte with its glyph.
      cids.push_back({byte, 1, g});
      // A glyph beyond the text table reads as 0.
      unicode.push_back({byte, 1, g < text.size() ? text[g] : 0u});
    }
    const int encoding = objects.Reserve();
    const std::string cmap_name = "Cimtekercs-Bytes-" + Tag(number_);
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
        "/CMapName /" + cmap_name + " def\n/CMapType 1 def\n"
        "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    AppendBlocks<CodeEntry>(cmap, cids, " begincidchar\n", "endcidchar\n",
                            [](std::string& out, const CodeEntry& e) {
                              out += '<';
                              AppendHex(out, e.code, 2);
                              out += "> ";
                              AppendInt(out, e.value);
                              out += '\n';
                            });
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    objects.Stream(encoding,
                   " /Type /CMap /CMapName /" + cmap_name +
                       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
                   cmap);
    const int to_unicode = objects.Reserve();
    objects.Stream(to_unicode, "", ToUnicodeMap(unicode, 1));
    type0(byte_font_, std::to_string(encoding) + " 0 R", to_unicode);
  }
  if (glyph_font_ != 0) {
    std::vector<CodeEntry> unicode;
    for (std::size_t g = 0; g < glyphs_used_.size(); ++g) {
      // Codes here are glyph numbers, written as four hex digits.
      if (glyphs_used_[g]) unicode.push_back({static_cast<unsigned>(g), 2, text[g]});
    }
    const int to_unicode = objects.Reserve();
    objects.Stream(to_unicode, "", ToUnicodeMap(unicode, 2));
    // Identity-H reads two-byte codes as CIDs, which are the glyph numbers.
    type0(glyph_font_, "/Identity-H", to_unicode);
  }
}

// The face's tables that draw glyphs, with the glyphs outside `keep` emptied: glyph numbers stay
// as they are, so the pages need no mapping of their own.
QByteArray PdfFontFace::Subset(std::vector<bool> keep) const {
  const QByteArray loca = raw_.fontTable("loca");
  const QByteArray glyf = raw_.fontTable("glyf");
  // indexToLocFormat 1 means 32-bit loca offsets; otherwise offsets are 16-bit and stored halved.
  const bool long_loca = S16(head_, 50) == 1;
  const auto glyph_at = [&](int g) -> std::uint32_t {
    return long_loca ? U32(loca, 4 * g) : 2 * U16(loca, 2 * g);
  };
  // A composite glyph needs the glyphs it is built of.
  std::vector<int> pending;
  for (std::size_t g = 0; g < keep.size(); ++g) {
    if (keep[g]) pending.push_back(static_cast<int>(g));
  }
  while (!pending.empty()) {
    const int g = pending.back();
    pending.pop_back();
    const auto begin = static_cast<int>(glyph_at(g));
    const auto end = static_cast<int>(glyph_at(g + 1));
    // Skips empty glyphs and simple ones, whose contour count at the start is not negative; a
    // composite's components start after the 10-byte header.
    if (end - begin < 10 || S16(glyf, begin) >= 0) continue;
    int at = begin + 10;
    for (;;) {
      // Each component holds flags and a glyph index, then arguments of 4 bytes under 0x0001 or
      // else 2, then a scale of 2, 4 or 8 bytes under 0x0008, 0x0040 or 0x0080.
      const unsigned flags = U16(glyf, at);
      const unsigned part = U16(glyf, at + 2);
      // Newly kept components are queued in turn, so nested composites pull in all their parts.
      if (part < keep.size() && !keep[part]) {
        keep[part] = true;
        pending.push_back(static_cast<int>(part));
      }
      at += 4 + ((flags & 0x0001) ? 4 : 2);
      if (flags & 0x0008) at += 2;
      else if (flags & 0x0040) at += 4;
      else if (flags & 0x0080) at += 8;
      // 0x0020 says another component follows; reaching the glyph's end also stops.
      if (!(flags & 0x0020) || at >= end) break;
    }
  }

  QByteArray new_glyf, new_loca;
  // Every glyph keeps its slot: an unkept glyph's loca entry equals the next one, giving it no
  // outline.
  for (int g = 0; g < glyph_count_; ++g) {
    Put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
    if (!keep[static_cast<std::size_t>(g)]) continue;
    const std::uint32_t begin = glyph_at(g), end = glyph_at(g + 1);
    // Offsets outside the glyf table leave the glyph empty.
    if (end > begin && end <= static_cast<std::uint32_t>(glyf.size())) {
      new_glyf.append(glyf.constData() + begin, static_cast<qsizetype>(end - begin));
      while (new_glyf.size() % 4 != 0) new_glyf.append('\0');
    }
  }
  Put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
  QByteArray head = head_;
  // The rewritten loca is always long, so head's format field is set to 1.
  if (head.size() >= 54) {
    head[50] = 0;
    head[51] = 1;  // long offsets in loca
  }

  std::vector<std::pair<const char*, QByteArray>> tables;
  for (const char* tag : kKeptTables) {
    QByteArray table = std::string_view(tag) == "glyf"   ? new_glyf
                       : std::string_view(tag) == "loca" ? new_loca
                       : std::string_view(tag) == "head" ? head
                                                         : raw_.fontTable(tag);
    // Tables the face lacks, such as cvt or prep, are left out.
    if (!table.isEmpty()) tables.emplace_back(tag, std::move(table));
  }
  return Sfnt(std::move(tables));
}

// A face drawn by PostScript outlines goes whole, as an OpenType font.
QByteArray PdfFontFace::OpenType() const {
  std::vector<std::pair<const char*, QByteArray>> tables;
  for (const char* tag : kOpenTypeTables) {
    QByteArray table = raw_.fontTable(tag);
    if (!table.isEmpty()) tables.emplace_back(tag, std::move(table));
  }
  return Sfnt(std::move(tables));
}

// The face's PostScript name from its name table, else its family and style without blanks.
std::string PdfFontFace::PostScriptName() const {
  const QByteArray names = raw_.fontTable("name");
  // The name table header holds the record count at 2 and the string storage offset at 4; 12-byte
  // records follow from offset 6.
  const unsigned count = U16(names, 2);
  const unsigned strings = U16(names, 4);
  std::string found;
  for (unsigned i = 0; i < count && found.empty(); ++i) {
    const int record = 6 + 12 * static_cast<int>(i);
    // Only name ID 6, the PostScript name, is taken; the first record with it that fits in the
    // table wins.
    if (U16(names, record + 6) != 6) continue;
    const unsigned platform = U16(names, record);
    const int length = static_cast<int>(U16(names, record + 8));
    const int at = static_cast<int>(strings + U16(names, record + 10));
    if (at + length > names.size()) continue;
    // Platform 1 strings are single bytes; others are UTF-16BE, and each unit's low byte is kept.
    const int step = platform == 1 ? 1 : 2;
    for (int k = step - 1; k < length; k += step) found += names[at + k];
  }
  if (found.empty()) {
    found = (raw_.familyName() + QLatin1Char('-') + raw_.styleName()).toStdString();
  }
  std::string name;
  // Keeps letters, digits and - _ . +, so "Noto Sans-Regular" becomes NotoSans-Regular.
  for (const char c : found) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '+';
    if (plain) name += c;
  }
  return name.empty() ? "Font" + std::to_string(number_) : name;
}

}  // namespace cimtekercs
