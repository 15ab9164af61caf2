// A console reporter that also remembers each benchmark's time, so a run can end with ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace cimtekercs::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      // With repetitions (--benchmark_repetitions=N) the median stands for the benchmark: one
      // noisy run moves a mean far more than it moves the median.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        singles_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints measured / baseline with the goal; a missing benchmark (filtered out) prints nothing.
  void PrintRatio(const std::string& measured, const std::string& baseline, const char* goal) const {
    const double m = Seconds(measured);
    const double b = Seconds(baseline);
    if (m <= 0 || b <= 0) return;
    std::printf("%-28s / %-28s = %6.2f  (%s%s)\n", measured.c_str(), baseline.c_str(), m / b, goal,
                medians_.empty() ? "; one run: repeat for medians" : "; medians");
  }

 private:
  double Seconds(const std::string& name) const {
    if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
    if (const auto it = singles_.find(name); it != singles_.end()) return it->second;
    return 0;
  }

  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

// A ratio a run ends with: measured / baseline, and what it is held against.
struct TRatio {
  const char* measured;
  const char* baseline;
  const char* goal;
};

// Runs the benchmarks chosen on the command line (benchmark::Initialize has read it), then prints
// the ratios of those that ran.
inline void RunAndPrintRatios(std::initializer_list<TRatio> ratios) {
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const TRatio& ratio : ratios) reporter.PrintRatio(ratio.measured, ratio.baseline, ratio.goal);
  benchmark::Shutdown();
}

}  // namespace cimtekercs::bench
