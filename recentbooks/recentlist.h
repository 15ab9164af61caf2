// The books opened or saved last, newest first, as File > "Legutóbbi címtekercsek" lists them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cimtekercs::recentbooks {

inline constexpr std::size_t kMostRecentBooks = 10;

// `list` with `path` first: its earlier place, and those past the last `most`, left out.
std::vector<std::string> WithRecentBook(std::vector<std::string> list, const std::string& path,
                                        std::size_t most = kMostRecentBooks);

// The menu item of the `number`th book (from 1): its number, the access key on its last digit,
// then the path, whose ampersands show as themselves.
std::string RecentItemText(std::size_t number, const std::string& path);

}  // namespace cimtekercs::recentbooks
