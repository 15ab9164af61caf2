/*
 * Tests QtPrintCanvas over a QPdfWriter. The checks cover page and font sizes in device pixels at
 * the writer's resolution, the installed faces the layout's font names resolve to, Windows-1252
 * text conversion, and whether a printed book lands where the layout places it. Placement is
 * checked by reading the written PDF back with the pdf_check helpers. Places recomputes the
 * layout's positions from measured font heights and converts 600 dpi units to PDF points, so word
 * boxes can be compared within kTolerance. Printing happens in an inner block, so the writer and
 * canvas are gone before the file is read back.
 */
#include "printing/qtprintcanvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>
#include <memory>

#include "phonebook/ansitext.h"
#include "printing/printlayout.h"
#include "tests/phonebook/test_support.h"
#include "tests/printing/pdf_check.h"

namespace cimtekercs {
namespace {

using testing::PdfWord;

// Margins are given in millimetres and default to none. The canvas then reports the printable area
// inside them.
std::unique_ptr<QPdfWriter> PaperWriter(const std::string& path, int dpi,
                                        QPageSize::PageSizeId paper,
                                        const QMarginsF& margins = {}) {
  auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(path));
  writer->setResolution(dpi);
  writer->setPageSize(QPageSize(paper));
  writer->setPageMargins(margins, QPageLayout::Millimeter);
  return writer;
}

std::unique_ptr<QPdfWriter> A4Writer(const std::string& path, int dpi) {
  return PaperWriter(path, dpi, QPageSize::A4);
}

TEST(QtPrintCanvas, PageAndFontsAreInDevicePixels) {
  struct Case {
    int dpi, width, height;
  };
  // A4 is 595 by 842 points.
  for (const Case c : {Case{600, 4958, 7017}, Case{300, 2479, 3508}}) {
    SCOPED_TRACE(c.dpi);
    testing::ScratchDir dir;
    auto writer = A4Writer(dir.File("x.pdf"), c.dpi);
    QtPrintCanvas canvas(*writer);
    EXPECT_EQ(canvas.PageWidth(), c.width);
    EXPECT_EQ(canvas.PageHeight(), c.height);
    // 10 points are 10/72 inch; a line of text is a little taller than that.
    canvas.SetFont(printlayout::RecordFont());
    // At 600 dpi an em of 10 points is about 83.3 units, so the record line must measure between
    // 83 and 109, and the credit line at least 116.
    const double em = 10.0 * c.dpi / 72;
    EXPECT_GE(canvas.TextHeight("W"), std::floor(em));
    EXPECT_LE(canvas.TextHeight("W"), std::ceil(1.3 * em));
    canvas.SetFont(printlayout::CreditFont());
    EXPECT_GE(canvas.TextHeight("W"), std::floor(1.4 * em));
  }
}

TEST(QtPrintCanvas, WindowsFacesGetMetricCompatibleStandIns) {
  // The layout names Windows faces. The resolved faces must keep the fixed pitch of the record
  // font, the proportional credit face, and their bold and italic settings.
  const QFont courier = QtPrintCanvas::ResolveFont(printlayout::RecordFont());
  const QFontInfo courier_info(courier);
  EXPECT_TRUE(courier_info.fixedPitch()) << courier_info.family().toStdString();
  EXPECT_TRUE(courier_info.bold());
  EXPECT_FALSE(courier_info.italic());

  const QFontInfo arial_info(QtPrintCanvas::ResolveFont(printlayout::CreditFont()));
  EXPECT_FALSE(arial_info.fixedPitch()) << arial_info.family().toStdString();
  EXPECT_TRUE(arial_info.bold());
  EXPECT_TRUE(arial_info.italic());
  // fonts-liberation is one of the build's packages.
  EXPECT_EQ(arial_info.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(courier_info.family(), QStringLiteral("Liberation Mono"));

  // The record lines are laid out by characters: every character must be equally wide.
  testing::ScratchDir dir;
  auto writer = A4Writer(dir.File("x.pdf"), 600);
  QtPrintCanvas canvas(*writer);
  canvas.SetFont(printlayout::RecordFont());
  // Eight wide, eight narrow, and eight accented or blank characters must all measure the same, or
  // the column layout would drift.
  const int w = canvas.TextWidth("WWWWWWWW");
  EXPECT_GT(w, 0);
  EXPECT_EQ(canvas.TextWidth("iiiiiiii"), w);
  EXPECT_EQ(canvas.TextWidth(ansitext::FromUtf8("Házsz őű")), w);
}

TEST(QtPrintCanvas, TextsAreWindows1252) {
  // The byte 0x80 must become the euro sign, as it does in Windows-1252 but not in Latin-1.
  EXPECT_EQ(PrintText("K\xF6r\xFAt \x80 \xF4\xFB"), QStringLiteral("Körút € őű"));
}

// The page places of the layout, in the PDF's points.
struct Places {
  double credit_height, line_height, width, height;

  // Units are device pixels of the 600 dpi writers used below: 600 to the inch, 72 points to the
  // inch.
  static double Pt(double units) { return units * 72.0 / 600.0; }
  double HeadingY() const { return Pt(115 + credit_height + 10); }
  double RecordY(int k) const {
    // The same formula the recording-canvas tests trace. With a credit height of 60 and a line
    // height of 50, it gives 275 for k = 0 and steps of 134.
    return Pt(115 + credit_height + line_height + 50 + k * (2 * line_height + 34));
  }
  double SecondLineY(int k) const { return RecordY(k) + Pt(line_height + 4); }
  // Counts the record starts that fall below height - 230, the same limit PrintBook breaks pages
  // at.
  int PerPage() const {
    int k = 0;
    while (115 + credit_height + line_height + 50 + k * (2 * line_height + 34) < height - 230) ++k;
    return k;
  }
};

Places Measure(QtPrintCanvas& canvas) {
  // Taking the fonts from FitFonts means the heights are those of the sizes PrintBook will pick
  // for this page.
  const printlayout::PageFonts fonts = printlayout::FitFonts(canvas);
  canvas.SetFont(fonts.credit);
  const int credit_height = canvas.TextHeight("W");
  canvas.SetFont(fonts.record);
  return {double(credit_height), double(canvas.TextHeight("W")), double(canvas.PageWidth()),
          double(canvas.PageHeight())};
}

// Returns the first word whose text matches exactly, or null if none does.
const PdfWord* Find(const std::vector<PdfWord>& words, const std::string& text) {
  for (const auto& word : words) {
    if (word.text == text) return &word;
  }
  return nullptr;
}

constexpr double kTolerance = 0.5;  // points: 4 device units at 600 dpi

TEST(QtPrintCanvasPdf, BookPrintsAtTheLayoutsPlacesUnderAHeaderOnEveryPage) {
  testing::ScratchDir dir;
  const std::string path = dir.File("book.pdf");
  RecordStore records;
  constexpr int kRecords = 70;
  // Each record gets a distinct name and telephone, so every record's words can be found on their
  // page.
  for (int i = 0; i < kRecords; ++i) {
    TAdatlap& r = records.AppendZeroed();
    r.vnev.Store("Nagy" + std::to_string(100 + i));
    r.knev.Store(ansitext::FromUtf8("Éva"));
    r.varos.Store(ansitext::FromUtf8("Győr"));
    r.irsz.Store("9021");
    r.tel[0].Store("96/" + std::to_string(500 + i));
  }

  Places places{};
  printlayout::PrintSummary summary;
  {
    auto writer = A4Writer(path, 600);
    QtPrintCanvas canvas(*writer);
    places = Measure(canvas);
    summary = printlayout::PrintBook(canvas, &records, "/home/anna/ismerosok.cir");
  }
  const int per_page = places.PerPage();
  ASSERT_GT(per_page, 10);
  // Ceiling division: 70 records at, say, 46 a page give 2 pages.
  const int pages = (kRecords + per_page - 1) / per_page;
  EXPECT_EQ(summary.pages, pages);
  EXPECT_EQ(summary.records, std::size_t{kRecords});
  EXPECT_EQ(testing::PdfPageCount(path), pages);
  EXPECT_EQ(testing::PdfTitle(path), "Címtekercs - /home/anna/ismerosok.cir");

  const std::string text = testing::PdfText(path);
  // The credit line appears once on every page and the town once for each record, so neither was
  // dropped or broken.
  EXPECT_EQ(testing::Occurrences(text, "Címtekercs v0.4 - a Címtekercs fejlesztői"), pages);
  EXPECT_EQ(testing::Occurrences(text, "Győr"), kRecords);

  const auto words = testing::PdfWords(path);
  ASSERT_EQ(words.size(), std::size_t(pages));
  int record = 0;
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const auto& on_page = words[std::size_t(page)];
    ASSERT_FALSE(on_page.empty());
    // The credit line's words, centred as a whole, their cells' tops at 115.
    const PdfWord& first = on_page.front();
    const PdfWord* last = Find(on_page, "fejlesztői");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first.text, "Címtekercs");
    EXPECT_NEAR(first.y_min, Places::Pt(115), kTolerance);
    // The credit line is centred as a whole: the midpoint from its first word to its last must lie
    // within a point of the page centre.
    EXPECT_NEAR((first.x_min + last->x_max) / 2, Places::Pt(places.width) / 2, 1.0);

    const PdfWord* heading = Find(on_page, "Név");
    ASSERT_NE(heading, nullptr);
    EXPECT_NEAR(heading->x_min, Places::Pt(115), kTolerance);
    EXPECT_NEAR(heading->y_min, places.HeadingY(), kTolerance);

    // k restarts on each page, while `record` runs on across pages.
    for (int k = 0; k < per_page && record < kRecords; ++k, ++record) {
      SCOPED_TRACE("record " + std::to_string(record));
      const PdfWord* name = Find(on_page, "Nagy" + std::to_string(100 + record));
      const PdfWord* tel = Find(on_page, "96/" + std::to_string(500 + record));
      ASSERT_NE(name, nullptr);
      ASSERT_NE(tel, nullptr);
      EXPECT_NEAR(name->x_min, Places::Pt(115), kTolerance);
      EXPECT_NEAR(name->y_min, places.RecordY(k), kTolerance);
      EXPECT_NEAR(tel->y_min, places.SecondLineY(k), kTolerance);
    }
  }
  EXPECT_EQ(record, kRecords);
}

// A record with every printed field full: its second line is 100 characters, its web address the
// 27 that are printed. No word passes the printable area's right edge on either paper, with or
// without a printer's margins, and nothing of the address is lost.
TEST(QtPrintCanvasPdf, TheLongestLineStaysOnA4AndLetter) {
  struct Case {
    const char* name;
    QPageSize::PageSizeId paper;
    double margin_mm;
  };
  const Case cases[] = {{"A4", QPageSize::A4, 0},
                        {"Letter", QPageSize::Letter, 0},
                        {"A4 with margins", QPageSize::A4, 6.35},
                        {"Letter with margins", QPageSize::Letter, 6.35}};
  RecordStore records;
  TAdatlap& r = records.AppendZeroed();
  r.vnev.Store("Kovacsne-Szentgyorgyi");
  r.varos.Store("Szekesfehervar-Ujvaros");
  r.irsz.Store("8000");
  r.utca.Store("Palotai-ut-melletti-koz");
  r.hazsz.Store("123");
  r.tel[0].Store("+36-22-555-0101");
  r.tel[1].Store("+36-30-555-0202");
  r.email[0].Store("kovacsne@example.hu");
  r.web[0].Store("https://www.example-kft.hu/nevjegy");
  const std::string web_printed = "https://www.example-kft.hu/";
  ASSERT_EQ(printlayout::RecordLine2(records[0]).size(), 100u);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    const std::string path = dir.File("wide.pdf");
    double printable_width_pt = 0;
    {
      const double m = c.margin_mm;
      auto writer = PaperWriter(path, 600, c.paper, QMarginsF(m, m, m, m));
      QtPrintCanvas canvas(*writer);
      // PageWidth is the width inside the margins, so it bounds every word measured from the left
      // margin.
      printable_width_pt = Places::Pt(canvas.PageWidth());
      printlayout::PrintBook(canvas, &records, "");
    }
    // Millimetres to points: 6.35 mm is a quarter inch, or 18 points.
    const double left_pt = c.margin_mm * 72 / 25.4;
    const auto words = testing::PdfWords(path);
    ASSERT_EQ(words.size(), 1u);
    for (const PdfWord& word : words[0]) {
      EXPECT_GE(word.x_min, left_pt - kTolerance) << word.text;
      EXPECT_LE(word.x_max, left_pt + printable_width_pt + kTolerance) << word.text;
    }
    const PdfWord* web = Find(words[0], web_printed);
    ASSERT_NE(web, nullptr);
    // The 21-character surname prints as its 15-character cut.
    const PdfWord* name = Find(words[0], "Kovacsne-Szentg");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->x_min, left_pt + Places::Pt(115), kTolerance);
  }
}

TEST(QtPrintCanvasPdf, FixedPitchLinesKeepEveryCharacterInItsColumn) {
  // Record lines go out as runs of glyphs without their blanks; a text the face has no glyph for
  // goes through the toolkit's own text drawing. Either way each character stands at its column.
  testing::ScratchDir dir;
  const std::string path = dir.File("columns.pdf");
  const std::string town = ansitext::FromUtf8("Győr");
  const std::string lines[] = {
      "Kiss" + std::string(34, ' ') + town + "   9021",  // a glyph for every byte
      "\x81" "Nagy" + std::string(33, ' ') + town,       // U+0081 has none
  };
  // Where the toolkit's text measuring puts the town and the postal code.
  int town_at = 0, code_at = 0;
  {
    auto writer = A4Writer(path, 600);
    QtPrintCanvas canvas(*writer);
    canvas.BeginDoc("columns");
    canvas.SetFont(printlayout::RecordFont());
    // Thirty-eight bytes precede the town and forty-five precede the postal code. Their measured
    // widths give where those words must start when the line is drawn at x 115.
    town_at = canvas.TextWidth(lines[0].substr(0, 38));
    code_at = canvas.TextWidth(lines[0].substr(0, 45));
    canvas.TextOut(115, 1000, lines[0]);
    canvas.TextOut(115, 2000, lines[1]);
    canvas.EndDoc();
  }
  const auto words = testing::PdfWords(path);
  ASSERT_EQ(words.size(), 1u);
  std::vector<double> town_x;
  for (const PdfWord& word : words[0]) {
    if (word.text == "Győr") town_x.push_back(word.x_min);
  }
  ASSERT_EQ(town_x.size(), 2u);
  EXPECT_NEAR(town_x[0], Places::Pt(115 + town_at), kTolerance);
  const PdfWord* code = Find(words[0], "9021");
  ASSERT_NE(code, nullptr);
  EXPECT_NEAR(code->x_min, Places::Pt(115 + code_at), kTolerance);
  const PdfWord* kiss = Find(words[0], "Kiss");
  ASSERT_NE(kiss, nullptr);
  EXPECT_NEAR(kiss->x_min, Places::Pt(115), kTolerance);
  // The second line's name must be drawn and extractable exactly once.
  EXPECT_EQ(testing::Occurrences(testing::PdfText(path), "Nagy"), 1);
}

TEST(QtPrintCanvasPdf, EmptyListIsOnePageOfHeader) {
  testing::ScratchDir dir;
  const std::string path = dir.File("empty.pdf");
  {
    auto writer = A4Writer(path, 600);
    QtPrintCanvas canvas(*writer);
    printlayout::PrintBook(canvas, nullptr, "");
  }
  EXPECT_EQ(testing::PdfPageCount(path), 1);
  const auto words = testing::PdfWords(path);
  ASSERT_EQ(words.size(), 1u);
  std::string all;
  for (const auto& word : words[0]) all += word.text + " ";
  // Words come out in drawing order: the credit line first, then the headings.
  EXPECT_EQ(all, "Címtekercs v0.4 - a Címtekercs fejlesztői Név Város Irsz Utca Házsz ");
}

TEST(QtPrintCanvasPdf, DeviceThatCannotStartAJobThrows) {
  // The writer targets a folder that does not exist, so the job cannot start and PrintBook must
  // throw std::runtime_error.
  QPdfWriter writer(QStringLiteral("/nonexistent-folder/x.pdf"));
  QtPrintCanvas canvas(writer);
  EXPECT_THROW(printlayout::PrintBook(canvas, nullptr, ""), std::runtime_error);
}

}  // namespace
}  // namespace cimtekercs
