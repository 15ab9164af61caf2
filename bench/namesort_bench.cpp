// Sorting a book of 1,000,000 people by name, against sorting the same names with ICU alone and
// against GNU sort in a Hungarian locale.
#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/people.h"
#include "bench/ratio_reporter.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/namesort.h"

namespace {

using namespace cimtekercs;

constexpr int kRecords = 1000000;

TAdatlapLista& Book() {
  static const std::unique_ptr<TAdatlapLista> book = bench::PeopleBook(kRecords, 20261217);
  return *book;
}

// What the program does: the name order (decoding, collation keys, sort) and the records moved
// into it. The book's first order comes back between iterations, untimed.
void SortByNameCore(benchmark::State& state) {
  TAdatlapLista& book = Book();
  for (auto _ : state) {
    const std::vector<std::size_t> order = NameOrder(book);
    book.Reorder(order);
    state.PauseTiming();
    book.Reorder(InverseOrder(order));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SortByNameCore)->Unit(benchmark::kMillisecond);

// The order alone, the records left where they are.
void NameOrderOnly(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  for (auto _ : state) {
    std::vector<std::size_t> order = NameOrder(book);
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(NameOrderOnly)->Unit(benchmark::kMillisecond);

// The same names as ICU strings, decoded beforehand: surname, given name and prefixes joined by
// U+FFFE, which sorts below every character.
const std::vector<icu::UnicodeString>& Names() {
  static const std::vector<icu::UnicodeString> names = [] {
    std::vector<icu::UnicodeString> all;
    all.reserve(kRecords);
    const TAdatlapLista& book = Book();
    for (std::size_t i = 0; i < book.ListSize(); ++i) {
      const TAdatlap& r = book.Record(i);
      icu::UnicodeString name = icu::UnicodeString::fromUTF8(ansitext::ToUtf8(r.vnev.View()));
      name.append(static_cast<UChar>(0xFFFE));
      name.append(icu::UnicodeString::fromUTF8(ansitext::ToUtf8(r.knev.View())));
      name.append(static_cast<UChar>(0xFFFE));
      name.append(icu::UnicodeString::fromUTF8(ansitext::ToUtf8(r.enev.View())));
      all.push_back(std::move(name));
    }
    return all;
  }();
  return names;
}

// ICU alone: a sort key for every name, then the keys sorted (equal keys by their place).
void IcuSortKeysAlone(benchmark::State& state) {
  const std::vector<icu::UnicodeString>& names = Names();
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale("hu"), status));
  if (U_FAILURE(status)) {
    state.SkipWithError("no Hungarian collation");
    return;
  }
  std::vector<std::pair<std::string, std::uint32_t>> keys(names.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string& key = keys[i].first;
      key.resize(128);
      int32_t needed = collator->getSortKey(names[i], reinterpret_cast<uint8_t*>(key.data()), 128);
      if (needed > 128) {
        key.resize(static_cast<std::size_t>(needed));
        needed = collator->getSortKey(names[i], reinterpret_cast<uint8_t*>(key.data()), needed);
      }
      key.resize(static_cast<std::size_t>(needed));
      keys[i].second = static_cast<std::uint32_t>(i);
    }
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(IcuSortKeysAlone)->Unit(benchmark::kMillisecond);

// GNU sort over the names as lines of three tab-separated fields, in hu_HU.UTF-8. The system need
// not have that locale: it is compiled once into a folder of this run (LOCPATH) when missing.
struct GnuSortInput {
  std::filesystem::path folder;
  std::string command;  // empty when no Hungarian locale could be had
  GnuSortInput() {
    folder = std::filesystem::temp_directory_path() /
             ("cimtekercs-sort-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path names = folder / "names.txt";
    {
      std::ofstream out(names);
      const TAdatlapLista& book = Book();
      for (std::size_t i = 0; i < book.ListSize(); ++i) {
        const TAdatlap& r = book.Record(i);
        out << ansitext::ToUtf8(r.vnev.View()) << '\t' << ansitext::ToUtf8(r.knev.View()) << '\t'
            << ansitext::ToUtf8(r.enev.View()) << '\n';
      }
    }
    const std::string locales = (folder / "locales").string();
    std::filesystem::create_directories(locales);
    const std::string make_locale =
        "localedef -i hu_HU -f UTF-8 " + locales + "/hu_HU.UTF-8 >/dev/null 2>&1";
    // localedef reports warnings with exit status 1 and still writes the locale.
    std::system(make_locale.c_str());
    if (!std::filesystem::exists(locales + "/hu_HU.UTF-8/LC_COLLATE")) return;
    command = "LOCPATH=" + locales + " LC_ALL=hu_HU.UTF-8 sort -s -t '\t' -k1,1 -k2,2 -k3,3 " +
              names.string() + " >/dev/null";
  }
  ~GnuSortInput() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

void GnuSortHungarian(benchmark::State& state) {
  static const GnuSortInput input;
  if (input.command.empty()) {
    state.SkipWithError("no hu_HU.UTF-8 locale could be made (localedef)");
    return;
  }
  for (auto _ : state) {
    if (std::system(input.command.c_str()) != 0) {
      state.SkipWithError("sort failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(GnuSortHungarian)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"SortByNameCore", "IcuSortKeysAlone", "goal: at most 1.5"},
      {"NameOrderOnly", "IcuSortKeysAlone", "the order alone"},
      {"SortByNameCore", "GnuSortHungarian", "report"},
  });
  return 0;
}
