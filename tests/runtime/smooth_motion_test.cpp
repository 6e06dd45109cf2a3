// Physics moves in fixed steps of 1/60 s; the picture shows each body between its last two
// steps at the frame's time, so a body at a steady speed moves as far in every frame at any
// refresh rate, not by whole steps.

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

class SmoothMotionTest : public RuntimeTest {};

TEST_F(SmoothMotionTest, AMarbleAtASteadySpeedMovesEvenlyFromFrameToFrameAtAnyRefreshRate) {
  constexpr float kSpeed = 3;
  for (const double hz : {50.0, 60.0, 75.0, 144.0}) {
    SCOPED_TRACE(hz);
    engine::RuntimeOptions o = options();
    o.frameSeconds = 1 / hz;
    restart(std::move(o));
    rt->addScene("s", R"({"objects": [{"name": "m", "visual": {"shape": "sphere", "size": 0.5},
      "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]})");
    ASSERT_TRUE(rt->start("s")) << dumpLogs();
    rt->physics().setGravity({0, 0, 0});
    rt->physics().setLinearVelocity(rt->findByName("m").id(), {kSpeed, 0, 0});
    engine::DrawList list;
    std::vector<float> xs;
    for (int f = 0; f < 60; ++f) {
      rt->frame();
      rt->fillDrawList(list);
      ASSERT_EQ(list.items.size(), 1u);
      if (f >= 5) xs.push_back(list.items[0].pose.position.x);
    }
    std::vector<float> moved;
    for (std::size_t i = 1; i < xs.size(); ++i) moved.push_back(xs[i] - xs[i - 1]);
    const auto [least, most] = std::minmax_element(moved.begin(), moved.end());
    const float each = float(kSpeed / hz);
    EXPECT_NEAR(*least, each, 0.05f * each);
    EXPECT_NEAR(*most, each, 0.05f * each);
    EXPECT_LT((*most - *least) / each, 0.1f);
  }
}

}  // namespace
}  // namespace runtimetest
