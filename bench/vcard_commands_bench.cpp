// cimtekercs-cli's commands on a big vCard book, as whole processes, beside the same work on a
// .cir book of the same people or the plainest floor: add beside the .cir add, search and detailed
// beside cat of the .vcf, dump and export beside the import of the same file into a .cir book.
// Each process's peak memory is its maxrss_MB. Run by hand; the books go to $CIMTEKERCS_BENCH_DIR
// (default: beside the build) and are removed at the end. CIMTEKERCS_BENCH_RECORDS sets the
// books' size (default 1,000,000).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/people.h"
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

// The processor seconds of the last program Run waited for (user and system): on a loaded machine
// they mean more than the wall time.
double last_cpu_seconds = 0;

// Runs a program, its standard output to `out`, waits for it and returns its peak memory in MB.
double Run(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s did not succeed\n", args[0].c_str(),
                 args.size() > 1 ? args[1].c_str() : "");
    std::abort();
  }
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  last_cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The .cir book of the made-up people, written in large blocks.
const std::string& CirBook() {
  static const std::string path = [] {
    const std::string made = BenchFolder() + "/big.cir";
    RecordFile file = RecordFile::OpenOrCreate(made);
    std::mt19937 random(20261217);
    std::vector<TAdatlap> block;
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < Records(); ++i) {
      block.push_back(bench::GeneratePerson(random));
      if (block.size() == 4096 || i + 1 == Records()) {
        file.WriteAt(offset, block.data(), block.size() * sizeof(TAdatlap));
        offset += block.size() * sizeof(TAdatlap);
        block.clear();
      }
    }
    return made;
  }();
  return path;
}

// The same people as a vCard book, as convert writes it.
const std::string& VCardBook() {
  static const std::string path = [] {
    const std::string made = BenchFolder() + "/big.vcf";
    Run({CIMTEKERCS_CLI, "convert", CirBook(), made});
    return made;
  }();
  return path;
}

void Timed(benchmark::State& state, const std::vector<std::string>& args) {
  double mb = 0;
  double cpu = 0;
  for (auto _ : state) {
    mb = Run(args);
    cpu += last_cpu_seconds;
  }
  state.counters["maxrss_MB"] = mb;
  state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

void AddTo(benchmark::State& state, const std::string& book) {
  Timed(state, {CIMTEKERCS_CLI, "add", book, "--vnev",
                "Kov\xC3\xA1"
                "cs",
                "--knev", "\xC3\x89va", "--tel", "06 1 234 5678"});
}

void CliAddCir(benchmark::State& state) {
  AddTo(state, CirBook());
}
BENCHMARK(CliAddCir)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void CliAddVCard(benchmark::State& state) {
  AddTo(state, VCardBook());
}
BENCHMARK(CliAddVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void CatVCard(benchmark::State& state) {
  Timed(state, {"cat", VCardBook()});
}
BENCHMARK(CatVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void CliSearchVCard(benchmark::State& state) {
  Timed(state, {CIMTEKERCS_CLI, "search", VCardBook(),
                "Kov\xC3\xA1"
                "cs"});
}
BENCHMARK(CliSearchVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A search that finds many: its rows are held until the book has been read.
void CliSearchManyVCard(benchmark::State& state) {
  Timed(state, {CIMTEKERCS_CLI, "search", VCardBook(), "a", "--all-hits"});
}
BENCHMARK(CliSearchManyVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CliDetailedVCard(benchmark::State& state) {
  Timed(state,
        {CIMTEKERCS_CLI, "detailed", VCardBook(), "--varos", "Gy\xC5\x91r", "--knev", "Anna"});
}
BENCHMARK(CliDetailedVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CliDumpVCard(benchmark::State& state) {
  Timed(state, {CIMTEKERCS_CLI, "dump", VCardBook()});
}
BENCHMARK(CliDumpVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CliExportVCard(benchmark::State& state) {
  Timed(state, {CIMTEKERCS_CLI, "export", VCardBook(), "--vcard"});
}
BENCHMARK(CliExportVCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor of dump and export: the same file read into a new .cir book.
void CliImportIntoCir(benchmark::State& state) {
  const std::string book = BenchFolder() + "/imported.cir";
  double mb = 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(book);
    state.ResumeTiming();
    mb = Run({CIMTEKERCS_CLI, "import", book, VCardBook()});
    cpu += last_cpu_seconds;
  }
  state.counters["maxrss_MB"] = mb;
  state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(CliImportIntoCir)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"CliAddVCard", "CliAddCir", "goal: at most 2, maxrss at most 16 MB"},
      {"CliSearchVCard", "CatVCard", "goal: at most 3, maxrss at most 32 MB"},
      {"CliSearchManyVCard", "CatVCard", "many rows held; maxrss at most 32 MB"},
      {"CliDetailedVCard", "CatVCard", "goal: at most 3, maxrss at most 32 MB"},
      {"CliDumpVCard", "CliImportIntoCir", "goal: at most 1.5, memory flat"},
      {"CliExportVCard", "CliImportIntoCir", "goal: at most 1.5, memory flat"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
