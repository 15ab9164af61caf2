/*
 * Writes a PDF file directly, one page at a time. BeginDoc opens a PdfObjects writer on the output
 * device, reserves the object numbers for the page tree and the shared resources, and builds the
 * transform every page starts with. Drawing calls then append PDF operators to page_; EndPage
 * turns page_ into a content stream and a page dictionary. EndDoc writes the used font faces, the
 * resources, the page tree, the catalog and the info dictionary. Text goes out as its own bytes in
 * an embedded byte font when the face allows it; otherwise it is shaped by the toolkit and written
 * as glyph numbers, and filled outlines are added when the face cannot be embedded.
 */
#include "printing/pdfcanvas.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QIODevice>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>
#include <stdexcept>

#include "printing/pdffontface.h"
#include "printing/pdfobjects.h"

namespace cimtekercs {
namespace {

// Places closer than this (device units) are the same place.
constexpr double kSamePlace = 1e-4;
// Texts the toolkit shaped are kept for the pages after (the credit line is on every page).
constexpr std::size_t kShapedKept = 256;

// A PDF text string in UTF-16 with its byte order mark, as hexadecimal.
std::string TextString(const QString& text) {
  // Each UTF-16 unit becomes four hex digits; for example "Él" gives <FEFF00C9006C>.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  for (const QChar c : text) {
    const unsigned u = c.unicode();
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
  }
  out += '>';
  return out;
}

// The low 16 bits of a glyph number as four hex digits: glyph 419 gives 01A3.
void AppendGlyph(std::string& out, quint32 glyph) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(glyph >> shift) & 0xF];
}

// One byte of a literal string.
void AppendByte(std::string& out, char c) {
  // Escapes the bytes that would end or break a literal string; every other byte is copied as it
  // is.
  switch (c) {
    case '(': out += "\\("; break;
    case ')': out += "\\)"; break;
    case '\\': out += "\\\\"; break;
    case '\r': out += "\\r"; break;
    case '\n': out += "\\n"; break;
    default: out += c;
  }
}

}  // namespace

// Made once per ReadyFont by Drawn and kept for the rest of the document.
struct PdfCanvas::DrawnFont {
  const ReadyFont* ready = nullptr;
  PdfFontFace* face = nullptr;
  std::string name;
  double size = 0;
  double spacing = 0;  // added to every glyph's width at this size
  std::array<double, 256> off{};  // what each byte's advance still differs by
  bool exact = true;               // no byte's does
};

PdfCanvas::PdfCanvas(QIODevice& out, const QPageLayout& layout, int resolution,
                     const QString& creator, std::function<void(const QString&)> name_job)
    : out_(out),
      creator_(creator),
      name_job_(std::move(name_job)),
      layout_(layout),
      resolution_(resolution),
      measure_(&unused_),
      ready_(measure_) {
  // The resolution and layout must match the job's so that metrics and shaping come out as they
  // would on the toolkit's PDF output. The default font means current_ is set before any SetFont
  // call.
  measure_.setResolution(resolution);
  measure_.setPageLayout(layout);
  SetFont(PrintFont{"Arial", 10, false, false});
}

PdfCanvas::~PdfCanvas() = default;

void PdfCanvas::BeginDoc(const std::string& title) {
  const QString job_title = QString::fromStdString(title);
  // The job is named before the device is checked, so the name is set even when the throw follows.
  if (name_job_) name_job_(job_title);
  if (!out_.isWritable()) throw std::runtime_error("The print job could not be started");
  // Every face, drawn font and shaped text refers to the objects of one document, so a new
  // document starts with empty caches.
  objects_ = std::make_unique<PdfObjects>(out_);
  faces_.clear();
  drawn_.clear();
  shaped_.clear();
  page_objects_.clear();
  // Both numbers are reserved now, because every page dictionary refers to them before EndDoc
  // writes them.
  pages_object_ = objects_->Reserve();
  resources_object_ = objects_->Reserve();
  title_ = job_title;

  // Device units, y growing downwards from the printable area's top left corner, as the
  // toolkit's own PDF output has its pages.
  const double scale = 72.0 / resolution_;
  const QRect paint = layout_.paintRectPixels(resolution_);
  const QRect full = layout_.fullRectPoints();
  page_head_.clear();
  AppendReal(page_head_, scale);
  page_head_ += " 0 0 ";
  AppendReal(page_head_, -scale);
  page_head_ += ' ';
  AppendReal(page_head_, scale * paint.left());
  page_head_ += ' ';
  AppendReal(page_head_, full.height() - scale * paint.top());
  page_head_ += " cm\n0 J 2 j\n";
  media_box_ = "[0 0 ";
  AppendInt(media_box_, full.width());
  media_box_ += ' ';
  AppendInt(media_box_, full.height());
  media_box_ += ']';
  StartPage();
}

void PdfCanvas::StartPage() {
  // Each content stream starts with a fresh graphics state, so the remembered font, spacing and
  // line width must be forgotten. A stroked width of -1 makes the first line set its width.
  page_ = page_head_;
  in_text_ = false;
  text_font_.clear();
  text_size_ = 0;
  text_spacing_ = 0;
  stroked_width_ = -1;
}

void PdfCanvas::EndPage() {
  EndText();
  // The content stream is written before the page that refers to it. The parent number refers to
  // the page tree, which EndDoc writes.
  const int content = objects_->Reserve();
  objects_->Stream(content, "", page_);
  const int page = objects_->Reserve();
  std::string dict = "<< /Type /Page /Parent ";
  AppendInt(dict, pages_object_);
  dict += " 0 R /Resources ";
  AppendInt(dict, resources_object_);
  dict += " 0 R /MediaBox ";
  dict += media_box_;
  dict += " /Contents ";
  AppendInt(dict, content);
  dict += " 0 R >>";
  objects_->Object(page, dict);
  page_objects_.push_back(page);
}

// Does nothing before BeginDoc or after EndDoc.
void PdfCanvas::NewPage() {
  if (!objects_) return;
  EndPage();
  StartPage();
}

void PdfCanvas::EndDoc() {
  if (!objects_) return;
  EndPage();
  std::string fonts;
  for (const auto& face : faces_) {
    // Faces are written only now, once every byte and glyph they need has been marked as used.
    face->Write(*objects_);
    for (const auto& [name, number] : face->Resources()) {
      fonts += " /" + name + ' ';
      AppendInt(fonts, number);
      fonts += " 0 R";
    }
  }
  objects_->Object(resources_object_, "<< /Font <<" + fonts + " >> >>");

  std::string pages = "<< /Type /Pages /Count ";
  AppendInt(pages, static_cast<long long>(page_objects_.size()));
  pages += " /Kids [";
  for (std::size_t i = 0; i < page_objects_.size(); ++i) {
    // A line break before every tenth reference keeps the lines of the Kids array short.
    pages += i % 10 == 0 ? '\n' : ' ';
    AppendInt(pages, page_objects_[i]);
    pages += " 0 R";
  }
  pages += "\n] >>";
  objects_->Object(pages_object_, pages);

  const int catalog = objects_->Reserve();
  std::string root = "<< /Type /Catalog /Pages ";
  AppendInt(root, pages_object_);
  root += " 0 R >>";
  objects_->Object(catalog, root);
  const int info = objects_->Reserve();
  // A UTC time, hence the Z after the digits.
  const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
  objects_->Object(info, "<< /Title " + TextString(title_) + " /Creator " + TextString(creator_) +
                             " /CreationDate (D:" + now.toStdString() + "Z) >>");
  objects_->Finish(catalog, info);
  objects_.reset();
}

int PdfCanvas::PageWidth() {
  return measure_.width();
}

int PdfCanvas::PageHeight() {
  return measure_.height();
}

void PdfCanvas::SetFont(const PrintFont& font) {
  current_ = &ready_.Get(font);
}

int PdfCanvas::TextWidth(std::string_view text) {
  // Every page measures its header again: the toolkit shapes each text once.
  auto key = std::make_pair(current_, std::string(text));
  // When the cache reaches kShapedKept entries it is emptied whole, not trimmed.
  if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
  if (widths_.size() >= kShapedKept) widths_.clear();
  const int width = current_->metrics.horizontalAdvance(PrintText(text));
  widths_.emplace(std::move(key), width);
  return width;
}

int PdfCanvas::TextHeight(std::string_view) {
  // A text's cell is as tall as its font, whatever the letters.
  return current_->metrics.height();
}

// Searched linearly. A new face gets the current count as its index.
PdfFontFace& PdfCanvas::Face(const QRawFont& raw) {
  for (const auto& face : faces_) {
    if (face->Is(raw)) return *face;
  }
  faces_.push_back(std::make_unique<PdfFontFace>(raw, static_cast<int>(faces_.size())));
  return *faces_.back();
}

PdfCanvas::DrawnFont& PdfCanvas::Drawn(const ReadyFont& font) {
  for (const auto& drawn : drawn_) {
    if (drawn->ready == &font) return *drawn;
  }
  auto drawn = std::make_unique<DrawnFont>();
  drawn->ready = &font;
  drawn->face = &Face(*font.raw);
  // Only an embeddable face gets a byte font name; DrawBytes is reached only for such faces.
  if (drawn->face->Embeddable()) drawn->name = drawn->face->ByteFont(*objects_, font.glyphs);
  drawn->size = font.raw->pixelSize();
  const auto width = [&](int byte) {
    return drawn->face->Width(font.glyphs[byte]) * drawn->size / 1000;
  };
  // A fixed-pitch face's bytes share one advance: the spacing makes up what the font's widths
  // miss of it at this size, so a line goes out as one string.
  int model = 'W';
  if (font.glyphs[model] == 0) {
    for (model = 1; model < 255 && font.glyphs[model] == 0; ++model) {
    }
  }
  // For example, an advance of 60 and a width of 550 units at size 100 (55) give a spacing of 5. A
  // byte 500 units wide then has an off of 60 - 50 - 5 = 5, so the font is not exact.
  drawn->spacing = font.advances[model] - width(model);
  for (int byte = 1; byte < 256; ++byte) {
    if (font.glyphs[byte] == 0) continue;
    drawn->off[byte] = font.advances[byte] - width(byte) - drawn->spacing;
    if (std::fabs(drawn->off[byte]) > kSamePlace) drawn->exact = false;
  }
  drawn_.push_back(std::move(drawn));
  return *drawn_.back();
}

void PdfCanvas::TextOut(int x, int y, std::string_view text) {
  if (!objects_ || text.empty()) return;
  const ReadyFont& font = *current_;
  // y is the top of the text's cell; PDF text sits on its baseline.
  const int baseline = y + font.metrics.ascent();
  // The byte path needs a glyph for every byte and an embeddable face; any other text is shaped.
  if (font.raw && font.HasGlyphs(text)) {
    DrawnFont& drawn = Drawn(font);
    if (drawn.face->Embeddable()) {
      DrawBytes(drawn, x, baseline, text);
      return;
    }
  }
  for (const ShapedRun& run : Shaped(font, text)) DrawRun(run, x, baseline);
}

// The string is checked for bytes that need escaping, so a plain string is copied in one piece.
void PdfCanvas::DrawBytes(DrawnFont& font, int x, int baseline, std::string_view text) {
  // Blanks at the end leave no mark (the padding of the record's first line).
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return;
  StartText();
  SelectFont(font.name, font.size, font.spacing);
  MoveTextTo(x, baseline);
  PdfFontFace& face = *font.face;
  bool escaped = false;
  for (const char c : text) {
    face.UseByte(static_cast<unsigned char>(c));
    escaped |= c == '(' || c == ')' || c == '\\' || c == '\r' || c == '\n';
  }
  if (font.exact) {
    page_ += '(';
    if (escaped) {
      for (const char c : text) AppendByte(page_, c);
    } else {
      page_ += text;
    }
    page_ += ")Tj\n";
    return;
  }
  // Each byte where the toolkit would put it: what the widths miss is moved between them.
  page_ += "[(";
  double drift = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    AppendByte(page_, text[i]);
    drift += font.off[byte];
    // The drift is only written when a byte follows it. A TJ number is subtracted from the
    // position, so a drift of 0.5 at size 40 becomes -12.5, which moves the next byte right.
    if (i + 1 < text.size() && std::fabs(drift) > kSamePlace) {
      page_ += ')';
      AppendReal(page_, -drift * 1000 / font.size);
      page_ += '(';
      drift = 0;
    }
  }
  page_ += ")]TJ\n";
}

const std::vector<PdfCanvas::ShapedRun>& PdfCanvas::Shaped(const ReadyFont& font,
                                                           std::string_view text) {
  auto key = std::make_pair(&font, std::string(text));
  if (const auto it = shaped_.find(key); it != shaped_.end()) return it->second;
  if (shaped_.size() >= kShapedKept) shaped_.clear();
  // As the toolkit's painter draws a text: one line laid out on the device.
  QTextLayout layout(PrintText(text), font.font, &measure_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // The line is laid out at the origin, so glyph positions are relative to the cell's top left
  // corner.
  if (line.isValid()) line.setPosition(QPointF(0, 0));
  layout.endLayout();
  const double ascent = line.isValid() ? line.ascent() : 0;
  std::vector<ShapedRun> runs;
  for (const QGlyphRun& glyph_run : layout.glyphRuns()) {
    const QRawFont raw = glyph_run.rawFont();
    ShapedRun run{&Face(raw), raw, raw.pixelSize(), {}, {}};
    const QList<quint32> glyphs = glyph_run.glyphIndexes();
    const QList<QPointF> places = glyph_run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
      run.glyphs.push_back(glyphs[i]);
      // Subtracting the ascent makes the positions relative to the baseline, which DrawRun adds
      // back.
      run.places.push_back(places[i] - QPointF(0, ascent));
    }
    if (!run.glyphs.empty()) runs.push_back(std::move(run));
  }
  return shaped_.emplace(std::move(key), std::move(runs)).first->second;
}

void PdfCanvas::DrawRun(const ShapedRun& run, double x, double y) {
  StartText();
  SelectFont(run.face->GlyphFont(*objects_), run.size, 0);
  const bool outlines = !run.face->Embeddable();
  // Render mode 3 leaves the text invisible but still selectable. DrawOutlines paints the glyphs,
  // and 0 Tr restores normal text.
  if (outlines) page_ += "3 Tr\n";  // read, not seen
  std::size_t i = 0;
  while (i < run.glyphs.size()) {
    // A run of glyphs on one baseline goes out as one string, moved where the widths miss.
    const QPointF start = run.places[i];
    MoveTextTo(x + start.x(), y + start.y());
    page_ += "[<";
    double at = start.x();
    for (; i < run.glyphs.size(); ++i) {
      // A glyph on another baseline ends the TJ and starts a new move.
      if (run.places[i].y() != start.y()) break;
      // at is where the face's widths alone would put the glyph. The difference from the shaped
      // place is written as an adjustment.
      const double off = run.places[i].x() - at;
      if (std::fabs(off) > kSamePlace) {
        page_ += '>';
        AppendReal(page_, -off * 1000 / run.size);
        page_ += '<';
        at = run.places[i].x();
      }
      run.face->UseGlyph(run.glyphs[i]);
      AppendGlyph(page_, run.glyphs[i]);
      at += run.face->Width(run.glyphs[i]) * run.size / 1000;
    }
    page_ += ">]TJ\n";
  }
  if (outlines) {
    page_ += "0 Tr\n";
    DrawOutlines(run, x, y);
  }
}

void PdfCanvas::DrawOutlines(const ShapedRun& run, double x, double y) {
  // Path operators are not allowed inside a text object.
  EndText();
  bool even_odd = false;
  for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
    const QPainterPath path =
        run.raw.pathForGlyph(run.glyphs[i]).translated(x + run.places[i].x(), y + run.places[i].y());
    // The fill rule of the last glyph decides the single fill that covers all of them.
    even_odd = path.fillRule() == Qt::OddEvenFill;
    const auto point = [&](const QPainterPath::Element& e) {
      AppendReal(page_, e.x);
      page_ += ' ';
      AppendReal(page_, e.y);
      page_ += ' ';
    };
    for (int k = 0; k < path.elementCount(); ++k) {
      const QPainterPath::Element& e = path.elementAt(k);
      if (e.isMoveTo()) {
        point(e);
        page_ += "m\n";
      } else if (e.isLineTo()) {
        point(e);
        page_ += "l\n";
      } else if (e.isCurveTo() && k + 2 < path.elementCount()) {
        point(e);
        point(path.elementAt(k + 1));
        point(path.elementAt(k + 2));
        page_ += "c\n";
        k += 2;
      }
    }
  }
  page_ += even_odd ? "f*\n" : "f\n";
}

void PdfCanvas::StartText() {
  if (in_text_) return;
  page_ += "BT\n";
  in_text_ = true;
  // Each text object needs a full Tm before any relative Td.
  text_moved_ = false;
}

void PdfCanvas::EndText() {
  if (!in_text_) return;
  page_ += "ET\n";
  in_text_ = false;
}

void PdfCanvas::SelectFont(const std::string& name, double size, double spacing) {
  if (name != text_font_ || size != text_size_) {
    page_ += '/';
    page_ += name;
    page_ += ' ';
    AppendReal(page_, size);
    page_ += " Tf\n";
    text_font_ = name;
    text_size_ = size;
  }
  // The font and spacing are text state, which lasts across text objects within a page, so they
  // are only written when they change.
  if (std::fabs(spacing - text_spacing_) > 1e-9) {
    AppendReal(page_, spacing);
    page_ += " Tc\n";
    text_spacing_ = spacing;
  }
}

void PdfCanvas::MoveTextTo(double x, double y) {
  // The text space is the device's, turned upright.
  if (!text_moved_) {
    // The page transform flips y, so this matrix flips the text back upright.
    page_ += "1 0 0 -1 ";
    AppendReal(page_, x);
    page_ += ' ';
    AppendReal(page_, y);
    page_ += " Tm\n";
    text_moved_ = true;
  } else {
    AppendReal(page_, x - line_x_);
    page_ += ' ';
    // Text space y runs upward, so the sign is reversed. A line at y 1000 followed by one at 1100
    // gives 0 -100 Td.
    AppendReal(page_, line_y_ - y);
    page_ += " Td";
  }
  line_x_ = x;
  line_y_ = y;
}

void PdfCanvas::LineTo(int x, int y) {
  if (objects_) {
    EndText();
    if (pen_width_ != stroked_width_) {
      AppendInt(page_, pen_width_);
      page_ += " w\n";
      stroked_width_ = pen_width_;
    }
    AppendInt(page_, from_x_);
    page_ += ' ';
    AppendInt(page_, from_y_);
    page_ += " m ";
    AppendInt(page_, x);
    page_ += ' ';
    AppendInt(page_, y);
    page_ += " l S\n";
  }
  // The start point moves even without a document, so later lines continue from the right place.
  from_x_ = x;
  from_y_ = y;
}

}  // namespace cimtekercs
