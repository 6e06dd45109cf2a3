/*
 * Checks the runtime's two clocks, scaled and real, and its seeded random draws. Each frame adds a
 * fixed duration to real time and that duration times the time scale to scaled time, so expected
 * values follow from frame counts alone. Tests that need other options or a seed replace the
 * runtime first, which also resets its clocks and draws.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

TEST_F(RuntimeTest, TimeScaleZeroFreezesScaledTimeButNotRealTime) {
  Spy& s = spy("timer", "t");
  int runs = 0;
  s.repeat(0.05f, 0.0f, [&runs] { ++runs; });
  rt->setTimeScale(0);
  rt->frames(30);
  EXPECT_EQ(rt->deltaTime(), 0.0f);
  EXPECT_EQ(runs, 0);
  EXPECT_NEAR(rt->realtimeSinceLaunch(), 30.0 / 60, 1e-9);
  EXPECT_NEAR(rt->realDeltaTime(), 1.0 / 60, 1e-12);
  rt->setTimeScale(2);
  // The first of these frames reaches only .0333 s, short of the .05 s delay; the second passes
  // it.
  rt->frames(2);
  EXPECT_NEAR(rt->deltaTime(), 2.0 / 60, 1e-6);
  EXPECT_EQ(runs, 1);  // 2 frames at scale 2 reach .0667 s of scaled time
}

TEST_F(RuntimeTest, TimeScaleSurvivesSceneLoadsAndRejectsNonsense) {
  rt->addScene("A", R"({"objects": []})");
  // Set before the start, so a load that reset the scale to 1 would show.
  rt->setTimeScale(0);
  ASSERT_TRUE(rt->start("A"));
  rt->frame();
  EXPECT_EQ(rt->timeScale(), 0.0f);
  for (float bad : {-1.0f, std::nanf(""), INFINITY}) {
    rt->setTimeScale(bad);
    EXPECT_EQ(rt->timeScale(), 0.0f);
  }
  EXPECT_EQ(testsupport::countLines(logs, platform::LogLevel::Warning, "time scale"), 3);
}

TEST_F(RuntimeTest, FixedFrameDurationDrivesBothClocks) {
  engine::RuntimeOptions o = options();
  o.frameSeconds = 0.25;
  restart(std::move(o));
  rt->setTimeScale(0.5f);
  rt->frames(4);
  // Four frames of 0.25 s make 1.0 s of real time; the scale of 0.5 halves only the scaled step,
  // to 0.125 s.
  EXPECT_DOUBLE_EQ(rt->realtimeSinceLaunch(), 1.0);
  EXPECT_FLOAT_EQ(rt->deltaTime(), 0.125f);
  EXPECT_EQ(rt->frameCount(), 4u);
}

TEST_F(RuntimeTest, RandomRangeIsInclusiveAndSeeded) {
  auto draws = [&](std::uint64_t seed) {
    // A fresh runtime for each call, so the draws depend on the seed and not on earlier calls.
    restartWithSeed(seed);
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) out.push_back(rt->randomRange(1, 3));
    return out;
  };
  const std::vector<int> a = draws(7);
  EXPECT_EQ(a, draws(7));
  EXPECT_NE(a, draws(8));
  // Both bounds must turn up among the 200 draws; with the seed fixed, the outcome is the same on
  // every run.
  EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(rt->randomRange(5, 5), 5);
  const int swapped = rt->randomRange(9, 4);
  EXPECT_GE(swapped, 4);
  EXPECT_LE(swapped, 9);
}

// Each scene load draws from its own stream: a tournament's tracks (or one track loaded twice)
// draw afresh, a load's draws do not depend on how much the scenes before it drew, and the
// same seed replays every load's draws. Golden for seed 7.
TEST_F(RuntimeTest, EachSceneLoadDrawsItsOwnStreamAndTheSeedReplaysThem) {
  auto drawsPerLoad = [&](std::uint64_t seed, int extraInFirst = 0) {
    restartWithSeed(seed);
    rt->addScene("A", R"({"objects": []})");
    std::vector<std::vector<int>> loads;
    for (int load = 0; load < 3; ++load) {
      EXPECT_TRUE(rt->start("A"));
      std::vector<int> draws;
      for (int i = 0; i < 8; ++i) draws.push_back(rt->randomRange(1, 7));
      // Draws made after the eight recorded ones, in the first load only: if loads shared one
      // stream, the second and third would shift and differ from the golden rows.
      for (int i = 0; load == 0 && i < extraInFirst; ++i) rt->randomRange(1, 7);
      loads.push_back(draws);
    }
    return loads;
  };
  const std::vector<std::vector<int>> a = drawsPerLoad(7);
  const std::vector<std::vector<int>> golden{
      {6, 7, 2, 7, 7, 1, 7, 1}, {5, 3, 7, 1, 3, 5, 4, 6}, {1, 7, 3, 2, 7, 5, 2, 1}};
  EXPECT_EQ(a, golden);
  EXPECT_NE(a[0], a[1]);
  EXPECT_NE(a[1], a[2]);
  EXPECT_EQ(a, drawsPerLoad(7));
  EXPECT_EQ(a, drawsPerLoad(7, 100));
  EXPECT_NE(a, drawsPerLoad(8));
}

}  // namespace
}  // namespace runtimetest
