// Printing a book of 10,000 people to PDF at 600 dpi, beside the page layout alone.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <string>

#include "phonebook/ansitext.h"
#include "phonebook/recordstore.h"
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

void BM_PrintToPdf(benchmark::State& state) {
  const RecordStore& book = Book(static_cast<std::size_t>(state.range(0)));
  printlayout::PrintSummary summary;
  qint64 bytes = 0;
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QtPrintCanvas canvas(writer);
    summary = printlayout::PrintBook(canvas, &book, "/home/anna/ismerosok.cir");
    bytes = out.size();
  }
  state.counters["pages"] = summary.pages;
  state.counters["records"] = static_cast<double>(summary.records);
  state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PrintToPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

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

}  // namespace

int main(int argc, char** argv) {
  // Fonts and PDF output need the toolkit's application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
