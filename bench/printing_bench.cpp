// Printing a book of 10,000 people to PDF at 600 dpi, on the toolkit's PDF writer and on the canvas
// that writes the PDF itself, beside the page layout alone and beside the toolkit drawing the same
// lines in one plain text pass a page.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "phonebook/ansitext.h"
#include "phonebook/recordstore.h"
#include "printing/pdfcanvas.h"
#include "printing/printlayout.h"
#include "printing/qtprintcanvas.h"

namespace {

using namespace cimtekercs;

// Names, an address and contacts in every column, so every line is as long as it gets.
const RecordStore& Book(std::size_t size) {
  static RecordStore store;
  if (store.Size() != size) {
    store.Clear();
    for (std::size_t i = 0; i < size; ++i) {
      TAdatlap& r = store.AppendZeroed();
      const std::string n = std::to_string(i);
      const auto text = [](const std::string& utf8) { return ansitext::FromUtf8(utf8); };
      r.enev.Store("dr.");
      r.vnev.Store(text("Szentgyörgyi") + n);
      r.knev.Store(text("Ottó"));
      r.varos.Store(text("Hódmezővásárhely"));
      r.irsz.Store("6800");
      r.utca.Store(text("Andrássy út ") + n);
      r.hazsz.Store("12");
      r.tel[0].Store("06 62 555 " + n);
      r.tel[1].Store("+36 30 123 4567");
      r.email[0].Store("ember" + n + "@pelda.hu");
      r.web[0].Store("http://www.pelda.hu/" + n);
    }
  }
  return store;
}

// A PDF written into memory, set up as cimtekercs-cli print sets its writer up.
struct MemoryPdf {
  MemoryPdf() {
    out.open(QIODevice::WriteOnly);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  QBuffer out;
  QPdfWriter writer{&out};
};

void BM_PrintToPdf(benchmark::State& state) {
  const RecordStore& book = Book(static_cast<std::size_t>(state.range(0)));
  printlayout::PrintSummary summary;
  qint64 bytes = 0;
  for (auto _ : state) {
    MemoryPdf pdf;
    QtPrintCanvas canvas(pdf.writer);
    summary = printlayout::PrintBook(canvas, &book, "/home/anna/ismerosok.cir");
    bytes = pdf.out.size();
  }
  state.counters["pages"] = summary.pages;
  state.counters["records"] = static_cast<double>(summary.records);
  state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PrintToPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same job on the canvas that writes the PDF itself, as cimtekercs-cli print now prints.
void BM_PdfCanvasToPdf(benchmark::State& state) {
  const RecordStore& book = Book(static_cast<std::size_t>(state.range(0)));
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  printlayout::PrintSummary summary;
  qint64 bytes = 0;
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
      PdfCanvas canvas(out, a4, 600, QStringLiteral("Címtekercs"));
      summary = printlayout::PrintBook(canvas, &book, "/home/anna/ismerosok.cir");
    }
    bytes = out.size();
  }
  state.counters["pages"] = summary.pages;
  state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PdfCanvasToPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

// The layout with a canvas that draws nothing: what the line building and paging cost.
class NullCanvas : public PrintCanvas {
 public:
  void BeginDoc(const std::string&) override {}
  void EndDoc() override {}
  void NewPage() override {}
  int PageWidth() override { return 4958; }
  int PageHeight() override { return 7017; }
  void SetFont(const PrintFont&) override {}
  int TextWidth(std::string_view text) override { return 50 * static_cast<int>(text.size()); }
  int TextHeight(std::string_view) override { return 94; }
  void TextOut(int, int, std::string_view text) override { drawn += text.size(); }
  int PenWidth() override { return pen; }
  void SetPenWidth(int width) override { pen = width; }
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}

  std::size_t drawn = 0;
  int pen = 1;
};

void BM_LayoutOnly(benchmark::State& state) {
  const RecordStore& book = Book(static_cast<std::size_t>(state.range(0)));
  printlayout::PrintSummary summary;
  for (auto _ : state) {
    NullCanvas canvas;
    summary = printlayout::PrintBook(canvas, &book, "");
    benchmark::DoNotOptimize(canvas.drawn);
  }
  state.counters["pages"] = summary.pages;
}
BENCHMARK(BM_LayoutOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline: the same two lines a person, as many people a page as the layout puts there, drawn
// as one multi-line text a page in the record font, with no header. Built before the timing.
void BM_PlainTextPdf(benchmark::State& state) {
  const RecordStore& book = Book(static_cast<std::size_t>(state.range(0)));
  NullCanvas counter;
  const printlayout::PrintSummary layout = printlayout::PrintBook(counter, &book, "");
  const std::size_t per_page = (book.Size() + layout.pages - 1) / layout.pages;
  std::vector<QString> pages;
  for (std::size_t first = 0; first < book.Size(); first += per_page) {
    QString text;
    for (std::size_t i = first; i < book.Size() && i < first + per_page; ++i) {
      text += PrintText(printlayout::RecordLine1(book[i])) + QLatin1Char('\n');
      text += PrintText(printlayout::RecordLine2(book[i])) + QLatin1Char('\n');
    }
    pages.push_back(text);
  }
  qint64 bytes = 0;
  for (auto _ : state) {
    MemoryPdf pdf;
    QPainter painter(&pdf.writer);
    painter.setFont(QtPrintCanvas::ResolveFont(printlayout::RecordFont()));
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (p > 0) pdf.writer.newPage();
      painter.drawText(QRect(115, 115, pdf.writer.width() - 230, pdf.writer.height() - 230),
                       Qt::AlignLeft | Qt::AlignTop, pages[p]);
    }
    painter.end();
    bytes = pdf.out.size();
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PlainTextPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts and PDF output need the toolkit's application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  cimtekercs::bench::RunAndPrintRatios({
      {"BM_PrintToPdf", "BM_PlainTextPdf", "the layout's job against one text a page"},
      {"BM_PdfCanvasToPdf", "BM_PrintToPdf", "the PDF canvas against the toolkit's PDF writer"},
      {"BM_PdfCanvasToPdf", "BM_LayoutOnly", "the PDF canvas against the layout alone"},
  });
  return 0;
}
