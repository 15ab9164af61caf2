// cimtekercs-cli-sort: run by cimtekercs-cli for its sort command, as `cimtekercs-cli-sort sort
// BOOK`, with the command's own checks, texts and exit statuses.
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/changebook.h"
#include "cli/climain.h"
#include "cli/command.h"
#include "phonebook/namesort.h"

namespace {

using namespace cimtekercs;
using namespace cimtekercs::cli;

int RunSort(const std::vector<std::string>& raw) {
  const Args args(raw, {}, {});
  if (args.Positionals().size() != 1) throw UsageError("sort takes exactly one BOOK");
  return ChangeBook(args.Positionals()[0], [](TAdatlapLista& book) {
    const std::vector<std::size_t> order = NameOrder(book);
    if (!IsIdentityOrder(order)) book.Reorder(order);
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  Command sort = SortCommand();
  sort.run = RunSort;
  return CliMain({&sort}, argc, argv);
}
