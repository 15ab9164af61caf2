// The rule of the recent books' list: newest first, each once, at most ten; the items' texts.
#include "recentbooks/recentlist.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cimtekercs::recentbooks {
namespace {

TEST(RecentList, NewestFirstEachOnceAtMostTen) {
  std::vector<std::string> list;
  for (int i = 1; i <= 12; ++i) list = WithRecentBook(list, "/k/" + std::to_string(i) + ".cir");
  ASSERT_EQ(list.size(), kMostRecentBooks);
  EXPECT_EQ(list.front(), "/k/12.cir");
  EXPECT_EQ(list.back(), "/k/3.cir");
  // One already listed moves to the front, and is not listed twice.
  list = WithRecentBook(list, "/k/7.cir");
  ASSERT_EQ(list.size(), kMostRecentBooks);
  EXPECT_EQ(list[0], "/k/7.cir");
  EXPECT_EQ(list[1], "/k/12.cir");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/k/7.cir"), 1);
  EXPECT_EQ(list.back(), "/k/3.cir");
  EXPECT_EQ(WithRecentBook(list, ""), list) << "no file, no entry";
}

TEST(RecentList, ItemTextsCarryTheirNumberAsAccessKey) {
  const struct {
    std::size_t number;
    std::string path;
    std::string text;
  } cases[] = {
      {1, "/home/anna/család.cir", "&1 /home/anna/család.cir"},
      {10, "/k/b.vcf", "1&0 /k/b.vcf"},
      {2, "/k/Kiss & Nagy.cir", "&2 /k/Kiss && Nagy.cir"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecentItemText(c.number, c.path), c.text) << c.path;
}

}  // namespace
}  // namespace cimtekercs::recentbooks
