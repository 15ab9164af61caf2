// cimtekercs-cli sort: a book's records in Hungarian name order. The order is worked out by
// cimtekercs-cli-sort, the one part of the tool that loads the collation library.
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/helperprogram.h"

namespace cimtekercs::cli {
namespace {

int RunSortHelper(const std::vector<std::string>& args) {
  std::vector<std::string> command_line = {"sort"};
  command_line.insert(command_line.end(), args.begin(), args.end());
  return ExecHelper("cimtekercs-cli-sort", command_line);
}

}  // namespace

const Command& SortCommand() {
  static const Command command{
      "sort", "reorder a book's records by name, in Hungarian order",
      "usage: cimtekercs-cli sort BOOK\n"
      "\n"
      "Reorders the records of BOOK by surname, then given name, then prefixes, in\n"
      "Hungarian alphabetical order: cs, dz, dzs, gy, ly, ny, sz, ty and zs are letters\n"
      "of their own (c < cs < d), ö and ő come after o and ü and ű after u, other\n"
      "accents count only between names with the same letters, and case last. Records\n"
      "with equal names keep their order. BOOK is saved whole, through a new file that\n"
      "replaces it only when complete; a BOOK already in order is not written. Another\n"
      "writer of BOOK is waited for up to 10 seconds. Exit status 0, 1 on an error of\n"
      "the book (nothing is written then), 2 on bad usage.\n",
      RunSortHelper};
  return command;
}

}  // namespace cimtekercs::cli
