// A canvas that records what a layout draws, with measurements the test chooses.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printcanvas.h"

namespace cimtekercs::testing {

class RecordingCanvas : public PrintCanvas {
 public:
  // A text the canvas draws, with the page it lands on (0-based), its font and width as drawn.
  struct Text {
    int page;
    int x;
    int y;
    std::string bytes;
    PrintFont font;
    int width;
  };

  static constexpr int kMaxPages = 1000;
  int width = 4800;
  int height = 6600;
  // Measurements at the layout's sizes (Arial 14, other fonts 10), in proportion at other sizes.
  int credit_height = 60;   // height of "W" in a font named Arial
  int record_height = 50;   // height of "W" in any other font
  int credit_width = 2001;  // width of any text in a font named Arial
  // Any other font is fixed-pitch, each character 0.6 em wide: 25 units at 10 points and 300 dpi.
  int dpi = 300;
  int pen = 1;

  // One line per operation that leaves a mark or changes the job: "begin <title>", "font ...",
  // "text x y", "line x0 y0 x1 y1 pen w", "page", "end".
  std::vector<std::string> log;
  std::vector<Text> texts;
  int page = 0;

  void BeginDoc(const std::string& title) override { log.push_back("begin " + title); }
  void EndDoc() override { log.push_back("end"); }
  void NewPage() override {
    // A layout that never ends its job fails here instead of hanging the test.
    if (page >= kMaxPages) throw std::runtime_error("more than 1000 pages");
    log.push_back("page");
    ++page;
  }
  int PageWidth() override { return width; }
  int PageHeight() override { return height; }

  void SetFont(const PrintFont& f) override {
    font_ = f;
    log.push_back("font " + f.name + " " + std::to_string(f.points) + (f.bold ? " bold" : "") +
                  (f.italic ? " italic" : ""));
  }
  int TextWidth(std::string_view text) override {
    if (IsCredit()) return credit_width * font_.points / 14;
    return font_.points * dpi * 6 / 720 * static_cast<int>(text.size());
  }
  // Only "W" gives the font's height, so measuring any other text shows up in the positions.
  int TextHeight(std::string_view text) override {
    const int h =
        IsCredit() ? credit_height * font_.points / 14 : record_height * font_.points / 10;
    return text == "W" ? h : h + 1000;
  }
  void TextOut(int x, int y, std::string_view text) override {
    log.push_back("text " + std::to_string(x) + " " + std::to_string(y));
    texts.push_back({page, x, y, std::string(text), font_, TextWidth(text)});
  }

  int PenWidth() override { return pen; }
  void SetPenWidth(int w) override { pen = w; }
  void MoveTo(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y) override {
    log.push_back("line " + std::to_string(x_) + " " + std::to_string(y_) + " " +
                  std::to_string(x) + " " + std::to_string(y) + " pen " + std::to_string(pen));
    x_ = x;
    y_ = y;
  }

 private:
  bool IsCredit() const { return font_.name == "Arial"; }

  PrintFont font_;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace cimtekercs::testing
