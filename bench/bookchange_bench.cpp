// Correcting a big book: deleting or editing one record and saving it, beside a full save of the
// same book in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlaplista.h"
#include "versions/keepversion.h"

namespace {

using namespace cimtekercs;

constexpr int kRecords = 100000;
// Edits are measured in a book ten times as large (896 MB): only with CIMTEKERCS_BENCH_BIG set.
constexpr int kBigRecords = 1000000;

using bench::BenchFolder;

// Answers every prompt the book raises without a user: the save name is `path`, three-way
// questions get Cancel, yes/no questions get No, and errors are dropped.
struct SaveTo : TBookPrompts {
  std::string path;
  std::optional<std::string> AskSaveFileName() override { return path; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override {
    return TAnswer::Cancel;
  }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::No; }
  void ShowError(const std::string&, const std::string&) override {}
};

// The number `i` goes into the surname and the first telephone, so records differ: i = 7 gives the
// surname "Kov\xE1cs7" and the telephone "06 1 234 7".
TAdatlap SomePerson(int i) {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(
      "Kov\xE1"
      "cs" +
      std::to_string(i));
  r.knev.Store("\xC9va");
  r.varos.Store("Budapest");
  r.utca.Store("F\xF4 utca");
  StoreSlotList(r.tel, {"06 1 234 " + std::to_string(i), "06 30 555 0000"});
  StoreSlotList(r.email, {"eva@pelda.hu"});
  return r;
}

// A bound book of `records` records, saved once, autosave on.
void MakeBook(TAdatlapLista& book, int records, const std::string& name) {
  SaveTo prompts;
  prompts.path = BenchFolder() + "/" + name;
  for (int i = 0; i < records; ++i) {
    book.BeginRecord();
    book.CommitRecord(SomePerson(i), prompts);
  }
  book.SaveBook(prompts);
  // Clearing the modified flag after the first save leaves the book as saved on disk when the
  // benchmarks begin.
  book.SetModified(false);
  book.SetAutoSave(true);
}

TAdatlapLista& Book(int records) {
  static TAdatlapLista small;
  static TAdatlapLista big;
  // Only a count equal to kRecords selects the small book; any other count selects the big one.
  TAdatlapLista& book = records == kRecords ? small : big;
  // An empty list means the book is not built yet, so each book is made and saved on first use
  // only.
  if (book.ListSize() == 0) MakeBook(book, records, records == kRecords ? "small.cir" : "big.cir");
  return book;
}

void FullSave(benchmark::State& state) {
  TAdatlapLista& book = Book(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Marks the book changed, so each iteration's SaveAfterChange has a change to save, as after a
    // real edit.
    book.SetModified(true);
    book.SaveAfterChange();
  }
  // 896 bytes a record: 100,000 records give 89.6 MB an iteration, and 1,000,000 give the 896 MB
  // named above.
  state.SetBytesProcessed(state.iterations() * state.range(0) * 896);
}

void DeleteFirstAndSave(benchmark::State& state) {
  TAdatlapLista& book = Book(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto removed = book.DeleteRecord(0);
    book.SaveAfterChange();
    // Putting the record back untimed keeps the book the same size for every iteration's timed
    // delete and save.
    state.PauseTiming();
    book.InsertRecord(removed);
    state.ResumeTiming();
  }
}

void EditAndSave(benchmark::State& state) {
  TAdatlapLista& book = Book(static_cast<int>(state.range(0)));
  const std::size_t middle = book.ListSize() / 2;
  TAdatlap texts = SomePerson(-1);
  for (auto _ : state) {
    // The record ReplaceTexts returns becomes the texts for the next iteration's call.
    texts = book.ReplaceTexts(middle, texts);
    book.SaveAfterChange();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Saves keep a previous version, as the program\'s do.
  cimtekercs::versions::InstallVersionKeeping();
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("FullSave", FullSave)
      ->Arg(kRecords)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("DeleteFirstAndSave", DeleteFirstAndSave)
      ->Arg(kRecords)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const bool big = std::getenv("CIMTEKERCS_BENCH_BIG") != nullptr;
  if (big) {
    benchmark::RegisterBenchmark("FullSaveBig", FullSave)
        ->Arg(kBigRecords)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("EditAndSaveBig", EditAndSave)
        ->Arg(kBigRecords)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  }
  cimtekercs::bench::RunAndPrintRatios({
      {"DeleteFirstAndSave", "FullSave", "goal: at most 1.2"},
      {"EditAndSaveBig", "FullSaveBig", "goal: at most 1.0"},
  });
  // Also removes the data-home folder where the kept versions went.
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
