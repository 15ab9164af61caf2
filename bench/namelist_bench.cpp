// The name list of a book of 1,000,000 people: opening it, and a keystroke in its filter box to the
// table repainted, as the user types (goal: at most 100 ms a keystroke), beside the least memory
// traffic a look at every name causes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <memory>

#include "bench/people.h"
#include "bench/ratio_reporter.h"
#include "bookwindow/cimtekercs_form.h"
#include "namelist/namelistmodel.h"
#include "namelist/namelistwindow.h"
#include "shell/mainform.h"

namespace {

using namespace cimtekercs;

constexpr int kRecords = 1000000;

// The main window with one phone book window of a million people and its name list shown.
struct Windows {
  Tmainform main;
  TCimtekercs_form* book = nullptr;
  namelist::TNevsor* list = nullptr;
  QLineEdit* filter = nullptr;

  Windows() {
    main.show();
    main.New1Click();
    book = main.ActivePhoneBook();
    std::mt19937 random(20261217);
    for (int i = 0; i < kRecords; ++i) {
      book->Book().BeginRecord();
      book->Book().CommitRecord(bench::GeneratePerson(random), book->Prompts());
    }
    book->Book().SetModified(false);
    main.BookActivated(book);
    list = namelist::TNevsor::Of(&main);
    list->ShowFor(book);
    filter = list->findChild<QLineEdit*>(QStringLiteral("szuro"));
    QApplication::processEvents();
  }
  std::size_t Rows() const { return list->Model()->View().Rows().size(); }
};

Windows* windows = nullptr;

void FloorNameLengths(benchmark::State& state) {
  const TAdatlapLista& book = windows->book->Book();
  for (auto _ : state) {
    std::size_t sum = 0;
    book.Records().ForEachRun([&](const TAdatlap* first, std::size_t count) {
      for (std::size_t i = 0; i < count; ++i) sum += first[i].vnev.length + first[i].knev.length;
    });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(FloorNameLengths)->Unit(benchmark::kMillisecond);

// The least a look at each person's filtered texts costs: a byte of each of the fields it reads.
void FloorFilteredFields(benchmark::State& state) {
  const TAdatlapLista& book = windows->book->Book();
  for (auto _ : state) {
    std::size_t sum = 0;
    book.Records().ForEachRun([&](const TAdatlap* first, std::size_t count) {
      for (std::size_t i = 0; i < count; ++i) {
        const TAdatlap& r = first[i];
        sum += r.vnev.length + r.knev.length + r.enev.length + r.varos.length + r.tel[0].length +
               r.email[0].length;
      }
    });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(FloorFilteredFields)->Unit(benchmark::kMillisecond);

// The rule alone: the first letter over the whole book, no window.
void FilterWholeBookCore(benchmark::State& state) {
  namelist::TNameListView view;
  for (auto _ : state) {
    state.PauseTiming();
    view.List(&windows->book->Book(), namelist::TNameFilter());
    state.ResumeTiming();
    view.SetFilter(namelist::TNameFilter("k"));
  }
  state.counters["rows"] = static_cast<double>(view.Rows().size());
}
BENCHMARK(FilterWholeBookCore)->Unit(benchmark::kMillisecond);

// View ▸ Névsor on the book: every person listed, the window shown and painted.
void NameListOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    windows->list->hide();
    windows->filter->clear();
    QApplication::processEvents();
    state.ResumeTiming();
    windows->list->ShowFor(windows->book);
    QApplication::processEvents();
  }
  if (windows->Rows() != kRecords) state.SkipWithError("not every person is listed");
}
BENCHMARK(NameListOpen)->Unit(benchmark::kMillisecond);

// One keystroke, from the text `before` to `after`, through the table's repaint.
void Keystroke(benchmark::State& state, const QString& before, const QString& after) {
  for (auto _ : state) {
    state.PauseTiming();
    windows->filter->setText(before);
    QApplication::processEvents();
    state.ResumeTiming();
    windows->filter->setText(after);
    QApplication::processEvents();
  }
  state.counters["rows"] = static_cast<double>(windows->Rows());
  if (windows->Rows() == 0 || windows->Rows() == kRecords) state.SkipWithError("nothing filtered");
}

// The first letter: every person of the book is looked at.
void KeystrokeWholeBook(benchmark::State& state) {
  Keystroke(state, {}, QStringLiteral("k"));
}
BENCHMARK(KeystrokeWholeBook)->Unit(benchmark::kMillisecond);

// The next letter: only the people listed are looked at again.
void KeystrokeNarrowing(benchmark::State& state) {
  Keystroke(state, QStringLiteral("k"), QStringLiteral("ko"));
}
BENCHMARK(KeystrokeNarrowing)->Unit(benchmark::kMillisecond);

// A second word typed after a first that narrowed the list.
void KeystrokeSecondWord(benchmark::State& state) {
  Keystroke(state, QStringLiteral("nagy "), QStringLiteral("nagy é"));
}
BENCHMARK(KeystrokeSecondWord)->Unit(benchmark::kMillisecond);

// Digits: the telephone rule looks at every person again each time.
void KeystrokePhoneDigits(benchmark::State& state) {
  Keystroke(state, QStringLiteral("30 12"), QStringLiteral("30 123"));
}
BENCHMARK(KeystrokePhoneDigits)->Unit(benchmark::kMillisecond);

// Sorted by name: the people who pass are picked in the sorted order.
void KeystrokeWholeBookSortedByName(benchmark::State& state) {
  windows->filter->clear();
  auto* table = windows->list->findChild<QTableView*>(QStringLiteral("lista"));
  table->sortByColumn(1, Qt::AscendingOrder);
  QApplication::processEvents();
  Keystroke(state, {}, QStringLiteral("k"));
  table->sortByColumn(0, Qt::AscendingOrder);
}
BENCHMARK(KeystrokeWholeBookSortedByName)->Unit(benchmark::kMillisecond);

// A click on the "Név" heading: a million names in the Hungarian order.
void SortByName(benchmark::State& state) {
  auto* table = windows->list->findChild<QTableView*>(QStringLiteral("lista"));
  windows->filter->clear();
  for (auto _ : state) {
    state.PauseTiming();
    table->sortByColumn(0, Qt::AscendingOrder);
    QApplication::processEvents();
    state.ResumeTiming();
    table->sortByColumn(1, Qt::AscendingOrder);
    QApplication::processEvents();
  }
  table->sortByColumn(0, Qt::AscendingOrder);
}
BENCHMARK(SortByName)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  auto owned = std::make_unique<Windows>();
  windows = owned.get();
  cimtekercs::bench::RunAndPrintRatios({
      {"KeystrokeWholeBook", "FloorNameLengths", "goal: the keystroke itself at most 100 ms"},
      {"KeystrokePhoneDigits", "FloorNameLengths", "goal: the keystroke itself at most 100 ms"},
  });
  return 0;
}
