// cimtekercs-cli print of a big book to PDF, as a whole process, beside the plain-text pipeline a
// user might pick instead: the same two lines a person, as text, through enscript and ps2pdf.
// Each process's peak memory is its maxrss_MB, its processor time cpu_s. Run by hand, one size at a time if need be
// (--benchmark_filter=/100k or /1M, --benchmark_repetitions=3 for medians); the books go to
// $CIMTEKERCS_BENCH_DIR (default: beside the build) and are removed at the end. Without enscript
// or ps2pdf the baseline says so and the run goes on.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/people.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"
#include "printing/printlayout.h"

extern char** environ;

namespace {

using namespace cimtekercs;
using bench::BenchFolder;

// The same made-up people for every size (a smaller book is the start of a bigger one), made in
// blocks: the benchmark's own memory is the floor of every process it spawns.
template <class Block>
void ForPeople(std::size_t count, const Block& block) {
  std::mt19937 random(20261217);
  std::vector<TAdatlap> people;
  for (std::size_t i = 0; i < count; ++i) {
    people.push_back(bench::GeneratePerson(random));
    if (people.size() == 4096 || i + 1 == count) {
      block(people);
      people.clear();
    }
  }
}

const std::string& Book(std::size_t count) {
  static std::map<std::size_t, std::string> books;
  auto& path = books[count];
  if (path.empty()) {
    path = BenchFolder() + "/book" + std::to_string(count) + ".cir";
    RecordFile file = RecordFile::OpenOrCreate(path);
    std::uint64_t offset = 0;
    ForPeople(count, [&](const std::vector<TAdatlap>& people) {
      file.WriteAt(offset, people.data(), people.size() * sizeof(TAdatlap));
      offset += people.size() * sizeof(TAdatlap);
    });
  }
  return path;
}

// The lines the layout prints for every person, as a text file of the records' own bytes
// (Latin-1 to enscript, which reads no UTF-8).
const std::string& Lines(std::size_t count) {
  static std::map<std::size_t, std::string> texts;
  auto& path = texts[count];
  if (path.empty()) {
    path = BenchFolder() + "/lines" + std::to_string(count) + ".txt";
    std::ofstream out(path, std::ios::binary);
    ForPeople(count, [&](const std::vector<TAdatlap>& people) {
      for (const TAdatlap& person : people) {
        out << printlayout::RecordLine1(person) << '\n' << printlayout::RecordLine2(person) << '\n';
      }
    });
  }
  return path;
}

// What a finished process (and the programs it waited for) used: peak memory in MB and processor
// seconds, the latter the figure that a shared machine's load does not stretch.
struct Used {
  double mb = 0;
  double cpu_s = 0;
};

// Runs a program and waits for it.
Used Run(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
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
    std::fprintf(stderr, "%s did not succeed\n", args[0].c_str());
    std::abort();
  }
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {static_cast<double>(usage.ru_maxrss) / 1024.0,
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void Report(benchmark::State& state, const Used& used, const std::string& pdf) {
  state.counters["maxrss_MB"] = used.mb;
  state.counters["cpu_s"] = used.cpu_s;
  state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
  std::filesystem::remove(pdf);
}

void CliPrint(benchmark::State& state, std::size_t people) {
  const std::string& book = Book(people);
  const std::string pdf = BenchFolder() + "/cli.pdf";
  Used used;
  for (auto _ : state) used = Run({CIMTEKERCS_CLI, "print", book, "--pdf", pdf});
  Report(state, used, pdf);
}
BENCHMARK_CAPTURE(CliPrint, 100k, 100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(CliPrint, 1M, 1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// enscript lays the lines out in the bold fixed-pitch face at the size the layout fits on A4,
// without its own page header; ps2pdf makes the PDF of that. Through a PostScript file: ps2pdf
// reading a pipe is many times slower, which would flatter the ratio.
void EnscriptPs2pdf(benchmark::State& state, std::size_t people) {
  if (std::system("command -v enscript >/dev/null 2>&1 && command -v ps2pdf >/dev/null 2>&1") != 0) {
    state.SkipWithError("baseline absent: no enscript or ps2pdf (apt-get install enscript ghostscript)");
    return;
  }
  const std::string& lines = Lines(people);
  const std::string ps = BenchFolder() + "/enscript.ps";
  const std::string pdf = BenchFolder() + "/enscript.pdf";
  Used used;
  for (auto _ : state) {
    used = Run({"sh", "-c",
                "enscript --quiet --no-header --media=A4 --font=Courier-Bold9 --output='" + ps +
                    "' '" + lines + "' && ps2pdf '" + ps + "' '" + pdf + "'"});
  }
  std::filesystem::remove(ps);
  Report(state, used, pdf);
}
BENCHMARK_CAPTURE(EnscriptPs2pdf, 100k, 100000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(EnscriptPs2pdf, 1M, 1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"CliPrint/100k", "EnscriptPs2pdf/100k", "goal: at most 0.25"},
      {"CliPrint/1M", "EnscriptPs2pdf/1M", "goal: at most 0.25"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
