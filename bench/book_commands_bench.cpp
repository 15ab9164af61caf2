// cimtekercs-cli's commands that change or write out a big book, as whole processes, beside the
// plainest programs doing the same work: add beside add to a one-record book, edit, delete and
// merge beside a copy and fsync of the file, sort beside GNU sort of the same names in a Hungarian locale,
// dump beside sqlite3 -json of the same records. Each process's peak memory is its maxrss_MB.
// Run by hand; the books go to $CIMTEKERCS_BENCH_DIR (default: beside the build) and are removed at
// the end. CIMTEKERCS_BENCH_RECORDS sets the big book's size (default 1,000,000).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/people.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlap.h"
#include "phonebook/ansitext.h"
#include "phonebook/recordfile.h"

extern char** environ;

namespace {

using namespace cimtekercs;
using bench::BenchFolder;

std::size_t Records() {
  const char* wanted = std::getenv("CIMTEKERCS_BENCH_RECORDS");
  return wanted ? std::strtoul(wanted, nullptr, 10) : 1000000;
}

// A book of `count` made-up people, written in large blocks.
std::string MakeBook(const std::string& name, std::size_t count) {
  const std::string path = BenchFolder() + "/" + name;
  RecordFile file = RecordFile::OpenOrCreate(path);
  std::mt19937 random(20261217);
  std::vector<TAdatlap> block;
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    block.push_back(bench::GeneratePerson(random));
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

// Runs a program, its standard output to `out`, waits for it and returns its peak memory in MB.
double Run(const std::vector<std::string>& args, const std::string& out = "/dev/null",
           const std::vector<std::string>& env = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s did not succeed\n", args[0].c_str(), args.size() > 1 ? args[1].c_str() : "");
    std::abort();
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Peak(benchmark::State& state, double mb) { state.counters["maxrss_MB"] = mb; }

// The floor of every command that writes the book anew: the file copied and synced. The copies
// stay until the end of the run: on a file system mounted with discard, the blocks of a removed
// copy are discarded for seconds after, and whatever runs next pays for it.
void CopyFsync(benchmark::State& state) {
  const std::string& book = BigBook();
  static int copies = 0;
  for (auto _ : state) {
    const std::string copy = BenchFolder() + "/copy" + std::to_string(copies++) + ".cir";
    Run({"cp", book, copy});
    Run({"sync", copy});
  }
}
BENCHMARK(CopyFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CliEdit(benchmark::State& state) {
  const std::string& book = BigBook();
  const std::string middle = std::to_string(Records() / 2);
  int turn = 0;
  double mb = 0;
  for (auto _ : state) {
    mb = Run({CIMTEKERCS_CLI, "edit", book, middle, "--vnev", turn++ % 2 ? "Kiss" : "Nagy"});
  }
  Peak(state, mb);
}
BENCHMARK(CliEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CliDelete(benchmark::State& state) {
  const std::string& book = BigBook();
  double mb = 0;
  for (auto _ : state) mb = Run({CIMTEKERCS_CLI, "delete", book, "1"});
  Peak(state, mb);
}
BENCHMARK(CliDelete)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Two records of the middle made one: the half before them is kept as stored, the half after
// moves up by one.
void CliMerge(benchmark::State& state) {
  const std::string& book = BigBook();
  const std::string middle = std::to_string(Records() / 2);
  const std::string next = std::to_string(Records() / 2 + 1);
  double mb = 0;
  for (auto _ : state) mb = Run({CIMTEKERCS_CLI, "merge", book, middle, next, "--cut"});
  Peak(state, mb);
}
BENCHMARK(CliMerge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void AddTo(benchmark::State& state, const std::string& book) {
  double mb = 0;
  for (auto _ : state) {
    mb = Run({CIMTEKERCS_CLI, "add", book, "--vnev", "Kov\xC3\xA1" "cs", "--knev", "\xC3\x89va",
              "--tel", "06 1 234 5678"});
  }
  Peak(state, mb);
}

void CliAdd(benchmark::State& state) { AddTo(state, BigBook()); }
BENCHMARK(CliAdd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void CliAddOneRecordBook(benchmark::State& state) {
  static const std::string book = MakeBook("one.cir", 1);
  AddTo(state, book);
}
BENCHMARK(CliAddOneRecordBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The big book in its first order, on disk before the sort starts.
void CliSort(benchmark::State& state) {
  const std::string& book = BigBook();
  const std::string work = BenchFolder() + "/sorted.cir";
  double mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Run({"cp", book, work});
    Run({"sync", work});
    state.ResumeTiming();
    mb = Run({CIMTEKERCS_CLI, "sort", work});
  }
  std::filesystem::remove(work);
  Peak(state, mb);
  state.counters["book_MB"] = static_cast<double>(Records() * kRecordSize) / (1 << 20);
}
BENCHMARK(CliSort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// GNU sort over the same names as lines of three tab-separated fields, in hu_HU.UTF-8, compiled
// into a folder of this run (LOCPATH) with localedef.
struct GnuSortInput {
  std::string names;
  std::string locales;
  bool ready = false;
  GnuSortInput() : names(BenchFolder() + "/names.txt"), locales(BenchFolder() + "/locales") {
    {
      std::ofstream out(names);
      const RecordFile book = RecordFile::OpenForReading(BigBook());
      TAdatlap r;
      for (std::uint64_t at = 0; book.ReadAt(at, &r, sizeof r) == sizeof r; at += sizeof r) {
        out << ansitext::ToUtf8(r.vnev.View()) << '\t' << ansitext::ToUtf8(r.knev.View()) << '\t'
            << ansitext::ToUtf8(r.enev.View()) << '\n';
      }
    }
    std::filesystem::create_directories(locales);
    const std::string make = "localedef -i hu_HU -f UTF-8 " + locales + "/hu_HU.UTF-8 >/dev/null 2>&1";
    // localedef reports warnings with exit status 1 and still writes the locale.
    (void)std::system(make.c_str());
    ready = std::filesystem::exists(locales + "/hu_HU.UTF-8/LC_COLLATE");
  }
};

void GnuSortHungarian(benchmark::State& state) {
  static const GnuSortInput input;
  if (!input.ready) {
    state.SkipWithError("no hu_HU.UTF-8 locale could be made (localedef)");
    return;
  }
  double mb = 0;
  for (auto _ : state) {
    mb = Run({"sort", "-s", "-t", "\t", "-k1,1", "-k2,2", "-k3,3", input.names}, "/dev/null",
             {"LOCPATH=" + input.locales, "LC_ALL=hu_HU.UTF-8"});
  }
  Peak(state, mb);
}
BENCHMARK(GnuSortHungarian)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CliDump(benchmark::State& state) {
  const std::string& book = BigBook();
  double mb = 0;
  for (auto _ : state) mb = Run({CIMTEKERCS_CLI, "dump", book});
  Peak(state, mb);
}
BENCHMARK(CliDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same records as rows of 33 text columns in an SQLite file.
std::string MakeDatabase() {
  const std::string path = BenchFolder() + "/book.db";
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  std::string columns = "vnev,knev,enev,orszag,varos,irsz,utca,hazsz";
  for (int i = 1; i <= 10; ++i) columns += ",tel" + std::to_string(i);
  for (int i = 1; i <= 5; ++i) columns += ",email" + std::to_string(i);
  for (int i = 1; i <= 10; ++i) columns += ",web" + std::to_string(i);
  sqlite3_exec(db, ("CREATE TABLE people (" + columns + ")").c_str(), nullptr, nullptr, nullptr);
  std::string insert = "INSERT INTO people VALUES (?";
  for (int i = 1; i < 33; ++i) insert += ",?";
  insert += ")";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK) std::abort();
  const RecordFile book = RecordFile::OpenForReading(BigBook());
  TAdatlap r;
  for (std::uint64_t at = 0; book.ReadAt(at, &r, sizeof r) == sizeof r; at += sizeof r) {
    std::vector<std::string_view> texts = {r.vnev.View(), r.knev.View(),  r.enev.View(),
                                           r.orszag.View(), r.varos.View(), r.irsz.View(),
                                           r.utca.View(), r.hazsz.View()};
    for (const auto& s : r.tel) texts.push_back(s.View());
    for (const auto& s : r.email) texts.push_back(s.View());
    for (const auto& s : r.web) texts.push_back(s.View());
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const std::string utf8 = ansitext::ToUtf8(texts[c]);
      sqlite3_bind_text(stmt, static_cast<int>(c + 1), utf8.data(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return path;
}

void SqliteJson(benchmark::State& state) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
    state.SkipWithError("no sqlite3 program");
    return;
  }
  static const std::string db = MakeDatabase();
  double mb = 0;
  for (auto _ : state) mb = Run({"sqlite3", "-json", db, "SELECT * FROM people"});
  Peak(state, mb);
}
BENCHMARK(SqliteJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"CliAdd", "CliAddOneRecordBook", "goal: at most 2"},
      {"CliEdit", "CopyFsync", "goal: at most 1.2"},
      {"CliDelete", "CopyFsync", "goal: at most 1.2"},
      {"CliMerge", "CopyFsync", "goal: at most 1.2"},
      {"CliSort", "GnuSortHungarian", "goal: at most 1.0"},
      {"CliDump", "SqliteJson", "goal: at most 0.5"},
  });
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
