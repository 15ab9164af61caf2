// Where benchmarks write: next to the build, or under CIMTEKERCS_BENCH_DIR, on a real disk (a tmpfs
// would make fsync free). One folder per run, the versions its saves keep inside it; the run
// removes it at its end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace cimtekercs::bench {

inline std::string BenchFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("CIMTEKERCS_BENCH_DIR");
    std::string pattern = std::string(base ? base : ".") + "/cimtekercs-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    // Absolute: the programs take XDG_DATA_HOME only when it is.
    pattern = std::filesystem::absolute(pattern).lexically_normal().string();
    // The versions that full saves keep stay in the run's folder, never in the user's home.
    ::setenv("XDG_DATA_HOME", (pattern + "/data-home").c_str(), 1);
    return pattern;
  }();
  return folder;
}

}  // namespace cimtekercs::bench
