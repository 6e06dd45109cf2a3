// Pictures of --size: bounded by memory and by what the GL context can draw into.

#include <gtest/gtest.h>

#include <string>

#include "window_host.h"

namespace {

// Compares the whole message, empty when the size fits. The area bound is inclusive: 8192x4096 is
// exactly 33554432 pixels and passes, while 8193x4096 has 4096 more and fails though its sides
// fit. A largest side of 0 sets no limit on the sides, but the area bound still holds, as
// 16384x16384 shows.
TEST(PictureSize, BeyondTheMemoryBoundOrTheContextsLargestSideIsAnErrorOfTheOption) {
  const struct {
    int width, height, largestSide;
    std::string problem;
  } cases[] = {
      {1280, 720, 0, ""},
      {8192, 4096, 0, ""},
      {8192, 4096, 8192, ""},
      {7680, 4320, 16384, ""},
      {16384, 16384, 0, "--size 16384x16384 is too large a picture: at most 33554432 pixels in all (8192x4096)"},
      {8193, 4096, 16384, "--size 8193x4096 is too large a picture: at most 33554432 pixels in all (8192x4096)"},
      {4096, 4096, 4096, ""},
      {4097, 16, 4096, "--size 4097x16 is too large for this GL context: at most 4096 pixels a side"},
      {16, 4097, 4096, "--size 16x4097 is too large for this GL context: at most 4096 pixels a side"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(player::pictureSizeProblem(c.width, c.height, c.largestSide), c.problem)
        << c.width << "x" << c.height << " within " << c.largestSide;
}

}  // namespace
