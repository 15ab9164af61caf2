// The PDF canvas against the toolkit's own PDF writer: the same job must read the same.
#include "printing/pdfcanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <regex>
#include <set>

#include "phonebook/ansitext.h"
#include "phonebook/recordstore.h"
#include "printing/pdffile.h"
#include "printing/printlayout.h"
#include "printing/qtprintcanvas.h"
#include "tests/phonebook/test_support.h"
#include "tests/printing/pdf_check.h"

namespace cimtekercs {
namespace {

using testing::PdfWord;

// Appends a zeroed record and stores the surname, given name and town converted from UTF-8 by
// ansitext::FromUtf8. The record is returned so the caller can fill in more fields.
TAdatlap& Add(RecordStore& book, const std::string& vnev_utf8, const std::string& knev_utf8,
              const std::string& varos_utf8) {
  TAdatlap& r = book.AppendZeroed();
  r.vnev.Store(ansitext::FromUtf8(vnev_utf8));
  r.knev.Store(ansitext::FromUtf8(knev_utf8));
  r.varos.Store(ansitext::FromUtf8(varos_utf8));
  return r;
}

// Hungarian letters in every case, the bytes a PDF string must escape, the euro sign, a byte the
// face has no glyph for (its line goes through the toolkit's shaping), full columns, and enough
// people for several pages.
RecordStore FixtureBook() {
  RecordStore book;
  TAdatlap& full = Add(book, "Kovácsné-Szentgyörgyi", "Őrsike", "Székesfehérvár-Újváros");
  full.enev.Store("dr.");
  full.irsz.Store("8000");
  full.utca.Store(ansitext::FromUtf8("Palotai út melletti köz"));
  full.hazsz.Store("123");
  full.tel[0].Store("+36-22-555-0101");
  full.tel[1].Store("+36-30-555-0202");
  full.email[0].Store("kovacsne@example.hu");
  full.web[0].Store("https://www.example-kft.hu/nevjegy");
  Add(book, "ŐRY", "ŰRSULA", "Győr").irsz.Store("902");  // a short code shifts the columns
  Add(book, "Fűzfa (Nagy)", "Ödön \\ Ürge", "Hódmezővásárhely").tel[0].Store("(06) 62 555");
  Add(book, "Bűvös", "Előd", "Pécs").email[0].Store(ansitext::FromUtf8("€uro@példa.hu"));
  Add(book, "", "Tünde", "Eger").vnev.Store("Nagy\x81");
  // 150 alike people make the list run over several pages. Alternating given names and rising
  // telephone numbers keep every line distinct.
  for (int i = 0; i < 150; ++i) {
    TAdatlap& r = Add(book, "Szőke" + std::to_string(i), i % 2 ? "Űrsula" : "Őzike", "Kőszeg");
    r.irsz.Store("9730");
    r.tel[0].Store("94/" + std::to_string(360 + i));
  }
  return book;
}

// One page setup given to both writers. The margin is in millimetres and applied equally to all
// four sides.
struct Paper {
  const char* name;
  QPageSize::PageSizeId paper;
  double margin_mm;
  int dpi;
};

struct Printed {
  printlayout::PrintSummary summary;
  std::string path;
};

// Passed to PrintBook on both writers. Its non-ASCII letter means any title or header built from
// it goes through text conversion on each side.
const char* const kBookName = "/home/anna/ismerős.cir";

// The reference output: QPdfWriter with the setup's resolution, page size and margins, drawn on
// through QtPrintCanvas.
Printed ThroughToolkit(const RecordSource& book, const Paper& setup, testing::ScratchDir& dir) {
  Printed printed{{}, dir.File(std::string("toolkit-") + setup.name + ".pdf")};
  QPdfWriter writer(QString::fromStdString(printed.path));
  writer.setResolution(setup.dpi);
  writer.setPageSize(QPageSize(setup.paper));
  const double m = setup.margin_mm;
  writer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
  QtPrintCanvas canvas(writer);
  printed.summary = printlayout::PrintBook(canvas, book, kBookName);
  return printed;
}

Printed ThroughToolkit(const RecordStore& book, const Paper& setup, testing::ScratchDir& dir) {
  return ThroughToolkit(StoreRecordSource(book), setup, dir);
}

// The inner braces end the canvas's life before file.Finish() is called on the same TPdfFile.
Printed ThroughPdfCanvas(const RecordSource& book, const Paper& setup, testing::ScratchDir& dir) {
  Printed printed{{}, dir.File(std::string("own-") + setup.name + ".pdf")};
  TPdfFile file(printed.path);
  const double m = setup.margin_mm;
  const QPageLayout layout(QPageSize(setup.paper), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                           QPageLayout::Millimeter);
  {
    PdfCanvas canvas(file, layout, setup.dpi, QStringLiteral("Címtekercs"));
    printed.summary = printlayout::PrintBook(canvas, book, kBookName);
  }
  file.Finish();
  return printed;
}

Printed ThroughPdfCanvas(const RecordStore& book, const Paper& setup, testing::ScratchDir& dir) {
  return ThroughPdfCanvas(StoreRecordSource(book), setup, dir);
}

// Every object the cross-reference table names starts where it says: a reader that repairs a
// broken table hides the fault from the text tools.
void ExpectSoundCrossReferences(const std::string& path) {
  // Finds the last "startxref\n" (10 bytes), reads the offset after it, and expects "xref\n"
  // there. The object count is the number after the first space of the subsection header, so "0
  // 12" gives 12.
  const std::string bytes = testing::ReadBytes(path);
  const auto start = bytes.rfind("startxref\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t xref = std::stoull(bytes.substr(start + 10));
  ASSERT_EQ(bytes.compare(xref, 5, "xref\n"), 0);
  std::size_t at = bytes.find('\n', xref + 5);
  const int count = std::stoi(bytes.substr(bytes.find(' ', xref + 5) + 1));
  ++at;
  // Each cross-reference entry is exactly 20 bytes: a 10-digit offset, a generation number and a
  // flag in column 17. Free entries ('f') are skipped. Any other entry's offset must begin with
  // "<object> 0 obj", where " 0 obj" is 6 bytes.
  for (int object = 0; object < count; ++object, at += 20) {
    const std::string entry = bytes.substr(at, 20);
    ASSERT_EQ(entry.size(), 20u);
    if (entry[17] == 'f') continue;
    const std::size_t offset = std::stoull(entry.substr(0, 10));
    EXPECT_EQ(bytes.compare(offset, std::to_string(object).size() + 6,
                            std::to_string(object) + " 0 obj"),
              0)
        << "object " << object;
  }
  // Right after the last entry the trailer must begin, which also proves the count matched the
  // entries.
  EXPECT_EQ(bytes.compare(at, 7, "trailer"), 0);
}

// The fonts `pdffonts` lists, without their subset tags, and whether each is embedded.
std::set<std::string> Fonts(const std::string& path) {
  // Only pdffonts rows whose type mentions CID match. A six-capital subset prefix and its '+' are
  // stripped from the name. The first yes/no column after the type is taken as whether the font is
  // embedded, and that is appended to the name.
  std::set<std::string> fonts;
  FILE* pipe = ::popen(("pdffonts '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return fonts;
  char line[512];
  const std::regex row(R"(^(?:[A-Z]{6}\+)?(\S+)\s+CID .*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::cmatch m;
      const char* end = line + std::strlen(line);
    if (std::regex_match(static_cast<const char*>(line), end, m, row)) {
      fonts.insert(m.str(1) + (m.str(2) == "yes" ? " embedded" : " not embedded"));
    }
  }
  ::pclose(pipe);
  return fonts;
}

// Three setups: A4 without margins at 600 dpi, Letter with margins, and A4 at 300 dpi. For each,
// both writers print FixtureBook. Page counts, title and text must agree, every word box must lie
// within 0.01 pt of the toolkit's, and the font lists must be equal, with the two named faces
// embedded.
TEST(PdfCanvas, ReadsAsTheToolkitsOwnPdfOnEveryPaper) {
  const RecordStore book = FixtureBook();
  const Paper setups[] = {{"a4", QPageSize::A4, 0, 600},
                          {"letter-margins", QPageSize::Letter, 6.35, 600},
                          {"a4-300dpi", QPageSize::A4, 10, 300}};
  for (const Paper& setup : setups) {
    SCOPED_TRACE(setup.name);
    testing::ScratchDir dir;
    const Printed toolkit = ThroughToolkit(book, setup, dir);
    const Printed own = ThroughPdfCanvas(book, setup, dir);

    EXPECT_EQ(own.summary.pages, toolkit.summary.pages);
    EXPECT_EQ(own.summary.records, book.Size());
    // With 155 records the fixture fills at least three pages on every setup.
    EXPECT_GE(own.summary.pages, 3);
    EXPECT_EQ(testing::PdfPageCount(own.path), own.summary.pages);
    EXPECT_EQ(testing::PdfTitle(own.path), testing::PdfTitle(toolkit.path));
    ExpectSoundCrossReferences(own.path);

    const std::string text = testing::PdfText(own.path);
    EXPECT_EQ(text, testing::PdfText(toolkit.path));
    for (const char* word : {"Őrsike", "ŐRY", "ŰRSULA", "Fűzfa", "(Nagy)", "Ödön", "\\", "€uro",
                             "Szőke149", "Tünde"}) {
      EXPECT_NE(text.find(word), std::string::npos) << word;
    }

    // Every word at the toolkit's place, to a hundredth of a point.
    const auto own_words = testing::PdfWords(own.path);
    const auto toolkit_words = testing::PdfWords(toolkit.path);
    // Asserting equal sizes first keeps the loops from indexing past the shorter list.
    ASSERT_EQ(own_words.size(), toolkit_words.size());
    for (std::size_t page = 0; page < own_words.size(); ++page) {
      ASSERT_EQ(own_words[page].size(), toolkit_words[page].size()) << "page " << page + 1;
      for (std::size_t i = 0; i < own_words[page].size(); ++i) {
        const PdfWord& a = own_words[page][i];
        const PdfWord& b = toolkit_words[page][i];
        ASSERT_EQ(a.text, b.text) << "page " << page + 1;
        EXPECT_NEAR(a.x_min, b.x_min, 0.01) << a.text;
        EXPECT_NEAR(a.x_max, b.x_max, 0.01) << a.text;
        EXPECT_NEAR(a.y_min, b.y_min, 0.01) << a.text;
        EXPECT_NEAR(a.y_max, b.y_max, 0.01) << a.text;
      }
    }
    // The same faces, embedded.
    const std::set<std::string> fonts = Fonts(own.path);
    EXPECT_EQ(fonts, Fonts(toolkit.path));
    EXPECT_EQ(fonts.count("LiberationMono-Bold embedded"), 1u);
    EXPECT_EQ(fonts.count("LiberationSans-BoldItalic embedded"), 1u);
  }
}

// An empty store still prints one page, reading the same on both writers. Then a QFile that was
// never opened gives a canvas on which PrintBook must throw std::runtime_error.
TEST(PdfCanvas, AnEmptyListIsOnePageOfHeaderAndAFileThatCannotBeWrittenFails) {
  testing::ScratchDir dir;
  const Paper a4{"a4", QPageSize::A4, 0, 600};
  const RecordStore none;
  const Printed toolkit = ThroughToolkit(none, a4, dir);
  const Printed own = ThroughPdfCanvas(none, a4, dir);
  EXPECT_EQ(own.summary.pages, 1);
  EXPECT_EQ(testing::PdfText(own.path), testing::PdfText(toolkit.path));
  ExpectSoundCrossReferences(own.path);

  QFile closed;  // never opened: no job can start on it
  PdfCanvas canvas(closed, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), 600,
                   {});
  EXPECT_THROW(printlayout::PrintBook(canvas, nullptr, ""), std::runtime_error);
}

// A vCard book's person whose card keeps an e-mail address of 100 characters (the record holds 20)
// and a telephone number longer than the record's: both read whole, the same on both writers.
TEST(PdfCanvas, AVCardBooksWholeTextsReadTheSameOnBothWriters) {
  // 15 characters before the x's, 74 x's and 11 after them make the 100-character address.
  const std::string email = "zsuzsanna.kiss-" + std::string(74, 'x') + "@example.hu";
  const std::string tel = "+36 1 234 5678 / 123";
  RecordStore records;
  TAdatlap& person = Add(records, "Kiss", "Zsuzsanna", "Győr");
  person.email[0].Store(email);
  person.tel[0].Store(tel);
  person.web[0].Store("www.pelda.hu");
  Add(records, "Nagy", "Ödön", "Pécs");
  ExtrasColumn extras;
  TExtras whole;
  // Record 0 carries whole texts for its e-mail and telephone fields, and the source given to both
  // writers reads through that column.
  whole.whole = {{kFieldEmail, email}, {kFieldTel, tel}};
  extras.Set(0, std::make_shared<const TExtras>(whole), records.Size());
  const StoreRecordSource book(records, &extras);

  testing::ScratchDir dir;
  const Paper a4{"a4", QPageSize::A4, 0, 600};
  const Printed toolkit = ThroughToolkit(book, a4, dir);
  const Printed own = ThroughPdfCanvas(book, a4, dir);
  EXPECT_EQ(own.summary.records, 2u);
  const std::string text = testing::PdfText(own.path);
  EXPECT_EQ(text, testing::PdfText(toolkit.path));
  // The full 100-character address is found once, so it was printed whole rather than cut to the
  // record's field.
  EXPECT_EQ(testing::Occurrences(text, email), 1) << text;
  EXPECT_EQ(testing::Occurrences(text, "Tel: " + tel), 1) << text;
  EXPECT_EQ(testing::Occurrences(text, "WEB: www.pelda.hu"), 1) << text;
  EXPECT_EQ(testing::Occurrences(text, "Ödön"), 1) << text;
}

// The dark pixels of the first page at 30 dpi, and what the renderer said on the way.
std::pair<int, std::string> Rendered(const std::string& path) {
  // pdftoppm renders page 1 at 30 dpi in grey to "<path>.pgm". Its standard error is merged into
  // the pipe, so any warning comes back in the text.
  const std::string image = path + ".pgm";
  const std::string command =
      "pdftoppm -r 30 -gray -singlefile -f 1 '" + path + "' '" + path + "' 2>&1";
  std::string said;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    ::pclose(pipe);
  }
  const std::string pgm = testing::ReadBytes(image);
  // "P5", width, height, maximum, then one byte a pixel.
  std::size_t at = 0;
  // Steps past the four whitespace-separated header fields to reach the pixel bytes.
  for (int fields = 0; fields < 4 && at < pgm.size(); ++fields) {
    at = pgm.find_first_of(" \n", at);
    at = pgm.find_first_not_of(" \n", at);
  }
  int dark = 0;
  for (std::size_t i = at == std::string::npos ? pgm.size() : at - 1; i < pgm.size(); ++i) {
    // A byte below 128, the lower half of an 8-bit grey range, counts as a dark pixel.
    if (static_cast<unsigned char>(pgm[i]) < 128) ++dark;
  }
  return {dark, said};
}

// Where the usual faces are missing, a stand-in may have PostScript outlines (embedded whole) or be
// a Type 1 face the file cannot carry (drawn as outlines under invisible text): either way the
// page reads and looks as on the toolkit's writer.
TEST(PdfCanvas, StandInFacesReadAndDrawAsOnTheToolkit) {
  // The font to print, the table whose presence marks a face with PostScript outlines (null when
  // none is sought), and whether pdffonts should list the face as embedded.
  struct Face {
    PrintFont font;
    const char* cff;  // the table that tells the kind
    bool embedded;
  };
  const Face faces[] = {{{"C059", 40, true, false}, "CFF ", true},
                        {{"Nimbus Sans", 40, true, false}, nullptr, false}};
  for (const Face& face : faces) {
    SCOPED_TRACE(face.font.name);
    const QRawFont raw = QRawFont::fromFont(ResolvePrintFont(face.font));
    // Goes on only when the resolved face really is that family and has no glyf table. The face
    // must then have the named table or, when none is named, no head table either. Otherwise the
    // case prints a skip line instead of failing.
    const bool kind = raw.familyName() == QString::fromStdString(face.font.name) &&
                      raw.fontTable("glyf").isEmpty() &&
                      (face.cff ? !raw.fontTable(face.cff).isEmpty() : raw.fontTable("head").isEmpty());
    if (!kind) {
      std::cout << "[  SKIPPED ] no such face here: " << face.font.name << '\n';
      continue;
    }
    testing::ScratchDir dir;
    const std::string text = ansitext::FromUtf8("Győr Őrs Űrge");
    // Both writers get the same single line at the same place, 300, 600, in the face under test.
    const auto draw = [&](PrintCanvas& canvas) {
      canvas.BeginDoc("outlines");
      canvas.SetFont(face.font);
      canvas.TextOut(300, 600, text);
      canvas.EndDoc();
    };
    const std::string toolkit_path = dir.File("toolkit.pdf");
    {
      QPdfWriter writer(QString::fromStdString(toolkit_path));
      writer.setResolution(600);
      writer.setPageSize(QPageSize(QPageSize::A4));
      QtPrintCanvas canvas(writer);
      draw(canvas);
    }
    const std::string own_path = dir.File("own.pdf");
    {
      TPdfFile file(own_path);
      PdfCanvas canvas(file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}),
                       600, {});
      draw(canvas);
      file.Finish();
    }
    EXPECT_EQ(testing::PdfText(own_path), testing::PdfText(toolkit_path));
    const std::set<std::string> fonts = Fonts(own_path);
    // Exactly one font must be listed, with the expected embedding.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts.begin()->find(face.embedded ? " embedded" : " not embedded") !=
                  std::string::npos,
              true)
        << *fonts.begin();
    const auto [own_dark, own_said] = Rendered(own_path);
    const auto [toolkit_dark, toolkit_said] = Rendered(toolkit_path);
    // The renderer must print nothing for this file.
    EXPECT_EQ(own_said, "");
    // The toolkit's page must show more than 100 dark pixels, so the text really drew. The
    // canvas's page must then match that count within a tenth.
    ASSERT_GT(toolkit_dark, 100);
    EXPECT_NEAR(own_dark, toolkit_dark, toolkit_dark / 10);
  }
}

}  // namespace
}  // namespace cimtekercs
