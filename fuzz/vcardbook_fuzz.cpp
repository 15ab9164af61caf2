// Reads arbitrary bytes as a vCard book, as a whole and as the book's open does it; saving it and
// reading it back must give the same records and the same properties, and saving that again the
// same bytes; so must a save that writes the cards nothing changed as they came.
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

  // Opened to be saved again (each card's bytes kept where the writer would write others), and
  // saved with nothing changed: read back, the same records and properties, and saved again, the
  // same bytes.
  RecordStore kept;
  ExtrasColumn kept_extras;
  const auto kept_read = interchange::LoadVCardBook(Bytes(data, size), kept, kept_extras,
                                                    /*give_uids=*/false, /*keep_bytes=*/true);
  if (!kept_read.damage.empty()) return 0;  // a damaged book is never saved over its file
  const std::string as_read = interchange::WriteVCardBook(kept, kept_extras, /*as_read=*/true);
  RecordStore again;
  ExtrasColumn again_extras;
  const auto again_read = interchange::LoadVCardBook(as_read, again, again_extras, false, true);
  Expect(again_read.damage.empty() && again_read.torn_end.empty());
  Expect(again.Size() == kept.Size());
  for (std::size_t i = 0; i < again.Size() && i < kept.Size(); ++i) {
    Expect(SameTexts(again[i], kept[i]));
    Expect(again_extras.Get(i) != nullptr && kept_extras.Get(i) != nullptr &&
           again_extras.Get(i)->properties == kept_extras.Get(i)->properties);
  }
  Expect(interchange::WriteVCardBook(again, again_extras, true) == as_read);
  return 0;
}
