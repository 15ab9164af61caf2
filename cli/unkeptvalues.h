// What the record would not keep of the values given to add and edit: characters it has no byte
// for, broken UTF-8, more entries than a list has slots. Such a value is refused unless --cut.
#pragma once

#include <optional>
#include <string>

#include "cli/args.h"

namespace cimtekercs::cli {

// The first value of the record's options that the record cannot keep as given, said as
// `--vnev "日本語": 日 (U+65E5) is not in the record's character set`; none when every value
// can be kept (a value longer than its field is the commands' own check).
std::optional<std::string> FirstUnkeptValue(const Args& args);

}  // namespace cimtekercs::cli
