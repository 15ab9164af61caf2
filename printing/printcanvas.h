// The drawing surface a printed page needs: the few operations of a printer's canvas.
#pragma once

#include <string>
#include <string_view>

namespace cimtekercs {

struct PrintFont {
  std::string name;
  int points = 10;  // at the device's own resolution
  bool bold = false;
  bool italic = false;

  bool operator==(const PrintFont&) const = default;
};

// Coordinates are device units of the printable page (its pixels), origin at the top left corner,
// y growing downwards. Texts drawn or measured are 8-bit Windows-1252 bytes, as the records hold
// them; the job title is UTF-8.
class PrintCanvas {
 public:
  virtual ~PrintCanvas() = default;

  // Starts the job positioned on its first page. Throws std::runtime_error when the device cannot
  // start one (output file not writable, printer gone).
  virtual void BeginDoc(const std::string& title) = 0;
  // Ends the job and hands it to the printer.
  virtual void EndDoc() = 0;
  // Ends the page and starts the next one.
  virtual void NewPage() = 0;

  virtual int PageWidth() = 0;
  virtual int PageHeight() = 0;

  virtual void SetFont(const PrintFont& font) = 0;
  virtual int TextWidth(std::string_view text) = 0;
  virtual int TextHeight(std::string_view text) = 0;
  // Draws `text` with the top left corner of its cell at (x, y).
  virtual void TextOut(int x, int y, std::string_view text) = 0;

  virtual int PenWidth() = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A straight line from the current point to (x, y), which becomes the current point.
  virtual void LineTo(int x, int y) = 0;
};

}  // namespace cimtekercs
