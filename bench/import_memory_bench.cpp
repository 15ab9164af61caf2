// The peak memory of `cimtekercs-cli import` of a CSV file of 1,000,000 rows into a new book,
// beside the memory its records take (goal: at most 1.3 times), and its time beside copying the
// file. Run by hand; the files go to $CIMTEKERCS_BENCH_DIR (default: beside the build) and are
// removed at the end. CIMTEKERCS_BENCH_RECORDS sets the rows (default 1,000,000).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/child_process.h"
#include "bench/ratio_reporter.h"
#include "interchange/contactio.h"
#include "phonebook/adatlap.h"

namespace {

using namespace cimtekercs;
using bench::BenchFolder;
using bench::RunForPeak;

std::size_t Rows() {
  const char* wanted = std::getenv("CIMTEKERCS_BENCH_RECORDS");
  return wanted ? std::strtoul(wanted, nullptr, 10) : 1000000;
}

// The program's own columns, a name, a town and two telephones a row.
const std::string& CsvFile() {
  static const std::string path = [] {
    const std::string file = BenchFolder() + "/rows.csv";
    interchange::WriteExportFile(file, [](const interchange::TextSink& sink) {
      std::string text = "\xEF\xBB\xBFVezetéknév;Keresztnév;Város;Telefon 1;Telefon 2\r\n";
      for (std::size_t i = 0; i < Rows(); ++i) {
        text += "Kovács-" + std::to_string(i) + ";Éva;Budapest;06 1 234 " + std::to_string(i) +
                ";+36 30 555 0000\r\n";
        interchange::PassOn(text, sink);
      }
      interchange::PassOn(text, sink, /*last=*/true);
    });
    return file;
  }();
  return path;
}

double peak_per_records = 0;

void ImportCsv(benchmark::State& state) {
  const std::string& csv = CsvFile();
  const std::string book = BenchFolder() + "/book.cir";
  const double records_bytes = static_cast<double>(Rows()) * kRecordSize;
  std::uint64_t peak = 0;
  for (auto _ : state) {
    std::filesystem::remove(book);
    peak = RunForPeak({CIMTEKERCS_CLI, "import", book, csv});
    if (peak == 0) state.SkipWithError("import failed");
  }
  peak_per_records = static_cast<double>(peak) / records_bytes;
  state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["records_MiB"] = records_bytes / (1 << 20);
  state.counters["peak_per_records"] = peak_per_records;
}

// The same bytes copied raw, as the plainest program moving them would.
void CopyRaw(benchmark::State& state) {
  const std::string& csv = CsvFile();
  const std::string copy = BenchFolder() + "/copy.csv";
  for (auto _ : state) {
    std::filesystem::remove(copy);
    if (RunForPeak({"/bin/cp", csv, copy}) == 0) state.SkipWithError("cp failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
  } benchmarks[] = {{"ImportCsvRows", ImportCsv}, {"CopyCsvRaw", CopyRaw}};
  for (const auto& b : benchmarks) {
    benchmark::RegisterBenchmark(b.name, b.run)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  cimtekercs::bench::RunAndPrintRatios({{"ImportCsvRows", "CopyCsvRaw", "time; no goal"}});
  if (peak_per_records > 0) {
    std::printf("%-28s / %-28s = %6.2f  (goal: at most 1.3)\n", "import peak memory",
                "memory of its records", peak_per_records);
  }
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
