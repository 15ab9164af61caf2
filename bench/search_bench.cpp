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

#include "bench/ratio_reporter.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "search/searchrun.h"

namespace {

using namespace cimtekercs;

constexpr int kRecords = 1000000;

struct NoPrompts : TBookPrompts {
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override {
    return TAnswer::Cancel;
  }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::No; }
  void ShowError(const std::string&, const std::string&) override {}
};

struct Weighted {
  const char* name;
  int per_10000;
};

// The commonest Hungarian surnames with roughly their share of the population; the rest of the
// book gets rarer names built from parts below (some of them also begin with 'Nagy').
constexpr Weighted kCommonSurnames[] = {
    {"Nagy", 240},    {"Kovács", 220}, {"Tóth", 200},   {"Szabó", 190},  {"Horváth", 180},
    {"Varga", 110},   {"Kiss", 110},   {"Molnár", 90},  {"Németh", 90},  {"Farkas", 80},
    {"Balogh", 80},   {"Papp", 60},    {"Takács", 60},  {"Juhász", 55},  {"Lakatos", 55},
    {"Mészáros", 50}, {"Oláh", 50},    {"Simon", 50},   {"Rácz", 45},    {"Fekete", 45},
    {"Szilágyi", 40}, {"Török", 40},   {"Fehér", 40},   {"Balázs", 40},  {"Gál", 35},
    {"Kis", 35},      {"Szűcs", 35},   {"Kocsis", 35},  {"Pintér", 30},  {"Fodor", 30},
    {"Szalai", 30},   {"Sipos", 30},   {"Magyar", 30},  {"Lukács", 30},  {"Gulyás", 30},
    {"Bíró", 30},     {"Király", 30},  {"László", 25},  {"Katona", 25},  {"Jakab", 25},
    {"Sándor", 25},   {"Fazekas", 25}, {"Kelemen", 25}, {"Antal", 25},   {"Orosz", 25},
    {"Somogyi", 25},  {"Fülöp", 20},   {"Veres", 20},   {"Vincze", 20},  {"Hegedűs", 20},
    {"Deák", 20},     {"Bálint", 20},  {"Illés", 20},   {"Pál", 20},     {"Vass", 20},
    {"Szőke", 20},    {"Fábián", 20},  {"Vörös", 20},   {"Lengyel", 20}, {"Bognár", 20},
    {"Ördög", 10},    {"Ürge", 5},     {"Ábrahám", 10}, {"Élő", 5},      {"Öllős", 5},
};
constexpr const char* kSurnameStarts[] = {"Bor",  "Cser", "Dob",  "Fe",  "Hal", "Jó",  "Ker", "Mar",
                                          "Nagy", "Ó",    "Pusz", "Rét", "Sár", "Szé", "Tor", "Vár",
                                          "Zöl",  "Bé",   "Csi",  "Göm", "Ör",  "Úr",  "Kő",  "Er"};
constexpr const char* kSurnameEnds[] = {"ai",   "ács", "esi",   "ényi", "ó",    "os",   "ka",
                                        "házi", "di",  "falvi", "pál",  "kuti", "hegyi"};
constexpr const char* kGivenNames[] = {
    "László", "István",    "József",  "János",  "Zoltán",    "Sándor", "Ferenc",    "Gábor",
    "Attila", "Péter",     "Tamás",   "Zsolt",  "Tibor",     "András", "Csaba",     "Imre",
    "Lajos",  "György",    "Balázs",  "Róbert", "Ödön",      "Őrs",    "Ákos",      "Levente",
    "Mária",  "Erzsébet",  "Katalin", "Ilona",  "Éva",       "Anna",   "Zsuzsanna", "Margit",
    "Judit",  "Ágnes",     "Andrea",  "Erika",  "Krisztina", "Irén",   "Eszter",    "Edit",
    "Mónika", "Gabriella", "Szilvia", "Ildikó", "Tünde",     "Ünige",  "Gyöngyi",   "Anikó"};
constexpr const char* kTowns[] = {
    "Budapest",  "Debrecen",       "Szeged",      "Miskolc", "Pécs",   "Győr", "Nyíregyháza",
    "Kecskemét", "Székesfehérvár", "Szombathely", "Érd",     "Sopron", "Eger"};
constexpr const char* kStreets[] = {"Fő utca",          "Kossuth Lajos utca", "Petőfi Sándor utca",
                                    "Rákóczi út",       "Béke tér",           "Dózsa György út",
                                    "Arany János utca", "Széchenyi tér",      "Ady Endre utca"};

const char* Pick(std::mt19937& random, const auto& list) {
  return list[random() % std::size(list)];
}

std::string Surname(std::mt19937& random) {
  int roll = static_cast<int>(random() % 10000);
  for (const Weighted& w : kCommonSurnames) {
    if (roll < w.per_10000) return w.name;
    roll -= w.per_10000;
  }
  return std::string(Pick(random, kSurnameStarts)) + Pick(random, kSurnameEnds);
}

std::string Digits(std::mt19937& random, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + random() % 10);
  return out;
}

TAdatlap Generate(std::mt19937& random) {
  TAdatlap r = TAdatlap::Zeroed();
  // Texts are written in UTF-8 here and stored as the program stores them (ő as 0xF4, ű as 0xFB).
  const std::string vnev = Surname(random);
  const std::string knev = Pick(random, kGivenNames);
  r.vnev.Store(ansitext::FromUtf8(random() % 50 == 0 ? vnev + "-" + Surname(random) : vnev));
  r.knev.Store(ansitext::FromUtf8(knev));
  r.orszag.Store("Magyarország");
  r.varos.Store(ansitext::FromUtf8(Pick(random, kTowns)));
  r.irsz.Store(Digits(random, 4));
  r.utca.Store(ansitext::FromUtf8(Pick(random, kStreets)));
  r.hazsz.Store(std::to_string(1 + random() % 150));
  // Phone slots with gaps: a landline in slot 1 or 2, a mobile sometimes two slots further on.
  const std::size_t first = random() % 2;
  r.tel[first].Store("06 1 " + Digits(random, 3) + " " + Digits(random, 4));
  if (random() % 3 == 0)
    r.tel[first + 2].Store("06 30 " + Digits(random, 3) + " " + Digits(random, 4));
  if (random() % 2 == 0) r.email[random() % 2].Store("user" + Digits(random, 6) + "@pelda.hu");
  if (random() % 10 == 0) r.web[random() % 3].Store("www.pelda" + Digits(random, 4) + ".hu");
  return r;
}

const TAdatlapLista& Book() {
  static const std::unique_ptr<TAdatlapLista> book = [] {
    auto b = std::make_unique<TAdatlapLista>();
    NoPrompts prompts;
    std::mt19937 random(20261216);
    for (int i = 0; i < kRecords; ++i) {
      b->BeginRecord();
      b->CommitRecord(Generate(random), prompts);
    }
    return b;
  }();
  return *book;
}

void FloorNameLengths(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  for (auto _ : state) {
    std::size_t sum = 0;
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
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(QuickSearchDefaults)->Unit(benchmark::kMillisecond);

// The first run of a session: a new table, whose memory the system must first hand over.
void QuickSearchDefaultsNewTable(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  std::size_t rows = 0;
  for (auto _ : state) {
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

// The same people in an in-memory table (texts in UTF-8, empty slots NULL), no index: the LIKE
// below is case-insensitive, which a plain index cannot serve.
sqlite3* Database() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    if (sqlite3_open(":memory:", &d) != SQLITE_OK) std::abort();
    std::string columns =
        "vnev TEXT, knev TEXT, enev TEXT, orszag TEXT, varos TEXT, irsz TEXT, "
        "utca TEXT, hazsz TEXT";
    for (std::size_t i = 1; i <= kTelSlots; ++i) columns += ", tel" + std::to_string(i) + " TEXT";
    for (std::size_t i = 1; i <= kEmailSlots; ++i)
      columns += ", email" + std::to_string(i) + " TEXT";
    for (std::size_t i = 1; i <= kWebSlots; ++i) columns += ", web" + std::to_string(i) + " TEXT";
    const std::string create = "CREATE TABLE t (" + columns + ")";
    if (sqlite3_exec(d, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    const std::size_t n_columns = 8 + kTelSlots + kEmailSlots + kWebSlots;
    std::string insert = "INSERT INTO t VALUES (?";
    for (std::size_t i = 1; i < n_columns; ++i) insert += ",?";
    insert += ")";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(d, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK) std::abort();
    const TAdatlapLista& book = Book();
    for (std::size_t r = 0; r < book.ListSize(); ++r) {
      const TAdatlap& rec = book.Record(r);
      int column = 0;
      const auto bind = [&](std::string_view bytes) {
        ++column;
        if (bytes.empty()) {
          sqlite3_bind_null(stmt, column);
        } else {
          const std::string utf8 = ansitext::ToUtf8(bytes);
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
  if (sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE vnev LIKE 'nagy%' OR knev LIKE 'nagy%'", -1,
                         &stmt, nullptr) != SQLITE_OK) {
    std::abort();
  }
  std::vector<sqlite3_int64> rows;  // kept from run to run, like the searches' tables
  for (auto _ : state) {
    rows.clear();
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(stmt, 0));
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
  cimtekercs::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("QuickSearchDefaults", "FloorNameLengths", "goal: at most 2.5");
  reporter.PrintRatio("SqliteLike", "QuickSearchDefaults", "goal: at least 5");
  reporter.PrintRatio("QuickSearchDefaultsNewTable", "FloorNameLengths", "first run of a session");
  reporter.PrintRatio("SqliteLike", "QuickSearchDefaultsNewTable", "first run of a session");
  benchmark::Shutdown();
  return 0;
}
