/*
 * Implements the print canvas with one QPainter over a paged device: BeginDoc names the job and
 * starts painting, NewPage asks the device for the next page, and EndDoc ends painting. Fonts come
 * from a ReadyFonts cache tied to the device, so text can be measured before BeginDoc, and SetFont
 * passes the font to the painter only while it is active. TextOut places a fixed-pitch line glyph
 * by glyph when every byte has a glyph, and otherwise lets the painter shape the text.
 */
#include "printing/qtprintcanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <QRawFont>
#include <stdexcept>

namespace cimtekercs {
QtPrintCanvas::QtPrintCanvas(QPagedPaintDevice& device,
                             std::function<void(const QString&)> name_job)
    : device_(device), name_job_(std::move(name_job)), ready_(device) {
  // Gives current_font_ a value before any call, since BeginDoc and the measuring methods
  // dereference it.
  SetFont(PrintFont{"Arial", 10, false, false});
}

QtPrintCanvas::QtPrintCanvas(QPdfWriter& writer)
    : QtPrintCanvas(writer, [&writer](const QString& title) { writer.setTitle(title); }) {}

QtPrintCanvas::~QtPrintCanvas() {
  if (painter_.isActive()) painter_.end();
}

void QtPrintCanvas::BeginDoc(const std::string& title) {
  if (name_job_) name_job_(QString::fromStdString(title));
  // A device that refuses painting ends the job with an exception before anything is drawn.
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

void QtPrintCanvas::SetFont(const PrintFont& font) {
  current_font_ = &ready_.Get(font);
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
  // Canvas y is the top of the text cell, while the painter's point is the baseline, so the ascent
  // is added.
  painter_.drawText(QPoint(x, y + current_font_->metrics.ascent()), PrintText(text));
}

bool QtPrintCanvas::DrawGlyphs(int x, int y, std::string_view text) {
  const ReadyFont& font = *current_font_;
  run_glyphs_.clear();
  run_places_.clear();
  qreal at = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // One byte without a glyph sends the whole line back to TextOut's shaped drawing, before
    // anything has been drawn.
    if (font.glyphs[byte] == 0) return false;
    // A blank leaves no mark, and the fixed pitch keeps every other glyph in its column: the
    // padding between and after the columns costs nothing on the page.
    if (byte != ' ') {
      run_glyphs_.push_back(font.glyphs[byte]);
      run_places_.push_back(QPointF(at, 0));
    }
    // For example, with an advance of 60, "A B" puts A at 0 and B at 120, and the blank only moves
    // the pen.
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
