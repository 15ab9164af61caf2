// Menu bar layout by group index, on plain names.
#include "widgets/menumerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cimtekercs {
namespace {

using Menus = std::vector<GroupedMenu<std::string>>;
using Bar = std::vector<std::string>;

// Two frame menus share group 9; all three phone book menus are in group 1.
const Menus kFrame = {{0, "&File"}, {1, "&View"}, {9, "&Internet"}, {9, "&Help"}};
const Menus kPhoneBook = {{1, "&Edit"}, {1, "&View (book)"}, {1, "&Window"}};

TEST(MenuMerge, FrameAloneWithoutPhoneBook) {
  // With no child menus, the frame's menus are laid out as given.
  EXPECT_EQ(MergeMenus(kFrame, {}), (Bar{"&File", "&View", "&Internet", "&Help"}));
}

// The child's group 1 replaces every frame menu of group 1: "&View" goes, and the child's three
// menus stand where it stood.
TEST(MenuMerge, PhoneBookMenusReplaceTheFramesOfTheirGroup) {
  EXPECT_EQ(MergeMenus(kFrame, kPhoneBook),
            (Bar{"&File", "&Edit", "&View (book)", "&Window", "&Internet", "&Help"}));
}

TEST(MenuMerge, GroupsAreLaidOutInAscendingOrderWhateverTheListOrder) {
  struct Case {
    const char* what;
    Menus frame;
    Menus child;
    Bar bar;
  };
  // Groups are laid out by ascending index whatever the list order; a child group replaces all
  // frame menus sharing its index, order within a group is kept, and empty input gives an empty
  // bar.
  const Case cases[] = {
      {"child group the frame lacks stands in its place",
       kFrame,
       {{5, "&Tools"}},
       {"&File", "&View", "&Tools", "&Internet", "&Help"}},
      {"child group below every frame group comes first",
       {{3, "A"}, {7, "B"}},
       {{1, "C"}},
       {"C", "A", "B"}},
      {"child replaces the frame's last group only",
       kFrame,
       {{9, "&Window"}},
       {"&File", "&View", "&Window"}},
      {"unsorted input", {{9, "H"}, {0, "F"}, {1, "V"}}, {{1, "E"}, {0, "N"}}, {"N", "E", "H"}},
      {"order inside a group is kept",
       {{2, "b"}, {2, "a"}},
       {{1, "z"}, {1, "y"}},
       {"z", "y", "b", "a"}},
      {"nothing at all", {}, {}, {}},
  };
  // Each case's description labels its failure.
  for (const Case& c : cases) EXPECT_EQ(MergeMenus(c.frame, c.child), c.bar) << c.what;
}

}  // namespace
}  // namespace cimtekercs
