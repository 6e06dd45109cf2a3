// The drawn view keeps a clear line of sight to the rig it hangs under and to the racer it
// watches: a piece in the way moves it over the piece or pulls it in, a floor just below lifts it
// out of the piece, glass changes nothing, and it glides back once the way is clear without ever
// being drawn from where a piece is in the way.

#include <cmath>
#include <functional>

#include "engine/runtime/pose_math.h"
#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using platform::Vec3;

float distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

class ClearViewTest : public RuntimeTest {
 protected:
  // The rig at the origin, its view 7.5 up and 10 back looking down at it; `pieces` stand around them.
  Vec3 viewWith(const std::string& pieces) {
    rt->addScene("s", R"({"objects": [
      {"name": "rig", "position": [0, 0, 0], "children": [
        {"name": "view", "position": [0, 7.5, -10], "rotation": [36.87, 0, 0], "components": [{"class": "Camera"}]}]})" +
                          (pieces.empty() ? "" : ", " + pieces) + "]}");
    EXPECT_TRUE(rt->start("s")) << dumpLogs();
    return drawnView();
  }
  Vec3 drawnView() {
    engine::DrawList list;
    rt->fillDrawList(list);
    EXPECT_TRUE(list.camera.given);
    return list.camera.pose.position;
  }
  static std::string box(const char* name, Vec3 at, Vec3 size, const char* colour) {
    auto n = [](float v) { return std::to_string(v); };
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + n(at.x) + "," + n(at.y) + "," + n(at.z) +
           R"(], "visual": {"colour": ")" + colour + R"("}, "physics": {"kind": "static", "colliders": [
             {"shape": "box", "size": [)" +
           n(size.x) + "," + n(size.y) + "," + n(size.z) + "]}]}}";
  }
};

const Vec3 kCamera{0, 7.5f, -10}, kSubject{0, 0.5f, 0};  // lines of sight start over the rig

// Where the view ends up against each piece, and how far from its own place at most.
TEST_F(ClearViewTest, APieceInTheWayMovesTheViewOverItOrPullsItInGlassDoesNot) {
  const Vec3 wallAt{0, 4, -5}, wallSize{12, 12, 0.4f};
  const struct {
    const char* what;
    std::string pieces;
    std::function<void(Vec3)> check;
  } cases[] = {
      {"nothing in the way", "", [](Vec3 v) { EXPECT_LT(distance(v, kCamera), 1e-4f); }},
      {"a wall between", box("wall", wallAt, wallSize, "#808080"),
       [](Vec3 v) {
         EXPECT_NEAR(distance(v, kSubject), distance(kCamera, kSubject), 0.05f) << "on the arc over the rig";
         EXPECT_NEAR(v.x, 0, 1e-4f);
         const Vec3 atWall = kSubject + (v - kSubject) * (-4.8f / v.z);  // where the line meets the wall's face
         EXPECT_GT(atWall.y, 10.0f) << "over the wall's top";
       }},
      {"a wall and a roof over the rig",
       box("wall", wallAt, wallSize, "#808080") + ", " + box("roof", {0, 6, 0}, {12, 0.4f, 12}, "#808080"),
       [](Vec3 v) {
         EXPECT_GT(v.z, -4.8f + 0.29f) << "on the rig's side of the wall, with room for the near plane";
         EXPECT_GT(distance(v, kSubject), 1.4f) << "not on top of the rig";
         const Vec3 line = kCamera - kSubject, to = v - kSubject;
         EXPECT_LT(distance(to * (1 / distance(to, {})), line * (1 / distance(line, {}))), 1e-3f) << "along the line";
       }},
      {"a glass wall between", box("glass", wallAt, wallSize, "#e0f2fe8c"),
       [](Vec3 v) { EXPECT_LT(distance(v, kCamera), 1e-4f); }},
      {"the view inside a block", box("block", kCamera, {3, 3, 3}, "#808080"),
       [](Vec3 v) {
         const Vec3 d = v - kCamera;
         EXPECT_TRUE(std::abs(d.x) > 1.5f || std::abs(d.y) > 1.5f || std::abs(d.z) > 1.5f) << "outside the block";
       }},
      {"the view inside a glass block", box("glass block", kCamera, {3, 3, 3}, "#e0f2fe8c"),
       [](Vec3 v) {
         const Vec3 d = v - kCamera;
         EXPECT_TRUE(std::abs(d.x) > 1.5f || std::abs(d.y) > 1.5f || std::abs(d.z) > 1.5f)
             << "seen through, not passed through";
       }},
      {"a floor just below the view", box("floor", kCamera - Vec3{0, 1.1f, 0}, {3, 0.2f, 3}, "#808080"),
       [](Vec3 v) {
         EXPECT_NEAR(v.y, kCamera.y - 1.0f + 2.6f, 1e-3f) << "lifted over the walls a piece there could have";
         EXPECT_NEAR(v.z, kCamera.z, 1e-4f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(viewWith(c.pieces));
  }
}

// A wall slid into the way pulls the view in, over a few frames and never from inside the wall;
// taken away, the view glides back in small steps.
TEST_F(ClearViewTest, TheViewMovesSmoothlyAndIsNeverInsideAPiece) {
  viewWith(box("wall", {20, 4, -5}, {12, 12, 0.4f}, "#808080"));
  const platform::Object wall = rt->findByName("wall");
  Vec3 last = drawnView();
  float largest = 0;
  int hidden = 0;
  for (int f = 0; f <= 80; ++f) {  // the wall's edge crosses the line of sight at f = 56
    const float x = 20 - 0.25f * float(f);
    wall->setPosition({x, 4, -5});
    rt->frame();
    const Vec3 v = drawnView();
    const bool overWall = v.x > x - 6.3f && v.y < 10.3f;
    EXPECT_FALSE(overWall && v.z > -5.5f && v.z < -4.5f) << "frame " << f << ": inside the wall";
    if (v.z < -5) {  // where the line from the rig's top crosses the wall's plane
      const float t = -5 / v.z;
      const Vec3 c = kSubject + (v - kSubject) * t;
      if (c.x > x - 6 && c.y < 10) ++hidden;
    }
    largest = std::max(largest, distance(v, last));
    last = v;
  }
  EXPECT_LE(hidden, 8) << "frames drawn with the wall across the line";
  EXPECT_LT(largest, 2.0f) << "pulled in (about 8) over frames, not in one jump";
  wall->setActive(false);
  largest = 0;
  for (int f = 0; f < 180; ++f) {
    rt->frame();
    const Vec3 v = drawnView();
    largest = std::max(largest, distance(v, last));
    last = v;
  }
  EXPECT_LT(largest, 0.5f) << "back out in small steps";
  EXPECT_LT(distance(last, kCamera), 0.1f) << "and all the way";
}

// A low wall hides the racer the view watches, ahead of the rig, but not the rig: the view
// rises over it until both show, turned so that both stay in the picture; without a focus it
// stays where the camera is.
TEST_F(ClearViewTest, TheViewKeepsTheRacerItWatchesInSightAndThePicture) {
  const Vec3 focus{0, 0.5f, 4};
  viewWith(box("wall", {0, 1, 2.5f}, {12, 2, 0.4f}, "#808080"));
  EXPECT_LT(distance(drawnView(), kCamera), 1e-4f) << "no focus: the rig alone is in sight";
  engine::DrawList list;
  for (int f = 0; f < 60; ++f) {
    rt->setViewFocus(focus);
    rt->frame();
    rt->fillDrawList(list);
  }
  const engine::physics::Pose eye = list.camera.pose;
  EXPECT_GT(eye.position.y, kCamera.y + 0.5f) << "risen over the wall";
  EXPECT_GE(rt->physics().castRay(eye.position, focus, nullptr), 1.0f) << "the racer in sight";
  const float tanY = std::tan(list.camera.fieldOfView * 0.5f * 3.14159265f / 180), tanX = tanY * 16 / 9;
  for (const Vec3 p : {kSubject, focus}) {
    const Vec3 local = engine::posemath::rotate(engine::posemath::conj(eye.rotation), p - eye.position);
    ASSERT_GT(local.z, 0);
    EXPECT_LT(std::abs(local.x / local.z), tanX);
    EXPECT_LT(std::abs(local.y / local.z), tanY * 0.8f) << "well inside the picture, not at its edge";
  }
}

}  // namespace
}  // namespace runtimetest
