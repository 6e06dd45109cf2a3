// Name tags that would overlap merge into the nearest racer's, which counts the others.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/tag_groups.h"

namespace {

using engine::render::groupTags;
using engine::render::TagBox;

// The expected groups come nearest first: shown is an index into boxes, merged the number of other
// tags folded into that one. In the first case box 1, at distance 4, therefore precedes box 0, at
// 5.
struct Case {
  const char* what;
  std::vector<TagBox> boxes;
  std::vector<std::pair<int, int>> groups;  // shown, merged
};

TEST(TagGroups, OverlappingTagsMergeIntoTheNearestAndApartTheyStay) {
  // Extra width a tag needs beside it: the first ends at x 50, so a neighbour at 60 merges and one
  // at 71 stays. Height gets no such margin.
  constexpr float kReserve = 20;
  const Case cases[] = {
      {"apart", {{0, 0, 50, 20, 5}, {100, 0, 50, 20, 4}}, {{1, 0}, {0, 0}}},
      {"a pack on one spot", {{0, 0, 50, 20, 5}, {5, 2, 50, 20, 3}, {10, 4, 50, 20, 9}}, {{1, 2}}},
      {"too close for the +N to fit", {{0, 0, 50, 20, 5}, {60, 0, 50, 20, 6}}, {{0, 1}}},
      {"far enough for it", {{0, 0, 50, 20, 5}, {71, 0, 50, 20, 6}}, {{0, 0}, {1, 0}}},
      {"one above the other", {{0, 0, 50, 20, 5}, {0, 20, 50, 20, 6}}, {{0, 0}, {1, 0}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto groups = groupTags(c.boxes, kReserve);
    ASSERT_EQ(groups.size(), c.groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].shown, c.groups[i].first);
      EXPECT_EQ(groups[i].merged, c.groups[i].second);
    }
  }
}

}  // namespace
