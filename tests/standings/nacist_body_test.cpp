/*
 * Checks how a standings marker turns a racer's points into the z of its object. Each test puts
 * points in the store under a code, gives the component that code in a, runs a frame and reads
 * back the position and body, where the component leaves the points it read.
 */
#include <gtest/gtest.h>

#include <limits>

#include "displays/standings/nacist_body.h"
#include "standings_fixture.h"

namespace {

using marbles::nacist_body;
using platform::Vec3;
using standingstest::StandingsTest;

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class Marker : public StandingsTest {};

TEST_F(Marker, PinsTheDepthByPoints) {
  // No row pins a marker at this depth, so finding it afterwards proves that z was not written.
  constexpr float kUnmoved = 99.5f;
  // From 1 to 30 points the depth is points - 13, so 12 gives -1 and 30 gives 17. Zero breaks the
  // line with -12.46 where the formula would give -13.
  const struct {
    const char* name;
    std::int32_t points;
    bool stored;
    float depth;
  } cases[] = {
      {"never scored", 0, false, -12.46f},
      {"stored zero", 0, true, -12.46f},
      {"one point", 1, true, -12},
      {"two", 2, true, -11},
      {"twelve", 12, true, -1},
      {"thirteen stands at zero", 13, true, 0},
      {"fourteen", 14, true, 1},
      {"thirty, the last pinned", 30, true, 17},
      {"thirty-one is left alone", 31, true, kUnmoved},
      {"negative is left alone", -1, true, kUnmoved},
      {"integer limit is left alone", std::numeric_limits<std::int32_t>::max(), true, kUnmoved},
      {"lowest integer is left alone", std::numeric_limits<std::int32_t>::min(), true, kUnmoved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the "never scored" row could find points left by an earlier test or row.
    store().DeleteAll();
    if (c.stored) store().SetInt("bra", c.points);
    platform::Object marker = rt->create("bra");
    marker->setPosition({4, 2, kUnmoved});
    auto& m = marker->add<nacist_body>();
    m.a = "bra";
    rt->frame();
    EXPECT_EQ(marker->position(), (Vec3{4, 2, c.depth}));
    // The points are read into body even when they are out of range and the marker stays put.
    EXPECT_EQ(m.body, c.points);
    marker->destroy();
    rt->frame();
  }
}

TEST_F(Marker, FollowsThePointsAndKeepsMotionAlongXAndY) {
  store().SetInt("usa", 5);
  platform::Object marker = rt->create("usa");
  auto& m = marker->add<nacist_body>();
  m.a = "usa";
  rt->frame();
  EXPECT_EQ(marker->position().z, -8);
  store().SetInt("usa", 10);
  // Only z is replaced: 10 - 13 puts it at -3, while the new x and y stay.
  marker->setPosition({-3, 7, 40});  // moved by the scene between frames
  rt->frame();
  EXPECT_EQ(marker->position(), (Vec3{-3, 7, -3}));
}

// Between frames the store may change nothing while the marker's code or its points are written
// by code: the next frame reads the points again, as a frame always does.
TEST_F(Marker, ReadsThePointsAgainAfterItsFieldsAreWritten) {
  store().SetInt("usa", 5);
  store().SetInt("cze", 20);
  platform::Object marker = rt->create("usa");
  auto& m = marker->add<nacist_body>();
  m.a = "usa";
  rt->frame();
  ASSERT_EQ(marker->position().z, -8);
  // The steps build on each other. In the third the code is still "cze", so the 3 written into
  // body is overwritten with 20 and the depth stays 20 - 13 = 7.
  const struct {
    const char* name;
    const char* code;   // written into a; nullptr leaves it
    std::int32_t body;  // written into body; -100 leaves it
    float depth;
    std::int32_t read;
  } steps[] = {
      {"nothing written", nullptr, -100, -8, 5},
      {"another code", "cze", -100, 7, 20},
      {"the points field", nullptr, 3, 7, 20},
      {"back to the first code", "usa", -100, -8, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.code) m.a = s.code;
    if (s.body != -100) m.body = s.body;
    rt->frame();
    EXPECT_EQ(marker->position().z, s.depth);
    EXPECT_EQ(m.body, s.read);
  }
}

}  // namespace
