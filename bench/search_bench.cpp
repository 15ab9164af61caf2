// Quick and detailed searches over a book of 1,000,000 people, beside the least memory traffic any
// search of the names causes and beside the same query in SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/people.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "search/searchrun.h"

namespace {

using namespace cimtekercs;

// Used both to build the book and in SetItemsProcessed, so each benchmark's items per second are
// records per second.
constexpr int kRecords = 1000000;

const TAdatlapLista& Book() {
  // Built once, on the first call, with a fixed seed, so every benchmark searches the same people;
  // each calls Book() before its timed loop, so the build is never timed.
  static const std::unique_ptr<TAdatlapLista> book = bench::PeopleBook(kRecords, 20261216);
  return *book;
}

// Reads only the two name lengths of every record, the memory any name search must touch; summing
// and DoNotOptimize keep the loop from being dropped.
void FloorNameLengths(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  for (auto _ : state) {
    std::size_t sum = 0;
    // ForEachRun hands over contiguous runs of records as a pointer to the first and a count.
    book.Records().ForEachRun([&](const TAdatlap* first, std::size_t count) {
      for (std::size_t i = 0; i < count; ++i) sum += first[i].vnev.length + first[i].knev.length;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(FloorNameLengths)->Unit(benchmark::kMillisecond);

// The runs refill one table from run to run, as the results window does.
void QuickSearchDefaults(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  std::vector<TTalalat> rows;
  for (auto _ : state) {
    QuickSearch(book, "nagy", {}, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  // rows holds the last run's result; every run searches the same book for the same text, so this
  // is the hit count.
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(QuickSearchDefaults)->Unit(benchmark::kMillisecond);

// The first run of a session: a new table, whose memory the system must first hand over.
void QuickSearchDefaultsNewTable(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  std::size_t rows = 0;
  for (auto _ : state) {
    // The returning overload allocates a new vector each run, freed at the run's end, so the
    // allocation and first touch of its memory are timed every time.
    const std::vector<TTalalat> found = QuickSearch(book, "nagy", {});
    rows = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(QuickSearchDefaultsNewTable)->Unit(benchmark::kMillisecond);

void QuickSearchAllFieldsAllHits(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  TKeresesiFeltetelek options;
  // Distinct off and all seven field flags on: the widest quick search of the same text.
  options.Distinct = false;
  options.Fields = {true, true, true, true, true, true, true};
  std::vector<TTalalat> rows;
  for (auto _ : state) {
    QuickSearch(book, "nagy", options, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(QuickSearchAllFieldsAllHits)->Unit(benchmark::kMillisecond);

void DetailedSearchTwoEntries(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  TReszletesMinta minta;
  // Only two entries of the pattern are filled; the rest stay default.
  minta.vnev.Store("kov");
  minta.tel.Store("06 30");
  std::vector<TTalalat> rows;
  for (auto _ : state) {
    DetailedSearch(book, minta, {}, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(DetailedSearchTwoEntries)->Unit(benchmark::kMillisecond);

// The least memory traffic any search of the telephone slots causes: their lengths, three cache
// lines further into each record than the names.
void FloorTelLengths(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  for (auto _ : state) {
    std::size_t sum = 0;
    book.Records().ForEachRun([&](const TAdatlap* first, std::size_t count) {
      for (std::size_t i = 0; i < count; ++i) {
        // Sums the lengths of all telephone slots of each record.
        for (const TelSlot& slot : first[i].tel) sum += slot.length;
      }
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(FloorTelLengths)->Unit(benchmark::kMillisecond);

// The telephone slots by their digits: a number typed another way than it is stored.
void PhoneSearchDigits(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  TKeresesiFeltetelek options;
  // Only the fifth field flag is set, together with PhoneDigits.
  options.Fields = {false, false, false, false, true, false, false};
  options.PhoneDigits = true;
  std::vector<TTalalat> rows;
  for (auto _ : state) {
    QuickSearch(book, "+36-1-234", options, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(PhoneSearchDigits)->Unit(benchmark::kMillisecond);

// The same people in an in-memory table (texts in UTF-8, empty slots NULL), no index: the LIKE
// below is case-insensitive, which a plain index cannot serve.
sqlite3* Database() {
  // Built once, on the first call from SqliteLike before its timed loop; any failure to open,
  // create, prepare or insert aborts, so no benchmark runs on a partial table.
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    if (sqlite3_open(":memory:", &d) != SQLITE_OK) std::abort();
    std::string columns =
        "vnev TEXT, knev TEXT, enev TEXT, orszag TEXT, varos TEXT, irsz TEXT, "
        "utca TEXT, hazsz TEXT";
    // Slot columns are numbered from 1, as rec.Tel(i), Email(i) and Web(i) are called below.
    for (std::size_t i = 1; i <= kTelSlots; ++i) columns += ", tel" + std::to_string(i) + " TEXT";
    for (std::size_t i = 1; i <= kEmailSlots; ++i)
      columns += ", email" + std::to_string(i) + " TEXT";
    for (std::size_t i = 1; i <= kWebSlots; ++i) columns += ", web" + std::to_string(i) + " TEXT";
    const std::string create = "CREATE TABLE t (" + columns + ")";
    if (sqlite3_exec(d, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    // Must equal the number of bind calls per record: bind numbers columns by call order, so the
    // order of the binds below must match the column order of the CREATE.
    const std::size_t n_columns = 8 + kTelSlots + kEmailSlots + kWebSlots;
    std::string insert = "INSERT INTO t VALUES (?";
    for (std::size_t i = 1; i < n_columns; ++i) insert += ",?";
    insert += ")";
    sqlite3_stmt* stmt = nullptr;
    // One transaction around all inserts; otherwise SQLite commits each INSERT on its own.
    sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(d, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK) std::abort();
    const TAdatlapLista& book = Book();
    for (std::size_t r = 0; r < book.ListSize(); ++r) {
      const TAdatlap& rec = book.Record(r);
      // Reset per record; bind increments first, so the first parameter is 1, as SQLite parameters
      // are 1-based.
      int column = 0;
      const auto bind = [&](std::string_view bytes) {
        ++column;
        if (bytes.empty()) {
          sqlite3_bind_null(stmt, column);
        } else {
          const std::string utf8 = ansitext::ToUtf8(bytes);
          // utf8 is destroyed when the lambda returns, so SQLITE_TRANSIENT makes SQLite copy the
          // text.
          sqlite3_bind_text(stmt, column, utf8.data(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT);
        }
      };
      for (auto text : {rec.vnev.View(), rec.knev.View(), rec.enev.View(), rec.orszag.View(),
                        rec.varos.View(), rec.irsz.View(), rec.utca.View(), rec.hazsz.View()}) {
        bind(text);
      }
      for (std::size_t i = 1; i <= kTelSlots; ++i) bind(rec.Tel(i));
      for (std::size_t i = 1; i <= kEmailSlots; ++i) bind(rec.Email(i));
      for (std::size_t i = 1; i <= kWebSlots; ++i) bind(rec.Web(i));
      // Each insert must finish with SQLITE_DONE; reset lets the same prepared statement take the
      // next record's bindings.
      if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

void SqliteLike(benchmark::State& state) {
  sqlite3* db = Database();
  sqlite3_stmt* stmt = nullptr;
  // Prepared once outside the loop, so only running the query is timed.
  if (sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE vnev LIKE 'nagy%' OR knev LIKE 'nagy%'", -1,
                         &stmt, nullptr) != SQLITE_OK) {
    std::abort();
  }
  std::vector<sqlite3_int64> rows;  // kept from run to run, like the searches' tables
  for (auto _ : state) {
    // clear keeps the capacity, so later runs refill the same memory.
    rows.clear();
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(stmt, 0));
    // Reset so the next run executes the query again from the start.
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(rows.data());
  }
  sqlite3_finalize(stmt);
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SqliteLike)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each triple pairs a benchmark with the one it is set against and a note printed beside it.
  cimtekercs::bench::RunAndPrintRatios({
      {"QuickSearchDefaults", "FloorNameLengths", "goal: at most 2.5"},
      {"SqliteLike", "QuickSearchDefaults", "goal: at least 5"},
      {"PhoneSearchDigits", "FloorNameLengths", "goal: at most 3"},
      {"PhoneSearchDigits", "FloorTelLengths", "the slots' own floor"},
      {"FloorTelLengths", "FloorNameLengths", "memory alone"},
      {"QuickSearchDefaultsNewTable", "FloorNameLengths", "first run of a session"},
      {"SqliteLike", "QuickSearchDefaultsNewTable", "first run of a session"},
  });
  return 0;
}
