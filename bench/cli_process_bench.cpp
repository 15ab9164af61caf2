// Whole cimtekercs-cli processes beside the plainest programs doing the same kind of work: a search
// over a big book against `cat BOOK > /dev/null` and against the plainest reader of the file with
// its buffer on a page boundary and 16 bytes past one (read_probe), and the start-up of a search of a one-record book
// against /bin/true. Run by hand; the book goes to $CIMTEKERCS_BENCH_DIR (default: beside the build) and is
// removed at the end. CIMTEKERCS_BENCH_RECORDS sets its size (default 1,000,000).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"

extern char** environ;

namespace {

using namespace cimtekercs;
using bench::BenchFolder;

std::size_t Records() {
  const char* wanted = std::getenv("CIMTEKERCS_BENCH_RECORDS");
  return wanted ? std::strtoul(wanted, nullptr, 10) : 1000000;
}

// A book of `count` people with names, a town and telephones, written in large blocks.
std::string MakeBook(const std::string& name, std::size_t count) {
  const std::string path = BenchFolder() + "/" + name;
  RecordFile file = RecordFile::OpenOrCreate(path);
  std::vector<TAdatlap> block;
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    TAdatlap r = TAdatlap::Zeroed();
    // The first person is a Nagy: the one-record book's search finds its one record.
    r.vnev.Store((i % 3 != 2 ? "Nagy" : "Kov\xE1" "cs") + std::to_string(i));
    r.knev.Store("\xC9va");
    r.varos.Store("Budapest");
    StoreSlotList(r.tel, {"06 1 234 " + std::to_string(i), "06 30 555 0000"});
    block.push_back(r);
    if (block.size() == 4096 || i + 1 == count) {
      file.WriteAt(offset, block.data(), block.size() * sizeof(TAdatlap));
      offset += block.size() * sizeof(TAdatlap);
      block.clear();
    }
  }
  return path;
}

const std::string& BigBook() {
  static const std::string path = MakeBook("big.cir", Records());
  return path;
}

const std::string& OneRecordBook() {
  static const std::string path = MakeBook("one.cir", 1);
  return path;
}

// Runs a program with its standard output going to /dev/null and waits for it.
void Run(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Every command measured here succeeds; a search that finds nothing (exit 1) would time a miss.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not succeed\n", args[0].c_str());
    std::abort();
  }
}

void CatBook(benchmark::State& state) {
  const std::string& book = BigBook();
  for (auto _ : state) Run({"/bin/cat", book});
}
BENCHMARK(CatBook)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plainest reader, its buffer aligned as the book's readers align theirs.
void ProbeReadAligned(benchmark::State& state) {
  const std::string& book = BigBook();
  for (auto _ : state) Run({READ_PROBE, book, "0"});
}
BENCHMARK(ProbeReadAligned)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 16 bytes past a page boundary, where the heap puts a big block.
void ProbeReadOffset16(benchmark::State& state) {
  const std::string& book = BigBook();
  for (auto _ : state) Run({READ_PROBE, book, "16"});
}
BENCHMARK(ProbeReadOffset16)->Unit(benchmark::kMillisecond)->UseRealTime();

void CliSearch(benchmark::State& state) {
  const std::string& book = BigBook();
  for (auto _ : state) Run({CIMTEKERCS_CLI, "search", book, "kov\xC3\xA1" "cs12347"});
}
BENCHMARK(CliSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void CliDetailed(benchmark::State& state) {
  const std::string& book = BigBook();
  for (auto _ : state) Run({CIMTEKERCS_CLI, "detailed", book, "--vnev", "nagy", "--tel", "06 1 234 99"});
}
BENCHMARK(CliDetailed)->Unit(benchmark::kMillisecond)->UseRealTime();

void TrueStartup(benchmark::State& state) {
  for (auto _ : state) Run({"/bin/true"});
}
BENCHMARK(TrueStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

void CliStartup(benchmark::State& state) {
  const std::string& book = OneRecordBook();
  for (auto _ : state) Run({CIMTEKERCS_CLI, "search", book, "nagy"});
}
BENCHMARK(CliStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"CliSearch", "CatBook", "goal: at most 3"},
      {"CliSearch", "ProbeReadAligned", "the read's own floor"},
      {"ProbeReadOffset16", "ProbeReadAligned", "a misaligned buffer"},
      {"CatBook", "ProbeReadAligned", ""},
      {"CliDetailed", "CatBook", ""},
      {"CliStartup", "TrueStartup", "goal: at most 2"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
