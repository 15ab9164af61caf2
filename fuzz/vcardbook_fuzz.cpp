// Reads arbitrary bytes as a vCard book, as a whole and as the book's open does it; saving it and
// reading it back must give the same records and the same properties, and saving that again the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"

using namespace cimtekercs;
using namespace cimtekercs::fuzzing;

namespace {

RecordStore StoreOf(const interchange::ImportResult& book, ExtrasColumn& extras) {
  RecordStore store;
  for (std::size_t i = 0; i < book.records.size(); ++i) {
    TAdatlap& record = store.AppendZeroed();
    std::memcpy(&record, &book.records[i], offsetof(TAdatlap, prev));
    extras.Set(i, book.extras[i], store.Size());
  }
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = interchange::ReadVCardBook(Bytes(data, size));
  ExtrasColumn first_extras;
  const RecordStore first_store = StoreOf(first, first_extras);
  const std::string saved = interchange::WriteVCardBook(first_store, first_extras);

  // The book's own open takes the records batch by batch: the same records, the same damage; a
  // card a stopped writer left torn at the end is no record there, only named.
  RecordStore opened;
  ExtrasColumn opened_extras;
  const auto read = interchange::LoadVCardBook(Bytes(data, size), opened, opened_extras, true);
  Expect(read.torn_at.has_value() == !read.torn_end.empty());
  Expect(read.torn_at.value_or(0) <= size);
  if (!read.torn_at) {
    Expect(read.damage == first.damage);
    Expect(opened.Size() == first.records.size());
    for (std::size_t i = 0; i < opened.Size() && i < first.records.size(); ++i) {
      Expect(SameTexts(opened[i], first.records[i]));
    }
  }

  const auto second = interchange::ReadVCardBook(saved);
  Expect(second.damage.empty());
  Expect(second.records.size() == first.records.size());
  for (std::size_t i = 0; i < first.records.size() && i < second.records.size(); ++i) {
    Expect(SameTexts(first.records[i], second.records[i]));
    TExtras a = *first.extras[i];
    TExtras b = *second.extras[i];
    a.Remove("VERSION");  // the writer's own version line
    b.Remove("VERSION");
    Expect(a.properties == b.properties);
    Expect(a.whole == b.whole);
  }
  ExtrasColumn second_extras;
  const RecordStore second_store = StoreOf(second, second_extras);
  Expect(interchange::WriteVCardBook(second_store, second_extras) == saved);
  return 0;
}
