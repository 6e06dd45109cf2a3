// Physics writes a moved body's world pose to its object, and readers take world poses back.
// Under a parent at the identity pose these skip the arithmetic; whatever the numbers (zeros of
// either sign included, where the arithmetic turns signs), the results must be the arithmetic's
// bit for bit.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/runtime/pose_math.h"
#include "engine/runtime/runtime_impl.h"
#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using engine::physics::Pose;

std::array<std::uint32_t, 7> bits(const Pose& p) {
  const auto& q = p.rotation;
  return {std::bit_cast<std::uint32_t>(p.position.x), std::bit_cast<std::uint32_t>(p.position.y),
          std::bit_cast<std::uint32_t>(p.position.z), std::bit_cast<std::uint32_t>(q.x),
          std::bit_cast<std::uint32_t>(q.y),          std::bit_cast<std::uint32_t>(q.z),
          std::bit_cast<std::uint32_t>(q.w)};
}

// The world pose as composed through every ancestor, nearest first.
Pose composed(engine::Runtime::Impl& m, const engine::Node& n) {
  Pose pose = n.local_;
  for (const engine::Node* p = m.node(n.parent_); p; p = m.node(p->parent_))
    pose = engine::posemath::compose(p->local_, pose);
  return pose;
}

TEST_F(RuntimeTest, PosesUnderAParentAreItsArithmeticBitForBit) {
  rt->addScene("Poses", R"({"objects": [
    {"name": "still", "children": [{"name": "m"}, {"name": "mid", "children": [{"name": "deep"}]}]},
    {"name": "negzero", "position": [-0.0, 0, -0.0], "children": [{"name": "m"}]},
    {"name": "moved", "position": [3, 0, 0], "children": [{"name": "m"}]},
    {"name": "turned", "rotation": [0, 90, 0], "children": [{"name": "m"}]}
  ]})");
  ASSERT_TRUE(rt->start("Poses")) << dumpLogs();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const Pose worlds[] = {
      {{1.5f, -2.25f, 40}, {0.1f, -0.2f, 0.3f, 0.927f}},  // a rolling marble
      {{1.5f, 2, 3}, {0, 0, 0, 1}},                       // not turned yet
      {{-0.0f, 2, 3}, {-0.0f, 0, -0.0f, 1}},
      {{-0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f, -0.0f}},
      {{0, -0.0f, 7}, {0.6f, -0.0f, 0.8f, 0}},
      {{tiny, -tiny, 1}, {tiny, 0.5f, -tiny, 0.5f}},
  };
  const char* children[] = {"still/m", "still/mid/deep", "negzero/m", "moved/m", "turned/m"};
  engine::Runtime::Impl& m = rt->impl();
  for (const char* path : children) {
    SCOPED_TRACE(path);
    const std::string_view p(path);
    engine::Node& root = *m.node(rt->findByName(p.substr(0, p.find('/'))).id());
    engine::Node& n = *m.node(root.descendant(p.substr(p.find('/') + 1)).id());
    engine::Node& parent = *m.node(n.parent().id());
    for (const Pose& w : worlds) {
      const Pose parentWorld = parent.worldPose();
      n.setWorldPose(w);
      EXPECT_EQ(bits(n.local_), bits(engine::posemath::relative(parentWorld, w)));
      EXPECT_EQ(bits(n.worldPose()), bits(composed(m, n)));
    }
  }
}

// Objects remember whether everything above them stands at the identity pose; a parent or
// grandparent moved onto or off it, by physics or by code, must change what they answer at once.
TEST_F(RuntimeTest, PosesFollowAnAncestorMovedOntoOrOffTheIdentityPose) {
  rt->addScene("Poses", R"({"objects": [
    {"name": "top", "children": [{"name": "mid", "children": [{"name": "deep"}]}]}
  ]})");
  ASSERT_TRUE(rt->start("Poses")) << dumpLogs();
  engine::Runtime::Impl& m = rt->impl();
  engine::Node& top = *m.node(rt->findByName("top").id());
  engine::Node& mid = *m.node(top.descendant("mid").id());
  engine::Node& deep = *m.node(top.descendant("mid/deep").id());
  const Pose identity{{0, 0, 0}, {0, 0, 0, 1}};
  const Pose moved{{3, 0, 0}, {0, 0, 0, 1}};
  const Pose turned{{0, 1, 0}, {0, 0.7071068f, 0, 0.7071068f}};
  const Pose marble{{1.5f, -2.25f, 40}, {0.1f, -0.2f, 0.3f, 0.927f}};
  struct Move {
    engine::Node* who;
    Pose to;
  };
  const Move moves[] = {{&top, moved},    {&top, identity}, {&mid, turned}, {&top, turned},
                        {&mid, identity}, {&top, identity}, {&mid, moved},  {&mid, identity}};
  for (const Move& mv : moves) {
    SCOPED_TRACE(mv.who->name() + " to (" + std::to_string(mv.to.position.x) + ", " + std::to_string(mv.to.position.y) +
                 ")");
    deep.setWorldPose(marble);  // read and written before the move, as every step does
    EXPECT_EQ(bits(deep.worldPose()), bits(composed(m, deep)));
    if (mv.who == &top)
      mv.who->setWorldPose(mv.to);
    else
      mv.who->setLocal(mv.to);
    EXPECT_EQ(bits(mid.worldPose()), bits(composed(m, mid)));
    EXPECT_EQ(bits(deep.worldPose()), bits(composed(m, deep)));
    const Pose midWorld = mid.worldPose();
    deep.setWorldPose(marble);
    EXPECT_EQ(bits(deep.local_), bits(engine::posemath::relative(midWorld, marble)));
  }
}

}  // namespace
}  // namespace runtimetest
