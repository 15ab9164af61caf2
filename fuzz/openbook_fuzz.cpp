// Opens arbitrary bytes as a book and reads every text of every record the way the program does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/ioerror.h"

namespace {

using namespace cimtekercs;

// Sums the converted sizes so the reads are not discarded. Fields go through ansitext::ToUtf8 and
// slot lists through ReadSlotList, as the program reads them.
std::size_t Touch(const TAdatlap& r) {
  std::size_t total = 0;
  for (const auto view : {r.vnev.View(), r.knev.View(), r.enev.View(), r.orszag.View(),
                          r.varos.View(), r.irsz.View(), r.utca.View(), r.hazsz.View()}) {
    total += ansitext::ToUtf8(view).size();
  }
  for (const auto& text : ReadSlotList(r.tel)) total += text.size();
  for (const auto& text : ReadSlotList(r.email)) total += text.size();
  for (const auto& text : ReadSlotList(r.web)) total += text.size();
  // Indices 0 through 11 are asked of Tel, Email and Web, whatever the slot lists hold.
  for (std::size_t n = 0; n <= 11; ++n) total += r.Tel(n).size() + r.Email(n).size() + r.Web(n).size();
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The in-memory file gets a path under /proc/self/fd for OpenBook; if none can be made, the
  // input is skipped.
  const int fd = ::memfd_create("book", 0);
  if (fd < 0) return 0;
  std::size_t done = 0;
  // The loop handles short writes; on an error, only what was written is opened.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  TAdatlapLista book;
  try {
    book.OpenBook("/proc/self/fd/" + std::to_string(fd));
  } catch (const TIOError&) {
    // A damaged book still holds its whole records.
  }
  std::size_t total = 0;
  // Records are read even after OpenBook threw.
  for (std::size_t i = 0; i < book.ListSize(); ++i) total += Touch(book.Record(i));
  book.MoveLast();
  // size % 7 gives jump targets 0 through 6.
  book.UgrasAdottSzamura(static_cast<std::int32_t>(size % 7));
  total += book.StatusText().size();
  total += ansitext::FromUtf8(std::string(reinterpret_cast<const char*>(data), size)).size();
  book.ClearBook();
  ::close(fd);
  // Comparing with SIZE_MAX keeps total in use; the result is 1 only if it reaches that value.
  return total == SIZE_MAX ? 1 : 0;
}
