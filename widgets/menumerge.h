// Lays out the menu bar from the frame's menus and the active phone book window's menus by group
// index.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

namespace cimtekercs {

template <class Menu>
struct GroupedMenu {
  int group;
  Menu menu;
};

// Group indices are laid out in ascending order. Where the child has menus of an index, they stand
// there in their own order and the frame's menus of that index are left out; otherwise the frame's
// menus of that index stand there. Without a child the frame's menus stand alone.
template <class Menu>
std::vector<Menu> MergeMenus(const std::vector<GroupedMenu<Menu>>& frame,
                             const std::vector<GroupedMenu<Menu>>& child) {
  std::set<int> groups;
  for (const auto& m : frame) groups.insert(m.group);
  for (const auto& m : child) groups.insert(m.group);

  std::vector<Menu> bar;
  for (const int group : groups) {
    const bool child_has = std::any_of(child.begin(), child.end(),
                                       [group](const auto& m) { return m.group == group; });
    for (const auto& m : child_has ? child : frame) {
      if (m.group == group) bar.push_back(m.menu);
    }
  }
  return bar;
}

}  // namespace cimtekercs
