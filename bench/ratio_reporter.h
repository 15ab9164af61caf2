// A console reporter that also remembers each benchmark's time, so a run can end with ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace cimtekercs::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      // With repetitions the mean (reported after the runs) stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
        seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints measured / baseline with the goal; a missing benchmark (filtered out) prints nothing.
  void PrintRatio(const std::string& measured, const std::string& baseline, const char* goal) const {
    const auto m = seconds_.find(measured);
    const auto b = seconds_.find(baseline);
    if (m == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
    std::printf("%-28s / %-28s = %6.2f  (%s)\n", measured.c_str(), baseline.c_str(),
                m->second / b->second, goal);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace cimtekercs::bench
