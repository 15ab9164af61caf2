// export --group: only the members of one group of a vCard book are written.
#pragma once

#include <functional>
#include <string>

#include "interchange/textsink.h"
#include "phonebook/recordsource.h"

namespace cimtekercs::cli {

// Writes the records of BOOK (`book_path`) in group `group` (UTF-8, as the detailed search's
// --group finds them) through `write`, to `out_path`, or to standard output when it is empty.
// Exits as a search does: 0 with members written, 1 without (the not-found message on standard
// error, nothing written), 2 when the book cannot be read whole or the output not written.
using GroupWriter =
    std::function<void(const RecordSource& records, const interchange::TextSink& sink)>;
int ExportGroup(const std::string& book_path, const std::string& group, const std::string& out_path,
                const GroupWriter& write);

}  // namespace cimtekercs::cli
