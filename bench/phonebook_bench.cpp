// Opening, saving and autosaving a book of 100,000 records (CIMTEKERCS_BENCH_RECORDS sets another
// size), each beside the raw file I/O it rests on, done as well as plain code can do it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/alignedbuffer.h"
#include "versions/keepversion.h"

namespace {

using namespace cimtekercs;

const int kRecords = [] {
  const char* wanted = std::getenv("CIMTEKERCS_BENCH_RECORDS");
  return wanted ? std::atoi(wanted) : 100000;
}();

using bench::BenchFolder;

struct NoPrompts : TBookPrompts {
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override {
    return TAnswer::Cancel;
  }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::No; }
  void ShowError(const std::string&, const std::string&) override {}
};

// A file of kRecords records with names, an address and a few contacts each.
const std::string& BookPath() {
  static const std::string path = [] {
    const std::string p = BenchFolder() + "/book.cir";
    struct Prompts : NoPrompts {
      std::string path;
      std::optional<std::string> AskSaveFileName() override { return path; }
    } prompts;
    prompts.path = p;
    TAdatlapLista book;
    for (int i = 0; i < kRecords; ++i) {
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
      book.BeginRecord();
      book.CommitRecord(r, prompts);
    }
    SaveCommand(book, prompts);
    return p;
  }();
  return path;
}

std::size_t ReadInto(int fd, char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

long MinorFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Page faults an iteration took: about one a huge page when the kernel granted them, 512 times as
// many when it fell back to small pages.
class FaultCounter {
 public:
  explicit FaultCounter(benchmark::State& state) : state_(state), start_(MinorFaults()) {}
  ~FaultCounter() {
    state_.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - start_),
                                                   benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  long start_;
};

std::size_t FileSize(int fd) {
  return static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
}

// Page-aligned, as the book's own buffers are: the kernel copies into memory 16 bytes past a page
// (where the heap puts big blocks) several times slower, which would flatter the book's code.
TAlignedBuffer ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  TAlignedBuffer bytes(FileSize(fd));
  ReadInto(fd, bytes.Data(), bytes.Size());
  ::close(fd);
  return bytes;
}

// The file read into fresh page-aligned memory, as an open must: nothing filled before the read.
void RawRead(benchmark::State& state) {
  const std::string& path = BookPath();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const std::size_t size = FileSize(fd);
    TAlignedBuffer bytes(size);
    benchmark::DoNotOptimize(ReadInto(fd, bytes.Data(), size));
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * kRecords * 896);
}
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond);

// The same into fresh memory backed by huge pages: the best a read into new memory does here.
void HugePageRead(benchmark::State& state) {
  const std::string& path = BookPath();
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const FaultCounter faults(state);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const std::size_t size = FileSize(fd);
    const std::size_t mapped = (size + 2 * kHuge - 1) / kHuge * kHuge;
    void* area =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const auto aligned = (reinterpret_cast<std::uintptr_t>(area) + kHuge - 1) & ~(kHuge - 1);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    benchmark::DoNotOptimize(ReadInto(fd, reinterpret_cast<char*>(aligned), size));
    ::munmap(area, mapped);
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * kRecords * 896);
}
BENCHMARK(HugePageRead)->Unit(benchmark::kMillisecond);

void OpenBook(benchmark::State& state) {
  const std::string& path = BookPath();
  const FaultCounter faults(state);
  for (auto _ : state) {
    TAdatlapLista book;
    book.OpenBook(path);
    benchmark::DoNotOptimize(book.Count());
  }
  state.SetBytesProcessed(state.iterations() * kRecords * 896);
}
BENCHMARK(OpenBook)->Unit(benchmark::kMillisecond);

void RawWriteFsync(benchmark::State& state) {
  const TAlignedBuffer bytes = ReadWhole(BookPath());
  const std::string path = BenchFolder() + "/raw.cir";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t done = 0;
    while (done < bytes.Size()) {
      const ssize_t n = ::write(fd, bytes.Data() + done, bytes.Size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.Size()));
}
BENCHMARK(RawWriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void FullSave(benchmark::State& state) {
  const std::string path = BenchFolder() + "/saved.cir";
  std::filesystem::copy_file(BookPath(), path, std::filesystem::copy_options::overwrite_existing);
  TAdatlapLista book;
  book.OpenBook(path);
  NoPrompts prompts;
  for (auto _ : state) {
    book.SetModified(true);
    SaveCommand(book, prompts);
  }
  state.SetBytesProcessed(state.iterations() * kRecords * 896);
}
BENCHMARK(FullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void AutosaveAppend(benchmark::State& state) {
  const std::string path = BenchFolder() + "/appended.cir";
  std::filesystem::copy_file(BookPath(), path, std::filesystem::copy_options::overwrite_existing);
  TAdatlapLista book;
  book.OpenBook(path);
  book.SetAutoSave(true);
  NoPrompts prompts;
  const TAdatlap entered = book.Record(0);
  for (auto _ : state) {
    book.BeginRecord();
    book.CommitRecord(entered, prompts);
  }
}
BENCHMARK(AutosaveAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Saves keep a previous version, as the program\'s do.
  cimtekercs::versions::InstallVersionKeeping();
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"OpenBook", "HugePageRead", "goal: at most 1.2"},
      {"OpenBook", "RawRead", "plain fresh memory"},
      {"FullSave", "RawWriteFsync", "goal: at most 1.5"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
