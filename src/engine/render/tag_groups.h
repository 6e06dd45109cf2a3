#pragma once

// Racers' name tags that would overlap on the screen: a pack's tags merge into the nearest
// racer's, which then reads "cze +3", so every tag drawn can be read.

#include <vector>

namespace engine::render {

struct TagBox {
  float x = 0, y = 0, w = 0, h = 0;  // window pixels, its text alone
  float depth = 0;                   // from the camera: the nearest keeps its tag
};

struct TagGroup {
  int shown = 0;   // the tag drawn, an index into the boxes
  int merged = 0;  // how many others it stands for
};

// reserve: the width kept free beside every tag for the "+N" that merging may add, so a tag
// that grows never runs into another.
std::vector<TagGroup> groupTags(const std::vector<TagBox>& boxes, float reserve);

}  // namespace engine::render
