/*
 * Writes only one group's records: a detailed-search pattern that sets only the group finds them,
 * HitNumbers gathers their numbers, and a ChosenRecordSource over those numbers goes to the
 * caller's writer. The writer is aimed at standard output, or at an export file that takes the
 * book's mode. No hits print the not-found text and return failure; a book not read whole or a
 * failed write returns the usage status.
 */
#include "cli/export_group.h"

#include <unistd.h>

#include <iostream>

#include "cli/command.h"
#include "cli/readbook.h"
#include "interchange/contactio.h"
#include "phonebook/ansitext.h"
#include "phonebook/chosenrecordsource.h"
#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"
#include "search/searchrun.h"

namespace cimtekercs::cli {
namespace {

// Keeps the numbers of the rows the search reports, in the order they come.
class HitNumbers : public TRowSink {
 public:
  void Row(std::int32_t number, std::string_view, std::string_view) override {
    numbers.push_back(number);
  }
  std::vector<std::int32_t> numbers;
};

}  // namespace

int ExportGroup(const std::string& book_path, const std::string& group, const std::string& out_path,
                const GroupWriter& write) {
  TReszletesMinta minta;
  minta.csoport.Store(ansitext::FromUtf8(group));
  try {
    const ReadBook book(book_path);
    if (!book.Whole()) throw TIOError(kReadBeyondEnd);
    HitNumbers hits;
    DetailedSearch(book.Records(), 1, minta, TKeresesiFeltetelek{}, hits);
    if (hits.numbers.empty()) {
      std::cerr << kNotFoundText << '\n';
      return kExitFailure;
    }
    const ChosenRecordSource members(book.Records(), hits.numbers);
    if (out_path.empty()) {
      write(members, interchange::DescriptorSink(STDOUT_FILENO));
    } else {
      interchange::WriteExportFile(
          out_path, [&](const interchange::TextSink& sink) { write(members, sink); },
          CopyModeOf(book_path));
    }
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace cimtekercs::cli
