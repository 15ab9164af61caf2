#include "printing/qtprintcanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <QRawFont>
#include <stdexcept>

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

QFont QtPrintCanvas::ResolveFont(const PrintFont& wanted) {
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

QtPrintCanvas::QtPrintCanvas(QPagedPaintDevice& device,
                             std::function<void(const QString&)> name_job)
    : device_(device), name_job_(std::move(name_job)) {
  SetFont(PrintFont{"Arial", 10, false, false});
}

QtPrintCanvas::QtPrintCanvas(QPdfWriter& writer)
    : QtPrintCanvas(writer, [&writer](const QString& title) { writer.setTitle(title); }) {}

QtPrintCanvas::~QtPrintCanvas() {
  if (painter_.isActive()) painter_.end();
}

void QtPrintCanvas::BeginDoc(const std::string& title) {
  if (name_job_) name_job_(QString::fromStdString(title));
  if (!painter_.begin(&device_)) throw std::runtime_error("The print job could not be started");
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setFont(current_font_->font);
  ApplyPen();
}

void QtPrintCanvas::EndDoc() {
  if (painter_.isActive()) painter_.end();
}

void QtPrintCanvas::NewPage() {
  if (!device_.newPage()) throw std::runtime_error("The printer could not start a new page");
}

int QtPrintCanvas::PageWidth() {
  return device_.width();
}

int QtPrintCanvas::PageHeight() {
  return device_.height();
}

const QtPrintCanvas::ReadyFont& QtPrintCanvas::Ready(const PrintFont& wanted) {
  for (const auto& ready : ready_) {
    if (ready->wanted == wanted) return *ready;
  }
  const QFont font = ResolveFont(wanted);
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

void QtPrintCanvas::SetFont(const PrintFont& font) {
  current_font_ = &Ready(font);
  if (painter_.isActive()) painter_.setFont(current_font_->font);
}

int QtPrintCanvas::TextWidth(std::string_view text) {
  return current_font_->metrics.horizontalAdvance(PrintText(text));
}

int QtPrintCanvas::TextHeight(std::string_view) {
  // A text's cell is as tall as its font, whatever the letters.
  return current_font_->metrics.height();
}

void QtPrintCanvas::TextOut(int x, int y, std::string_view text) {
  if (current_font_->raw && DrawGlyphs(x, y, text)) return;
  painter_.drawText(QPoint(x, y + current_font_->metrics.ascent()), PrintText(text));
}

bool QtPrintCanvas::DrawGlyphs(int x, int y, std::string_view text) {
  const ReadyFont& font = *current_font_;
  run_glyphs_.clear();
  run_places_.clear();
  qreal at = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (font.glyphs[byte] == 0) return false;
    // A blank leaves no mark, and the fixed pitch keeps every other glyph in its column: the
    // padding between and after the columns costs nothing on the page.
    if (byte != ' ') {
      run_glyphs_.push_back(font.glyphs[byte]);
      run_places_.push_back(QPointF(at, 0));
    }
    at += font.advances[byte];
  }
  if (run_glyphs_.isEmpty()) return true;
  QGlyphRun run;
  run.setRawFont(*font.raw);
  run.setGlyphIndexes(run_glyphs_);
  run.setPositions(run_places_);
  painter_.drawGlyphRun(QPointF(x, y + font.metrics.ascent()), run);
  return true;
}

void QtPrintCanvas::SetPenWidth(int width) {
  pen_width_ = width;
  if (painter_.isActive()) ApplyPen();
}

void QtPrintCanvas::LineTo(int x, int y) {
  painter_.drawLine(current_, QPoint(x, y));
  current_ = QPoint(x, y);
}

void QtPrintCanvas::ApplyPen() {
  QPen pen(Qt::black);
  pen.setWidth(pen_width_);
  pen.setStyle(Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  painter_.setPen(pen);
}

}  // namespace cimtekercs
