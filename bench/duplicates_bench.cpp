// Finding the duplicates of a book of 1,000,000 people, 1% of them a second record of someone
// else, against sorting the same name keys (the least a sort-based search would do).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "duplicates/duplicatefinder.h"
#include "phonebook/adatlaplista.h"

namespace {

using namespace cimtekercs;

constexpr int kRecords = 1000000;

const char* const kSurnames[] = {"Nagy",  "Kov\xE1" "cs", "T\xF3th",  "Szab\xF3", "Horv\xE1th",
                                 "Varga", "Kiss",         "Moln\xE1r", "N\xE9meth", "Farkas"};
const char* const kGiven[] = {"L\xE1szl\xF3", "Istv\xE1n", "M\xE1ria", "Erzs\xE9" "bet", "Anna",
                              "P\xE9ter",     "\xC9va",    "Zolt\xE1n", "Katalin",        "J\xE1nos"};

// A second given name spelt from the person's number makes every name its own.
std::string Syllables(std::uint32_t n) {
  static const char* const kParts[] = {"ba", "ce", "di", "fo", "gu", "ha", "ke", "li", "mo", "nu",
                                       "pa", "re", "si", "to", "vu", "za"};
  std::string text;
  do {
    text += kParts[n % 16];
    n /= 16;
  } while (n > 0);
  text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

TAdatlap Person(std::uint32_t n, std::mt19937& random) {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(kSurnames[random() % 10]);
  r.knev.Store(std::string(kGiven[random() % 10]) + " " + Syllables(n));
  r.varos.Store("Budapest");
  const std::string number = std::to_string(2000000 + n * 7 % 8000000);
  StoreSlotList(r.tel, {"06 30 " + number.substr(0, 3) + " " + number.substr(3)});
  if (n % 2 == 0) StoreSlotList(r.email, {"ember" + std::to_string(n) + "@pelda.hu"});
  return r;
}

// The copy as another source would hold it: name turned round, number and address written
// otherwise; some copies share one rule only.
TAdatlap Copy(const TAdatlap& of, std::mt19937& random) {
  TAdatlap r = TAdatlap::Zeroed();
  // A copy of a copy may have no number to write otherwise.
  switch (of.tel[0].Empty() ? 2 : random() % 3) {
    case 0:
      r.vnev.Store(of.knev.View());
      r.knev.Store(of.vnev.View());
      break;
    case 1: {
      std::string tel(of.tel[0].View());
      // A number alone, as a phone keeps a contact it has no name for.
      StoreSlotList(r.tel, {"+36" + tel.substr(2)});
      break;
    }
    default:
      r = of;
      r.varos.Store("Szeged");
      break;
  }
  return r;
}

TAdatlapLista& Book() {
  static const std::unique_ptr<TAdatlapLista> book = [] {
    std::mt19937 random(20261217);
    auto made = std::make_unique<TAdatlapLista>();
    // Every hundredth record is a copy of one before it; added in chunks, to keep memory down.
    std::vector<TAdatlap> chunk;
    std::uint32_t person = 0;
    for (int i = 0; i < kRecords; ++i) {
      if (i % 100 == 99) {
        const std::size_t before = made->ListSize() + chunk.size();
        const std::size_t of = random() % before;
        chunk.push_back(Copy(of < made->ListSize() ? made->Record(of) : chunk[of - made->ListSize()],
                             random));
      } else {
        chunk.push_back(Person(person++, random));
      }
      if (chunk.size() == 10000) {
        made->AppendCommittedRecords(chunk);
        chunk.clear();
      }
    }
    made->AppendCommittedRecords(chunk);
    return made;
  }();
  return *book;
}

std::vector<std::string> NameKeys() {
  const TAdatlapLista& book = Book();
  std::vector<std::string> keys;
  keys.reserve(book.ListSize());
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    keys.emplace_back(duplicates::NameKey(book.Record(i)).View());
  }
  return keys;
}

void FindDuplicates(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  std::size_t groups = 0;
  for (auto _ : state) {
    const auto found = duplicates::FindDuplicates(book);
    groups = found->size();
    benchmark::DoNotOptimize(found->data());
  }
  state.counters["groups"] = static_cast<double>(groups);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(FindDuplicates)->Unit(benchmark::kMillisecond);

// The baseline: the name keys, made beforehand, sorted.
void SortNameKeys(benchmark::State& state) {
  const std::vector<std::string> keys = NameKeys();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> sorted = keys;
    state.ResumeTiming();
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SortNameKeys)->Unit(benchmark::kMillisecond);

// The same with the keys made from the records, as a sort-based search would have to.
void MakeAndSortNameKeys(benchmark::State& state) {
  Book();
  for (auto _ : state) {
    std::vector<std::string> keys = NameKeys();
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(MakeAndSortNameKeys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cimtekercs::bench::RunAndPrintRatios({
      {"FindDuplicates", "SortNameKeys", "goal: at most 3"},
      {"FindDuplicates", "MakeAndSortNameKeys", "report"},
  });
  return 0;
}
