/*
 * Checks that ChosenRecordSource, built over a book and a list of 1-based record numbers, acts as
 * a RecordSource of only those records. Its Size counts each valid number once. ForEachRun yields
 * the records in book order, as runs of records that are neighbours in the book. Extras maps
 * positions in the chosen list back to the book's extras. ThreeAtATime is the book underneath: it
 * hands itself out in runs of three and notes how far it was read, so a test can see the walk stop
 * once the last chosen record is reached. Runs turns any walk into strings for comparison.
 */
#include "phonebook/chosenrecordsource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace cimtekercs {
namespace {

// A book handed out in runs of three records, noting the furthest record it handed out.
class ThreeAtATime : public RecordSource {
 public:
  explicit ThreeAtATime(std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      records_.push_back(TAdatlap::Zeroed());
      // Record i is named "P" and i+1, so each name shows the 1-based number the chosen list uses:
      // record 0 is P1.
      records_.back().vnev.Store("P" + std::to_string(i + 1));
    }
  }
  std::size_t Size() const override { return records_.size(); }
  void ForEachRun(std::size_t from, bool backwards, const RecordRunVisitor& visit) const override {
    // Rounds up: 10 records make (10+2)/3 = 4 runs, and the last run holds only record 9.
    const std::size_t runs = (records_.size() + 2) / 3;
    for (std::size_t r = 0; r < runs; ++r) {
      // Backwards walks the runs from last to first, but each run still begins at its own first
      // record; from only trims runs when walking forwards.
      const std::size_t start = (backwards ? runs - 1 - r : r) * 3;
      // Forwards, a run that starts before from is entered at from: with from 4, the run starting
      // at 3 begins at 4.
      const std::size_t first = backwards ? start : std::max(start, from);
      // Skips runs that lie wholly before from or past the end, e.g. from 7 skips the runs
      // starting at 0 and 3.
      if (first >= start + 3 || first >= records_.size()) continue;
      const std::size_t count = std::min(start + 3, records_.size()) - first;
      // Forwards it keeps the highest index handed out, backwards the lowest; the test sets it to
      // 29 before a backwards walk so the minimum can fall.
      reached = backwards ? std::min(reached, first) : std::max(reached, first + count - 1);
      if (!visit(&records_[first], count, first)) return;
    }
  }
  // Mutable because ForEachRun is const; public so the test can read and reset it.
  mutable std::size_t reached = 0;

 private:
  std::vector<TAdatlap> records_;
};

// Each run as "first_index:name,name".
std::vector<std::string> Runs(const RecordSource& source, std::size_t from, bool backwards) {
  std::vector<std::string> runs;
  // Each run arrives as a pointer to count adjacent records and the index its first record has in
  // the walked source.
  source.ForEachRun(from, backwards, [&](const TAdatlap* first, std::size_t count, std::size_t at) {
    std::string run = std::to_string(at) + ":";
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) run += ',';
      run += first[i].vnev.View();
    }
    runs.push_back(run);
    return true;
  });
  return runs;
}

TEST(ChosenRecordSource, GivesEachChosenRecordOnceInListOrder) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> numbers;
    std::size_t size;
    std::size_t from;
    std::vector<std::string> forwards;
    std::vector<std::string> backwards;
  };
  // A run's number is its first record's position among the chosen records, not in the book: 2 and
  // 3 are book indices 1 and 2 in the book's first run, and 4 and 5 are indices 3 and 4 in its
  // second, so they come as "0:P2,P3" and "2:P4,P5"; from 3 starts at chosen position 3, P5.
  const std::vector<Case> cases = {
      {"none", {}, 0, 0, {}, {}},
      {"repeats, any order, numbers outside the book",
       {5, 1, 3, 3, 11, 0, -2, 5},
       3,
       0,
       {"0:P1", "1:P3", "2:P5"},
       {"2:P5", "1:P3", "0:P1"}},
      {"neighbours in one run come together, split where the book's runs end",
       {4, 2, 3, 5, 9},
       5,
       0,
       {"0:P2,P3", "2:P4,P5", "4:P9"},
       {"4:P9", "2:P4,P5", "0:P2,P3"}},
      {"from a chosen record on", {4, 2, 3, 5, 9}, 5, 3, {"3:P5", "4:P9"}, {"4:P9", "2:P4,P5", "0:P2,P3"}},
      {"from beyond the last", {1, 2}, 2, 2, {}, {"0:P1,P2"}},
      {"the whole book",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       10,
       0,
       {"0:P1,P2,P3", "3:P4,P5,P6", "6:P7,P8,P9", "9:P10"},
       {"9:P10", "6:P7,P8,P9", "3:P4,P5,P6", "0:P1,P2,P3"}},
  };
  const ThreeAtATime book(10);
  for (const Case& c : cases) {
    const ChosenRecordSource chosen(book, c.numbers);
    EXPECT_EQ(chosen.Size(), c.size) << c.what;
    EXPECT_EQ(Runs(chosen, c.from, false), c.forwards) << c.what;
    EXPECT_EQ(Runs(chosen, 0, true), c.backwards) << c.what;
  }
}

TEST(ChosenRecordSource, ReadsTheBookOnlyAsFarAsTheChosenRecords) {
  ThreeAtATime book(30);
  // Numbers 8 and 4 are book indices 7 and 3, in the runs 6 to 8 and 3 to 5; forwards the walk
  // must stop after the run holding 7.
  const ChosenRecordSource chosen(book, {8, 4});
  Runs(chosen, 0, false);
  EXPECT_EQ(book.reached, 8u);  // the run of records 7 to 9 (0-based 6 to 8), none after it

  book.reached = 29;
  // Backwards, the lowest index read is the start of the run holding index 3, so the run 0 to 2 is
  // never read.
  Runs(chosen, 0, true);
  EXPECT_EQ(book.reached, 3u);  // the run of records 4 to 6

  // A visit that ends the walk ends it.
  int visits = 0;
  chosen.ForEachRun(0, false, [&](const TAdatlap*, std::size_t, std::size_t) {
    ++visits;
    return false;
  });
  EXPECT_EQ(visits, 1);
}

TEST(ChosenRecordSource, TheChosenRecordsKeepTheirOwnExtras) {
  const ThreeAtATime book(5);
  EXPECT_EQ(ChosenRecordSource(book, {2, 4}).Extras(), nullptr);  // a .cir book has none

  // A book whose records 2, 4 and 5 keep extras, each naming its record.
  class WithExtras : public ThreeAtATime {
   public:
    WithExtras() : ThreeAtATime(5) {
      for (const std::size_t i : {1u, 3u, 4u}) {
        auto extras = std::make_shared<TExtras>();
        extras->properties.push_back({"NOTE", "", "P" + std::to_string(i + 1)});
        column.Set(i, extras, 5);
      }
    }
    const ExtrasColumn* Extras() const override { return &column; }
    ExtrasColumn column;
  } cards;
  // Numbers 5, 1 and 4 come in book order 1, 4, 5, so extras position 0 is record 1, position 1 is
  // record 4 and position 2 is record 5.
  const ChosenRecordSource chosen(cards, {5, 1, 4});
  ASSERT_NE(chosen.Extras(), nullptr);
  EXPECT_EQ(chosen.Extras()->Get(0), nullptr);  // record 1 has none
  ASSERT_NE(chosen.Extras()->Get(1), nullptr);
  EXPECT_EQ(chosen.Extras()->Get(1)->Value("NOTE"), "P4");
  ASSERT_NE(chosen.Extras()->Get(2), nullptr);
  EXPECT_EQ(chosen.Extras()->Get(2)->Value("NOTE"), "P5");
}

}  // namespace
}  // namespace cimtekercs
