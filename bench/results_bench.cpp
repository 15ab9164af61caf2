// A quick search with 100,000 hits: the run alone, and the run as the find dialog starts it, with
// the results window's table refilled and the window shown and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "phonebook/ansitext.h"
#include "bookwindow/cimtekercs_form.h"
#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/finddialog.h"
#include "search/searchrun.h"
#include "shell/mainform.h"

namespace {

using namespace cimtekercs;

constexpr int kHits = 100000;

// The windows as start-up wires them, with one phone book window whose every person is a hit.
struct Windows {
  Tmainform main;
  Tfinddialog find{main, &main};
  Tcimtekercs_kereses_eredmeny results{main, find};
  TCimtekercs_form* book = nullptr;

  Windows() {
    find.SetResultsWindow(&results);
    main.SetFindDialog(&find);
    main.SetResultsWindow(&results);
    main.show();
    main.New1Click();
    book = main.ActivePhoneBook();
    const char* given[] = {"Anna", "Béla", "Csaba", "Dóra", "Éva", "Ferenc", "Gábor", "Ildikó"};
    for (int i = 0; i < kHits; ++i) {
      TAdatlap record = TAdatlap::Zeroed();
      record.vnev.Store(ansitext::FromUtf8(i % 3 == 0 ? "Nagy" : "Nagyné"));
      record.knev.Store(ansitext::FromUtf8(given[i % std::size(given)]));
      record.varos.Store("Budapest");
      book->Book().BeginRecord();
      book->Book().CommitRecord(record, book->Prompts());
    }
    book->Book().SetModified(false);
    main.BookActivated(book);
    find.findChild<QLineEdit*>(QStringLiteral("szoveg"))->setText(QStringLiteral("nagy"));
    QApplication::processEvents();
  }
};

Windows* windows = nullptr;

// The run alone, into a table kept from run to run.
void QuickSearchRun(benchmark::State& state) {
  std::vector<TTalalat> rows;
  for (auto _ : state) {
    QuickSearch(windows->book->Book(), "nagy", {}, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  if (rows.size() != kHits) state.SkipWithError("not every person was a hit");
}
BENCHMARK(QuickSearchRun)->Unit(benchmark::kMillisecond);

// K&igyűjtés: the run, the table refilled, the window shown (its headline built) and painted.
void FindDialogRunAndShow(benchmark::State& state) {
  Tcimtekercs_kereses_eredmeny& results = windows->results;
  for (auto _ : state) {
    state.PauseTiming();
    results.hide();
    QApplication::processEvents();
    state.ResumeTiming();
    windows->find.kigyujt1btnClick();
    QApplication::processEvents();
  }
  if (results.RowCount() != kHits + 1 || !results.isVisible()) {
    state.SkipWithError("the window does not show every hit");
  }
}
BENCHMARK(FindDialogRunAndShow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  auto owned = std::make_unique<Windows>();
  windows = owned.get();
  cimtekercs::bench::RunAndPrintRatios({
      {"FindDialogRunAndShow", "QuickSearchRun", "goal: below 2, filling and showing add less than the run"},
  });
  return 0;
}
