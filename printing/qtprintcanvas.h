// The print canvas over QPainter, on a printer or a PDF writer.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <functional>

#include "printing/printcanvas.h"
#include "printing/printfonts.h"

class QPagedPaintDevice;
class QPdfWriter;

namespace cimtekercs {

// The page is the device's printable area in its own pixels, and font points are taken at the
// device's resolution: a printer set to 600 dpi gives a page of about 4,800 by 6,700 units.
class QtPrintCanvas : public PrintCanvas {
 public:
  // `device` must outlive the canvas. `name_job` gives the job its title when it begins
  // (QPrinter::setDocName, QPdfWriter::setTitle); the device's class decides how.
  QtPrintCanvas(QPagedPaintDevice& device, std::function<void(const QString&)> name_job);
  explicit QtPrintCanvas(QPdfWriter& writer);
  ~QtPrintCanvas() override;

  void BeginDoc(const std::string& title) override;
  void EndDoc() override;
  void NewPage() override;
  int PageWidth() override;
  int PageHeight() override;
  void SetFont(const PrintFont& font) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;
  void TextOut(int x, int y, std::string_view text) override;
  int PenWidth() override { return pen_width_; }
  void SetPenWidth(int width) override;
  void MoveTo(int x, int y) override { current_ = QPoint(x, y); }
  void LineTo(int x, int y) override;

  // The face a font of the layout gets on this machine (ResolvePrintFont).
  static QFont ResolveFont(const PrintFont& font) { return ResolvePrintFont(font); }

 private:
  // False when some byte of `text` has no glyph of its own in the face.
  bool DrawGlyphs(int x, int y, std::string_view text);
  void ApplyPen();

  QPagedPaintDevice& device_;
  std::function<void(const QString&)> name_job_;
  QPainter painter_;
  ReadyFonts ready_;
  const ReadyFont* current_font_ = nullptr;
  QList<quint32> run_glyphs_;  // reused by every line
  QList<QPointF> run_places_;
  int pen_width_ = 1;
  QPoint current_;
};

}  // namespace cimtekercs
