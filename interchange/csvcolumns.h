// The program's own CSV columns: every field and every slot of the record, Hungarian headings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cimtekercs::interchange {

// vnev, knev, tartalek, enev, orszag, varos, irsz, utca, hazsz, then tel 1..10, email 1..5,
// web 1..10: 34 columns in record order.
const std::vector<std::string>& OwnColumnHeadings();
inline constexpr std::size_t kOwnSingleFields = 9;

// The column a heading names (trimmed, letters in any case), if it is one of the program's own.
std::optional<std::size_t> OwnColumn(std::string_view heading);

}  // namespace cimtekercs::interchange
