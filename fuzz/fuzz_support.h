// What the contact readers' fuzz targets share: the bytes as a view, and the check that a record
// written out comes back with the same texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "interchange/importreport.h"
#include "phonebook/adatlap.h"

namespace cimtekercs::fuzzing {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline bool SameTexts(const TAdatlap& a, const TAdatlap& b) {
  return std::memcmp(&a, &b, offsetof(TAdatlap, prev)) == 0;
}

inline bool HasText(const TAdatlap& record) {
  return !SameTexts(record, TAdatlap::Zeroed());
}

// Every text of the report is built, as the window and the command line show it.
inline std::size_t TouchReport(const interchange::ImportResult& result) {
  std::size_t total = result.Summary().size();
  for (const auto& line : result.Details()) total += line.size();
  return total;
}

// A failed round trip is a finding: it stops the run with the input that caused it, and names
// the check that failed.
inline void Expect(bool holds, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "check failed: %s:%d\n", file, line);
  std::abort();
}

}  // namespace cimtekercs::fuzzing
