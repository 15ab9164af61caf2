// Importing 100,000 contacts and exporting 100,000 records as vCard and CSV, each beside reading or
// writing the same bytes raw in the same run (goal: at most 3 times as long); opening and saving
// the same file as a vCard book beside its import and export (goal: at most 1.5 times), and a
// commit into a 100,000-card vCard book beside one into a 100,000-record .cir book (goal: at most
// 2); the memory an open vCard book holds beside its records' images and the text of their extras
// (goal: at most 1.5 times).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/ratio_reporter.h"
#include "interchange/contactio.h"
#include "interchange/csvreader.h"
#include "interchange/csvwriter.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardwriter.h"
#include "phonebook/adatlaplista.h"
#include "versions/keepversion.h"

namespace {

using namespace cimtekercs;
using bench::BenchFolder;

constexpr int kRecords = 100000;

// A full record: accented names, an address with a house number, lists in several slots.
TAdatlap Contact(int i) {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(
      "Kov\xE1"
      "cs-" +
      std::to_string(i));
  r.knev.Store(
      "\xC1rp\xE1"
      "d");
  r.enev.Store("dr.");
  r.orszag.Store("Magyar");
  r.varos.Store("Gy\xF5r");
  r.irsz.Store("9021");
  r.utca.Store("Kossuth Lajos utca");
  r.hazsz.Store(std::to_string(i % 200 + 1));
  StoreSlotList(r.tel, {"+36 1 234 " + std::to_string(i), "+36 30 555 0000", "96/123-456"});
  StoreSlotList(r.email, {"arpad" + std::to_string(i) + "@pelda.hu", "a.kovacs@munka.hu"});
  StoreSlotList(r.web, {"https://pelda.hu/~arpad"});
  return r;
}

const RecordStore& Records() {
  static const RecordStore records = [] {
    RecordStore store;
    for (int i = 0; i < kRecords; ++i) {
      const TAdatlap contact = Contact(i);
      std::memcpy(&store.AppendZeroed(), &contact, offsetof(TAdatlap, prev));
    }
    return store;
  }();
  return records;
}

enum Format : int { kVCard, kCsv };

std::string Written(int format) {
  return format == kVCard ? interchange::WriteVCards(Records(), interchange::VCardVersion::V3)
                          : interchange::WriteCsv(Records());
}

// The file of the format, written once.
const std::string& FileOf(int format) {
  static const std::string files[2] = {
      [] {
        const std::string path = BenchFolder() + "/contacts.vcf";
        interchange::WriteWholeFile(path, Written(kVCard));
        return path;
      }(),
      [] {
        const std::string path = BenchFolder() + "/contacts.csv";
        interchange::WriteWholeFile(path, Written(kCsv));
        return path;
      }(),
  };
  return files[format];
}

// The file read and its records added to a book, as an import does before it saves.
void Import(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::string& path = FileOf(format);
  for (auto _ : state) {
    const std::string bytes = interchange::ReadWholeFile(path);
    const auto result =
        format == kVCard ? interchange::ReadVCards(bytes) : interchange::ReadCsv(bytes);
    TAdatlapLista book;
    book.AppendCommittedRecords(result.records);
    if (book.ListSize() != kRecords) state.SkipWithError("records lost");
    benchmark::DoNotOptimize(book);
  }
}

void ReadRaw(benchmark::State& state) {
  const std::string& path = FileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string bytes = interchange::ReadWholeFile(path);
    benchmark::DoNotOptimize(bytes);
  }
}

void Export(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::string path = BenchFolder() + "/export";
  for (auto _ : state) interchange::WriteWholeFile(path, Written(format));
}

void WriteRaw(benchmark::State& state) {
  const std::string bytes = Written(static_cast<int>(state.range(0)));
  const std::string path = BenchFolder() + "/raw";
  for (auto _ : state) interchange::WriteWholeFile(path, bytes);
}

// With autosave on and the book bound, a commit asks nothing.
class NoPrompts : public TBookPrompts {
 public:
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override { return TAnswer::No; }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::No; }
  void ShowError(const std::string&, const std::string&) override {}
};

// The process's resident memory, with the heap's free pages given back first.
std::size_t ResidentBytes() {
  ::malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// What an open book must hold at the least: its records' images and the text of their extras.
std::size_t ContentBytes(const TAdatlapLista& book) {
  std::size_t bytes = book.ListSize() * sizeof(TAdatlap);
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    const TExtras* extras = book.Extras(i);
    if (extras == nullptr) continue;
    for (const auto& p : extras->properties)
      bytes += p.name.size() + p.params.size() + p.value.size();
    for (const auto& w : extras->whole) bytes += w.utf8.size();
  }
  return bytes;
}

// Also what the open book occupies in memory beside that least (goal: at most 1.5 times).
void OpenVCardBook(benchmark::State& state) {
  const std::string& path = FileOf(kVCard);
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = ResidentBytes();
    state.ResumeTiming();
    TAdatlapLista book;
    book.OpenBook(path);
    if (book.ListSize() != kRecords) state.SkipWithError("records lost");
    benchmark::DoNotOptimize(book);
    state.PauseTiming();
    const double held = static_cast<double>(ResidentBytes() - before);
    const double least = static_cast<double>(ContentBytes(book));
    state.counters["held_MiB"] = held / (1 << 20);
    state.counters["least_MiB"] = least / (1 << 20);
    state.counters["memory_ratio"] = held / least;
    state.ResumeTiming();
  }
}

void SaveVCardBook(benchmark::State& state) {
  const std::string path = BenchFolder() + "/book.vcf";
  std::filesystem::copy_file(FileOf(kVCard), path,
                             std::filesystem::copy_options::overwrite_existing);
  TAdatlapLista book;
  book.OpenBookToWrite(path, std::chrono::milliseconds(0));
  NoPrompts prompts;
  for (auto _ : state) book.SaveBook(prompts);
}

enum BookKind : int { kVCardBook, kCirBook };

// One commit, appended to a book of 100,000 records of the kind the file's name gives.
void Commit(benchmark::State& state) {
  const bool vcard = state.range(0) == kVCardBook;
  const std::string path = BenchFolder() + (vcard ? "/commit.vcf" : "/commit.cir");
  std::filesystem::remove(path);
  TAdatlapLista book;
  NoPrompts prompts;
  {
    TAdatlapLista maker;
    std::vector<TAdatlap> records;
    Records().ForEachRun([&](const TAdatlap* first, std::size_t count) {
      records.insert(records.end(), first, first + count);
    });
    maker.AppendCommittedRecords(records);
    maker.CreateBook(path);
  }
  book.OpenBookToWrite(path, std::chrono::milliseconds(0));
  book.SetAutoSave(true);
  int i = 0;
  for (auto _ : state) {
    book.BeginRecord();
    book.CommitRecord(Contact(++i), prompts);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Saves keep a previous version, as the program\'s do.
  cimtekercs::versions::InstallVersionKeeping();
  cimtekercs::interchange::InstallBookKinds();
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
    int format;
  } benchmarks[] = {
      {"ImportVCard", Import, kVCard},
      {"ReadRawVCard", ReadRaw, kVCard},
      {"ImportCsv", Import, kCsv},
      {"ReadRawCsv", ReadRaw, kCsv},
      {"ExportVCard", Export, kVCard},
      {"WriteRawVCard", WriteRaw, kVCard},
      {"ExportCsv", Export, kCsv},
      {"WriteRawCsv", WriteRaw, kCsv},
      {"OpenVCardBook", OpenVCardBook, kVCard},
      {"SaveVCardBook", SaveVCardBook, kVCard},
      {"CommitVCardBook", Commit, kVCardBook},
      {"CommitCirBook", Commit, kCirBook},
  };
  for (const auto& b : benchmarks) {
    benchmark::RegisterBenchmark(b.name, b.run)
        ->Arg(b.format)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  cimtekercs::bench::RunAndPrintRatios({
      {"ImportVCard", "ReadRawVCard", "goal: at most 3"},
      {"ExportVCard", "WriteRawVCard", "goal: at most 3"},
      {"ImportCsv", "ReadRawCsv", "goal: at most 3"},
      {"ExportCsv", "WriteRawCsv", "goal: at most 3"},
      {"OpenVCardBook", "ImportVCard", "goal: at most 1.5"},
      {"SaveVCardBook", "ExportVCard", "goal: at most 1.5"},
      {"CommitVCardBook", "CommitCirBook", "goal: at most 2"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
