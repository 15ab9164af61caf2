/*
 * Keeps the recent-books list newest first, with no duplicates and capped at a given count, and
 * formats each entry as a menu label.
 */
#include "recentbooks/recentlist.h"

#include <algorithm>

namespace cimtekercs::recentbooks {

std::vector<std::string> WithRecentBook(std::vector<std::string> list, const std::string& path,
                                        std::size_t most) {
  if (path.empty()) return list;
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  list.insert(list.begin(), path);
  if (list.size() > most) list.resize(most);
  return list;
}

std::string RecentItemText(std::size_t number, const std::string& path) {
  const std::string digits = std::to_string(number);
  // Number 12 gives "1&2 ", so the access key is the last digit; each ampersand in the path is
  // doubled.
  std::string shown = digits.substr(0, digits.size() - 1) + '&' + digits.back() + ' ';
  for (const char c : path) {
    if (c == '&') shown += '&';
    shown += c;
  }
  return shown;
}

}  // namespace cimtekercs::recentbooks
