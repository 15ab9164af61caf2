// Reads arbitrary bytes as a CSV contact file; the records read must come back byte for byte
// through the program's own columns.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "interchange/csvreader.h"
#include "interchange/csvwriter.h"
#include "interchange/importerror.h"

using namespace cimtekercs;
using namespace cimtekercs::fuzzing;

// Input that ReadCsv rejects with ImportError is no finding; all records read must survive
// headings plus rows written with each separator, keeping their count and texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  interchange::ImportResult result;
  try {
    result = interchange::ReadCsv(Bytes(data, size));
  } catch (const interchange::ImportError&) {
    return 0;
  }
  // TouchReport builds every report text; its sum, with the written file sizes, feeds the return
  // value.
  std::size_t total = TouchReport(result);
  if (result.records.empty()) return 0;
  for (const char separator : {';', ',', '\t'}) {
    std::string file;
    interchange::AppendCsvHeadings(file, separator);
    for (const TAdatlap& record : result.records) {
      interchange::AppendCsvRow(file, record, separator);
    }
    // This read is outside the try, so an ImportError on the program's own output ends the run as
    // a finding.
    const auto back = interchange::ReadCsv(file);
    Expect(back.records.size() == result.records.size());
    for (std::size_t i = 0; i < back.records.size(); ++i) {
      Expect(SameTexts(back.records[i], result.records[i]));
    }
    total += file.size();
  }
  return total == SIZE_MAX ? 1 : 0;
}
