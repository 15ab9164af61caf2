// Finding the duplicates of a realistic book of 1,000,000 people against sorting the same name keys
// (the least a sort-based search would do). The people share what real people share: common
// names, a family's landline, an office's switchboard, a firm's info@ address; 1% of the records
// are a second record of someone. Prints the largest group beside the largest set of records
// with one name: a shared number must not chain different people into one group.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/people.h"
#include "bench/ratio_reporter.h"
#include "duplicates/duplicatefinder.h"
#include "phonebook/adatlaplista.h"

namespace {

using namespace cimtekercs;

constexpr int kRecords = 1000000;

std::string FirstTel(const TAdatlap& r) {
  for (const auto& slot : r.tel) {
    if (!slot.Empty()) return std::string(slot.View());
  }
  return {};
}

// One of bench/people's people; one in five lives with the person before (the same surname and
// landline), one in twenty also gives an office switchboard (2,000 offices), one in fifty a
// firm's info@ address (500 firms).
TAdatlap Person(const TAdatlap* before, std::mt19937& random) {
  TAdatlap r = bench::GeneratePerson(random);
  if (before != nullptr && !before->vnev.Empty() && random() % 5 == 0) {
    r.vnev = before->vnev;
    for (auto& slot : r.tel) {
      if (!slot.Empty()) {
        slot.Store(FirstTel(*before));
        break;
      }
    }
  }
  if (random() % 20 == 0) r.tel[4].Store("06 1 4" + std::to_string(10000 + random() % 2000));
  if (random() % 50 == 0) r.email[2].Store("info@ceg" + std::to_string(random() % 500) + ".hu");
  return r;
}

// The copy as another source would hold it: name turned round, the number alone (as a phone
// keeps a contact it has no name for), or the same in another town.
TAdatlap Copy(const TAdatlap& of, std::mt19937& random) {
  TAdatlap r = TAdatlap::Zeroed();
  const std::string tel = FirstTel(of);
  switch (tel.size() < 3 ? 2 : random() % 3) {
    case 0:
      r.vnev.Store(of.knev.View());
      r.knev.Store(of.vnev.View());
      break;
    case 1:
      StoreSlotList(r.tel, {"+36" + tel.substr(2)});
      break;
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
    for (int i = 0; i < kRecords; ++i) {
      if (i % 100 == 99) {
        const std::size_t before = made->ListSize() + chunk.size();
        const std::size_t of = random() % before;
        chunk.push_back(
            Copy(of < made->ListSize() ? made->Record(of) : chunk[of - made->ListSize()], random));
      } else {
        const std::size_t made_so_far = made->ListSize() + chunk.size();
        const TAdatlap* before = chunk.empty()
                                     ? (made_so_far ? &made->Record(made_so_far - 1) : nullptr)
                                     : &chunk.back();
        chunk.push_back(Person(before, random));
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

// The most records that share one name key.
std::size_t LargestNameSet() {
  std::unordered_map<std::string, std::size_t> count;
  std::size_t largest = 0;
  for (const std::string& key : NameKeys()) {
    if (!key.empty()) largest = std::max(largest, ++count[key]);
  }
  return largest;
}

void FindDuplicates(benchmark::State& state) {
  const TAdatlapLista& book = Book();
  std::size_t groups = 0;
  std::size_t largest = 0;
  std::size_t in_groups = 0;
  std::vector<duplicates::TDuplicateMatch> shared;
  for (auto _ : state) {
    shared.clear();
    const auto found = duplicates::FindDuplicates(book, nullptr, {}, &shared);
    groups = found->size();
    benchmark::DoNotOptimize(found->data());
    state.PauseTiming();
    largest = 0;
    in_groups = 0;
    for (const auto& group : *found) {
      largest = std::max(largest, group.records.size());
      in_groups += group.records.size();
    }
    state.ResumeTiming();
  }
  static const std::size_t name_set = LargestNameSet();
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["in_groups"] = static_cast<double>(in_groups);
  state.counters["largest_group"] = static_cast<double>(largest);
  state.counters["largest_name_set"] = static_cast<double>(name_set);
  state.counters["shared_values"] = static_cast<double>(shared.size());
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
