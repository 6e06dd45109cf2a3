// The window's frame cap: on where vsync is missing or ignored, off where it paces the frames.

#include "frame_pacer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using player::FramePacer;

// Frames of busy seconds each, on a 60 Hz display: whether the pacer caps them after the probe,
// and the pause it asks for then.
TEST(FramePacer, CapsWhereVsyncIsMissingOrIgnored) {
  constexpr double kRefresh = 1.0 / 60;
  const struct {
    const char* name;
    bool vsyncSet;
    double busy;
    bool capped;
  } cases[] = {
      {"vsync paces the frames", true, kRefresh, false},
      {"vsync accepted but ignored (a virtual X server)", true, 0.002, true},
      {"no vsync", false, 0.002, true},
      {"no vsync and frames slower than a refresh", false, 0.030, true},
      {"vsync and slow frames", true, 0.030, false},
  };
  for (const auto& c : cases) {
    FramePacer pacer(c.vsyncSet, 60);
    double pause = 0;
    for (int i = 0; i < FramePacer::kProbeFrames; ++i) pause = pacer.pauseAfter(c.busy);
    EXPECT_EQ(pacer.capped(), c.capped) << c.name;
    EXPECT_NEAR(pause, c.capped ? std::max(0.0, kRefresh - c.busy) : 0.0, 1e-12) << c.name;
    EXPECT_EQ(pacer.why().empty(), !c.capped) << c.name;
  }
}

// A few slow frames in the probe (the first frames' shader compiles) do not hide a missing vsync.
TEST(FramePacer, AFewSlowFramesInTheProbeDoNotDecide) {
  FramePacer pacer(true, 0);  // an unknown rate is taken as 60 Hz
  EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 60);
  for (int i = 0; i < FramePacer::kProbeFrames; ++i) pacer.pauseAfter(i < 5 ? 0.5 : 0.001);
  EXPECT_TRUE(pacer.capped());
  EXPECT_THAT(pacer.why(), ::testing::HasSubstr("vsync is not in effect"));
}

}  // namespace
