// cimtekercs-cli-sort: run by cimtekercs-cli for its sort command, as `cimtekercs-cli-sort sort
// BOOK`, with the command's own checks, texts and exit statuses.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/changebook.h"
#include "cli/climain.h"
#include "cli/command.h"
#include "cli/readbook.h"
#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/bookrewrite.h"
#include "phonebook/filerecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/namesort.h"
#include "phonebook/recordstore.h"

namespace {

using namespace cimtekercs;
using namespace cimtekercs::cli;

int RunSort(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  if (args.Positionals().size() != 1) throw UsageError("sort takes exactly one BOOK");
  const std::string& path = args.Positionals()[0];
  if (KeepsExtras(path)) {
    // A vCard book is loaded with its extras, which move with their records.
    return ChangeBook(path, [](TAdatlapLista& book) {
      const std::vector<std::size_t> order = NameOrder(book);
      if (!IsIdentityOrder(order)) book.Reorder(order);
      return true;
    });
  }
  return ReportingBookErrors([&] {
    // One writer at a time: the book's lock is held from reading to the end of the save.
    RecordFile file = OpenLockedBook(path, kCliLockWait);
    const std::size_t records = WholeRecords(file);
    // The records stream past once for their keys; keys and numbers are sorted, and the records
    // are written in their new order straight from the file's pages, never copied into memory
    // first. A book already in order is not written.
    const std::vector<std::size_t> order = NameOrder(FileRecordSource(file));
    if (order.size() != records) throw TIOError(kReadBeyondEnd);  // the file shrank meanwhile
    if (!IsIdentityOrder(order)) WriteBookInOrder(file, path, order);
    return kExitOk;
  });
}

}  // namespace

int main(int argc, char** argv) {
  Command sort = SortCommand();
  sort.run = RunSort;
  return CliMain({&sort}, argc, argv);
}
