// Reads arbitrary bytes as a vCard file; every record read must come back whole through both
// written versions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "interchange/importerror.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardwriter.h"

using namespace cimtekercs;
using namespace cimtekercs::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  interchange::ImportResult result;
  try {
    // Input that ReadVCards rejects with ImportError ends the run.
    result = interchange::ReadVCards(Bytes(data, size));
  } catch (const interchange::ImportError&) {
    return 0;
  }
  std::size_t total = TouchReport(result);
  for (const TAdatlap& record : result.records) {
    // Records without text are left out of the round trip.
    if (!HasText(record)) continue;
    for (const auto version : {interchange::VCardVersion::V3, interchange::VCardVersion::V4}) {
      std::string card;
      interchange::AppendVCard(card, record, version);
      const auto back = interchange::ReadVCards(card);
      // Each card, written in V3 and then V4 and read back alone, must give exactly one record
      // with the same texts.
      Expect(back.records.size() == 1 && SameTexts(back.records[0], record));
      total += card.size();
    }
  }
  return total == SIZE_MAX ? 1 : 0;
}
