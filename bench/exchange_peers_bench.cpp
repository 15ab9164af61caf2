// Importing and exporting 100,000 contacts with whole cimtekercs-cli processes, beside the tools a
// user might pick instead, in the same run: `sqlite3 .import` of the same CSV, and abook's
// --convert from and to vCard and CSV. A peer that is not installed is left out (sqlite3 and abook
// are Debian packages). Goal: at least as fast as the fastest peer. Each run reports its peak
// memory too. The files go to $CIMTEKERCS_BENCH_DIR (default: beside the build) and are removed at
// the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

constexpr int kContacts = 100000;
const char* const kSqlite = "/usr/bin/sqlite3";
const char* const kAbook = "/usr/bin/abook";

std::string InFolder(const char* name) {
  return BenchFolder() + "/" + name;
}

// The program's own columns with a full contact a row: accented names, an address, three
// telephones, two e-mail addresses and a web address.
const std::string& CsvFile() {
  static const std::string path = [] {
    const std::string file = InFolder("contacts.csv");
    interchange::WriteExportFile(file, [](const interchange::TextSink& sink) {
      std::string text =
          "\xEF\xBB\xBFVezetéknév;Keresztnév;Egyéb előtétek;Ország;Város;Irányítószám;Utca / tér;"
          "Házszám;Telefon 1;Telefon 2;Telefon 3;eMail 1;eMail 2;WEB 1\r\n";
      for (int i = 0; i < kContacts; ++i) {
        const std::string n = std::to_string(i);
        text += "Kovács-" + n + ";Árpád;dr.;Magyar;Győr;9021;Kossuth Lajos utca;" +
                std::to_string(i % 200 + 1) + ";+36 1 234 " + n +
                ";+36 30 555 0000;96/123-456;arpad" + n +
                "@pelda.hu;a.kovacs@munka.hu;https://pelda.hu/~arpad\r\n";
        interchange::PassOn(text, sink);
      }
      interchange::PassOn(text, sink, /*last=*/true);
    });
    return file;
  }();
  return path;
}

// The same contacts as a book, and as the vCard file the program writes of it.
const std::string& Book() {
  static const std::string path = [] {
    const std::string book = InFolder("contacts.cir");
    if (RunForPeak({CIMTEKERCS_CLI, "import", book, CsvFile()}) == 0) std::abort();
    return book;
  }();
  return path;
}

const std::string& VCardFile() {
  static const std::string path = [] {
    const std::string file = InFolder("contacts.vcf");
    if (RunForPeak({CIMTEKERCS_CLI, "export", Book(), "--vcard", file}) == 0) std::abort();
    return file;
  }();
  return path;
}

// abook's own file of the same contacts, made from the vCard file.
const std::string& AbookFile() {
  static const std::string path = [] {
    const std::string file = InFolder("contacts.abook");
    if (RunForPeak({kAbook, "--convert", "--informat", "vcard", "--infile", VCardFile(),
                    "--outformat", "abook", "--outfile", file}) == 0) {
      std::abort();
    }
    return file;
  }();
  return path;
}

// Runs the command built by `args` each iteration, after `before`; its peak memory as a counter.
template <class Args, class Before>
void Measure(benchmark::State& state, Args args, Before before) {
  std::uint64_t peak = 0;
  const std::vector<std::string> command = args();
  for (auto _ : state) {
    state.PauseTiming();
    before();
    state.ResumeTiming();
    peak = RunForPeak(command);
    if (peak == 0) state.SkipWithError(("failed: " + command[0]).c_str());
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
}

// Every run writes a new file: abook refuses to write over one.
void NoBook() {
  std::filesystem::remove(InFolder("new.cir"));
}
void NoDatabase() {
  std::filesystem::remove(InFolder("new.db"));
}
void NoAbook() {
  std::filesystem::remove(InFolder("new.abook"));
}
void NoVCard() {
  std::filesystem::remove(InFolder("out.vcf"));
}
void NoCsv() {
  std::filesystem::remove(InFolder("out.csv"));
}

void ImportCsv(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{CIMTEKERCS_CLI, "import", InFolder("new.cir"), CsvFile()};
      },
      NoBook);
}
void SqliteImportCsv(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{kSqlite, InFolder("new.db"), "-cmd", ".separator ;",
                                        ".import " + CsvFile() + " people"};
      },
      NoDatabase);
}
void ImportVCard(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{CIMTEKERCS_CLI, "import", InFolder("new.cir"), VCardFile()};
      },
      NoBook);
}
void AbookImportVCard(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{kAbook,      "--convert",          "--informat",  "vcard",
                                        "--infile",  VCardFile(),          "--outformat", "abook",
                                        "--outfile", InFolder("new.abook")};
      },
      NoAbook);
}
void ExportVCard(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{CIMTEKERCS_CLI, "export", Book(), "--vcard",
                                        InFolder("out.vcf")};
      },
      NoVCard);
}
void AbookExportVCard(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{kAbook,      "--convert",        "--informat",  "abook",
                                        "--infile",  AbookFile(),        "--outformat", "vcard",
                                        "--outfile", InFolder("out.vcf")};
      },
      NoVCard);
}
void ExportCsv(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{CIMTEKERCS_CLI, "export", Book(), "--csv",
                                        InFolder("out.csv")};
      },
      NoCsv);
}
void AbookExportCsv(benchmark::State& state) {
  Measure(
      state,
      [] {
        return std::vector<std::string>{kAbook,      "--convert",        "--informat",  "abook",
                                        "--infile",  AbookFile(),        "--outformat", "csv",
                                        "--outfile", InFolder("out.csv")};
      },
      NoCsv);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // abook reads its settings from the home folder: an empty one of its own.
  ::setenv("HOME", BenchFolder().c_str(), 1);
  const bool sqlite = ::access(kSqlite, X_OK) == 0;
  const bool abook = ::access(kAbook, X_OK) == 0;
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
    bool present;
  } benchmarks[] = {
      {"ImportCsv", ImportCsv, true},     {"SqliteImportCsv", SqliteImportCsv, sqlite},
      {"ImportVCard", ImportVCard, true}, {"AbookImportVCard", AbookImportVCard, abook},
      {"ExportVCard", ExportVCard, true}, {"AbookExportVCard", AbookExportVCard, abook},
      {"ExportCsv", ExportCsv, true},     {"AbookExportCsv", AbookExportCsv, abook},
  };
  for (const auto& b : benchmarks) {
    if (!b.present) {
      std::printf("%s left out: its tool is not installed\n", b.name);
      continue;
    }
    benchmark::RegisterBenchmark(b.name, b.run)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  cimtekercs::bench::RunAndPrintRatios({
      {"ImportCsv", "SqliteImportCsv", "goal: at most 1"},
      {"ImportVCard", "AbookImportVCard", "goal: at most 1"},
      {"ExportVCard", "AbookExportVCard", "goal: at most 1"},
      {"ExportCsv", "AbookExportCsv", "goal: at most 1"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
