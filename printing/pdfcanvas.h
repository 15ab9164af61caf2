// The print canvas that writes a PDF file itself: each page's text as a few operators a line, the
// record lines as their own bytes, the fonts embedded once at the end. Text is measured and placed
// exactly as on the toolkit's own PDF writer, so a job lays out and reads the same either way.
#pragma once

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "printing/printcanvas.h"
#include "printing/printfonts.h"

class QIODevice;
class QGlyphRun;

namespace cimtekercs {

class PdfObjects;
class PdfFontFace;

class PdfCanvas : public PrintCanvas {
 public:
  // `out` receives the file and must stay open until the job has ended. `name_job` is told the
  // job's title as it begins.
  PdfCanvas(QIODevice& out, const QPageLayout& layout, int resolution, const QString& creator,
            std::function<void(const QString&)> name_job = {});
  ~PdfCanvas() override;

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
  void SetPenWidth(int width) override { pen_width_ = width; }
  void MoveTo(int x, int y) override {
    from_x_ = x;
    from_y_ = y;
  }
  void LineTo(int x, int y) override;

 private:
  // A layout font as this file draws it: its face, its size, and how far its byte advances are
  // off the face's widths at that size.
  struct DrawnFont;
  // A text the toolkit shapes (a face that is not fixed-pitch, or a byte without a glyph), as
  // glyphs at places relative to the text's cell.
  struct ShapedRun {
    PdfFontFace* face;
    QRawFont raw;
    double size;
    std::vector<quint32> glyphs;
    std::vector<QPointF> places;
  };

  DrawnFont& Drawn(const ReadyFont& font);
  PdfFontFace& Face(const QRawFont& raw);
  const std::vector<ShapedRun>& Shaped(const ReadyFont& font, std::string_view text);
  void DrawBytes(DrawnFont& font, int x, int baseline, std::string_view text);
  void DrawRun(const ShapedRun& run, double x, double y);
  void DrawOutlines(const ShapedRun& run, double x, double y);
  void StartText();
  void EndText();
  void SelectFont(const std::string& name, double size, double spacing);
  void MoveTextTo(double x, double y);
  void StartPage();
  void EndPage();

  QIODevice& out_;
  QString creator_;
  std::function<void(const QString&)> name_job_;
  QPageLayout layout_;
  int resolution_;
  // Never painted: the device the text is measured on, as the toolkit's own PDF output measures it.
  QBuffer unused_;
  QPdfWriter measure_;
  ReadyFonts ready_;
  const ReadyFont* current_ = nullptr;

  std::unique_ptr<PdfObjects> objects_;
  std::vector<std::unique_ptr<PdfFontFace>> faces_;
  std::vector<std::unique_ptr<DrawnFont>> drawn_;
  std::map<std::pair<const ReadyFont*, std::string>, std::vector<ShapedRun>> shaped_;
  std::map<std::pair<const ReadyFont*, std::string>, int> widths_;
  int pages_object_ = 0, resources_object_ = 0;
  std::vector<int> page_objects_;
  std::string page_;  // the content of the page being drawn
  std::string page_head_;
  QString title_;
  std::string media_box_;
  bool in_text_ = false;
  bool text_moved_ = false;  // the text object has its first line's place
  std::string text_font_;
  double text_size_ = 0, text_spacing_ = 0;
  double line_x_ = 0, line_y_ = 0;  // where the text's current line starts
  int stroked_width_ = -1;
  int pen_width_ = 1;
  int from_x_ = 0, from_y_ = 0;
};

}  // namespace cimtekercs
