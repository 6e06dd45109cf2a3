/*
 * Greedy grouping: boxes are taken nearest first, and each either opens a group or adds one to the
 * first group whose shown box it overlaps.
 */
#include "engine/render/tag_groups.h"

#include <algorithm>
#include <numeric>

namespace engine::render {

std::vector<TagGroup> groupTags(const std::vector<TagBox>& boxes, float reserve) {
  std::vector<int> byDepth(boxes.size());
  std::iota(byDepth.begin(), byDepth.end(), 0);
  // Stable, so equal depths keep their input order.
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [&](int a, int b) { return boxes[std::size_t(a)].depth < boxes[std::size_t(b)].depth; });
  std::vector<TagGroup> groups;
  auto overlaps = [&](const TagBox& a, const TagBox& b) {
    // With a reserve of 20, boxes side by side collide once the gap between them is under 20.
    const float half = reserve / 2;  // a grown tag stays centred over its racer
    return a.x - half < b.x + b.w + half && b.x - half < a.x + a.w + half && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (int i : byDepth) {
    const TagBox& box = boxes[std::size_t(i)];
    auto into = std::find_if(groups.begin(), groups.end(),
                             [&](const TagGroup& g) { return overlaps(boxes[std::size_t(g.shown)], box); });
    if (into != groups.end())
      ++into->merged;
    else
      groups.push_back({i, 0});
  }
  return groups;
}

}  // namespace engine::render
