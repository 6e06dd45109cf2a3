// Object poses: a body physics moves reads back the pose the step gave it, bit for bit, under
// any parent; anything else keeps its place relative to its parent as its parents move.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

std::array<std::uint32_t, 3> bits(platform::Vec3 v) {
  return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}

// A marble rolling down a tilted floor under parents that stand still, moved or turned.
const char* kRolling = R"({"objects": [
  {"name": "floor", "rotation": [0, 0, -10], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [40, 1, 40]}]}},
  {"name": "still", "children": [
    {"name": "m", "position": [0, 1, 0], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]},
  {"name": "moved", "position": [3, 0.5, -2], "children": [
    {"name": "m", "position": [0, 1, 4], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]},
  {"name": "turned", "rotation": [0, 37, 0], "children": [{"name": "mid", "position": [1, 0, 1], "rotation": [0, 0, 21], "children": [
    {"name": "m", "position": [0, 1, -5], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]}]}
]})";

TEST_F(RuntimeTest, ABodyPhysicsMovesReadsBackThePoseTheStepGaveIt) {
  rt->addScene("Rolling", kRolling);
  ASSERT_TRUE(rt->start("Rolling")) << dumpLogs();
  const char* marbles[] = {"still/m", "moved/m", "turned/mid/m"};
  for (int frame = 0; frame < 90; ++frame) {
    rt->frame();
    for (const char* path : marbles) {
      SCOPED_TRACE(std::string(path) + " at frame " + std::to_string(frame));
      const std::string_view p(path);
      const platform::Object m = rt->findByName(p.substr(0, p.find('/')))->descendant(p.substr(p.find('/') + 1));
      ASSERT_TRUE(m);
      EXPECT_EQ(bits(m->position()), bits(rt->physics().pose(m.id()).position));
    }
  }
}

// A parent moved by code carries what hangs under it that physics does not move; a body that
// physics moves stays where the step left it.
TEST_F(RuntimeTest, AMovedParentCarriesItsStillChildrenButNotItsBodies) {
  rt->addScene("Carried", R"({"objects": [
    {"name": "top", "children": [
      {"name": "mid", "position": [0, 2, 0], "children": [{"name": "deep", "position": [1, 0, 0]}]},
      {"name": "m", "position": [0, 5, 0], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]}
  ]})");
  ASSERT_TRUE(rt->start("Carried")) << dumpLogs();
  rt->frame();
  platform::SceneObject& top = *rt->findByName("top");
  platform::SceneObject& deep = *top.descendant("mid/deep");
  platform::SceneObject& m = *top.descendant("m");
  const platform::Vec3 marble = m.position();
  const platform::Vec3 to[] = {{3, 0, 0}, {0, 0, 0}, {-2, 7, 1}};
  for (const platform::Vec3& p : to) {
    top.setPosition(p);
    EXPECT_EQ(deep.position(), (p + platform::Vec3{1, 2, 0}));
    EXPECT_EQ(m.position(), marble);
  }
}

}  // namespace
}  // namespace runtimetest
