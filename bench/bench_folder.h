// Where benchmarks write: next to the build, or under CIMTEKERCS_BENCH_DIR, on a real disk (a tmpfs
// would make fsync free). One folder per run; the run removes it at its end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace cimtekercs::bench {

inline std::string BenchFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("CIMTEKERCS_BENCH_DIR");
    std::string pattern = std::string(base ? base : ".") + "/cimtekercs-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

}  // namespace cimtekercs::bench
