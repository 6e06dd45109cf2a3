// The draw list a frame leaves for the renderer, read without any GL: what is in it, where,
// and which camera it is seen from.

#include <cmath>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

// Adds one helper to the runtime fixture, so that a test can go from scene text to a filled draw
// list in a single call.
class DrawListTest : public RuntimeTest {
 protected:
  // Takes the inside of the scene's object array, one object or several parted by commas. It may
  // be called repeatedly in one test, since starting "s" again replaces the objects of the call
  // before. The start is checked with EXPECT because gtest's ASSERT macros need a function that
  // returns void.
  engine::DrawList listOf(const std::string& objects, bool debugDraw = false) {
    rt->addScene("s", "{\"objects\": [" + objects + "]}");
    EXPECT_TRUE(rt->start("s")) << dumpLogs();
    engine::DrawList list;
    rt->fillDrawList(list, debugDraw);
    return list;
  }
};

TEST_F(DrawListTest, HoldsWhatIsSeenAndNothingElse) {
  struct Case {
    const char* name;
    std::string objects;
    std::size_t items, wires;
  };
  // A solid collider can stand in as a picture for an object without a shape of its own, while a
  // trigger can't; the last four cases turn on this difference.
  const std::string box = R"("physics": {"colliders": [{"shape": "box", "size": [1, 2, 3]}]})";
  const std::string trigger = R"("physics": {"colliders": [{"shape": "box", "trigger": true}]})";
  // Canvas elements such as labels and buttons give no item even with a quad visual, yet a plain
  // box under the same canvas does. In "#ff000000" the last two digits are the alpha, so that box
  // is left out as fully see-through.
  const Case cases[] = {
      {"a visual", R"({"name": "a", "visual": {"shape": "sphere"}})", 1, 0},
      {"nothing to see", R"({"name": "a"})", 0, 0},
      {"inactive", R"({"name": "a", "active": false, "visual": {"shape": "box"}})", 0, 0},
      {"under an inactive parent",
       R"({"name": "p", "active": false, "children": [{"name": "a", "visual": {"shape": "box"}}]})", 0, 0},
      {"a label under a canvas", R"({"name": "ui", "components": [{"class": "Canvas"}], "children": [
           {"name": "a", "visual": {"shape": "quad"}, "components": [{"class": "Label"}]}]})",
       0, 0},
      {"a button that is a canvas", R"({"name": "a", "visual": {"shape": "quad"},
           "components": [{"class": "Canvas"}, {"class": "Button"}]})",
       0, 0},
      {"no element: a gate under a canvas", R"({"name": "ui", "components": [{"class": "Canvas"}], "children": [
           {"name": "gate", "visual": {"shape": "box"}}]})",
       1, 0},
      {"a label in the world", R"({"name": "sign", "visual": {"shape": "quad"}, "components": [{"class": "Label"}]})",
       1, 0},
      {"alpha 0", R"({"name": "a", "visual": {"shape": "box", "colour": "#ff000000"}})", 0, 0},
      {"colliders and no visual", R"({"name": "a", )" + box + "}", 1, 0},
      {"colliders and shape none", R"({"name": "a", "visual": {"shape": "none"}, )" + box + "}", 1, 0},
      {"colliders and a shape of its own", R"({"name": "a", "visual": {"shape": "sphere"}, )" + box + "}", 1, 0},
      {"a trigger only", R"({"name": "a", )" + trigger + "}", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::DrawList list = listOf(c.objects);
    EXPECT_EQ(list.items.size(), c.items);
    EXPECT_TRUE(list.wires.empty());
  }
}

TEST_F(DrawListTest, DebugDrawAddsEveryColliderAndTriggerAsAWire) {
  const engine::DrawList list = listOf(R"({"name": "a", "visual": {"shape": "sphere"},
      "physics": {"colliders": [{"shape": "sphere", "radius": 0.25}, {"shape": "box", "trigger": true}]}})",
                                       true);
  // The sphere visual gives the only item: with a shape of its own, the object's colliders show up
  // as wires alone.
  EXPECT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.wires.size(), 2u);
  // Wires come in the order of the colliders, so index 0 is the solid sphere. Its scale is a
  // diameter: radius 0.25 gives 0.5.
  EXPECT_EQ(list.wires[0].shape, engine::MeshShape::Sphere);
  EXPECT_FLOAT_EQ(list.wires[0].scale.x, 0.5f);
  EXPECT_NE(list.wires[0].colour, list.wires[1].colour) << "solid and trigger wires look different";
}

// Sizes become the scale of the unit shape; a collider's offset moves its piece.
TEST_F(DrawListTest, ItemsCarryWorldPoseScaleAndShape) {
  const engine::DrawList list = listOf(R"({"name": "p", "position": [1, 2, 3], "children": [
      {"name": "ball", "position": [0, 1, 0], "visual": {"shape": "sphere", "size": 0.5, "colour": "#ff000080"}},
      {"name": "sign", "visual": {"shape": "quad", "size": [4, 2, 0]}},
      {"name": "pill", "visual": {"shape": "capsule", "size": [1, 3, 1]}},
      {"name": "wall", "physics": {"colliders": [{"shape": "cylinder", "radius": 2, "height": 5, "offset": [0, 0, 10]}]}}]})");
  // Items follow scene order, which the indices below rely on; the parent p has nothing to draw
  // and takes no place.
  ASSERT_EQ(list.items.size(), 4u);
  const engine::DrawItem& ball = list.items[0];
  EXPECT_EQ(ball.shape, engine::MeshShape::Sphere);
  // The parent's position is added in: (1, 2, 3) plus the local (0, 1, 0) gives (1, 3, 3).
  EXPECT_EQ(ball.pose.position, (platform::Vec3{1, 3, 3}));
  // A size given as a single number applies to all three axes.
  EXPECT_EQ(ball.scale, (platform::Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(ball.transparent);
  // The quad's depth of 0 becomes a scale of 1, so the flat shape isn't scaled to nothing along z.
  EXPECT_EQ(list.items[1].scale, (platform::Vec3{4, 2, 1}));
  EXPECT_FALSE(list.items[1].transparent);
  EXPECT_FLOAT_EQ(list.items[2].capsuleHeight, 3);
  EXPECT_EQ(list.items[3].shape, engine::MeshShape::Cylinder);
  // A cylinder's radius is doubled into a width and its height is kept: radius 2 and height 5 give
  // (4, 5, 4).
  EXPECT_EQ(list.items[3].scale, (platform::Vec3{4, 5, 4}));
  // The offset of 10 along z is added to the parent's 3, giving 13.
  EXPECT_EQ(list.items[3].pose.position, (platform::Vec3{1, 2, 13}));
}

// Ramps and chutes come as the triangles physics made for them; equal pieces share one key.
TEST_F(DrawListTest, GeneratedTrackPiecesAreTheirCollidersTrianglesWithAContentKey) {
  const std::string ramp = R"("physics": {"colliders": [{"shape": "ramp", "length": 8, "walls": 1}]})";
  const engine::DrawList list = listOf(
      R"({"name": "a", )" + ramp + R"(}, {"name": "b", "position": [9, 0, 0], )" + ramp +
      R"(}, {"name": "c", "physics": {"colliders": [{"shape": "chute", "radius": 6}]}})");
  ASSERT_EQ(list.items.size(), 3u);
  for (const engine::DrawItem& d : list.items) {
    EXPECT_EQ(d.shape, engine::MeshShape::Triangles);
    ASSERT_TRUE(d.triangles);
    EXPECT_FALSE(d.triangles->indices.empty());
  }
  // The key depends on the generated shape and not on the pose: b stands at x = 9 and still shares
  // a's key, while the chute gets another.
  EXPECT_EQ(list.items[0].triangles->key, list.items[1].triangles->key);
  EXPECT_NE(list.items[0].triangles->key, list.items[2].triangles->key);
}

TEST_F(DrawListTest, TheFirstActiveCameraIsTheViewAndADestroyedObjectIsNoLongerDrawn) {
  engine::DrawList list = listOf(R"({"name": "off", "active": false, "components": [{"class": "Camera"}]},
      {"name": "eye", "position": [0, 5, 0], "rotation": [90, 0, 0],
       "components": [{"class": "Camera", "fields": {"fieldOfView": 40, "near": 0.5, "far": 50}}]},
      {"name": "ball", "visual": {"shape": "sphere"}})");
  // The inactive "off" comes first in the scene and is passed over for "eye".
  ASSERT_TRUE(list.camera.given);
  EXPECT_EQ(list.camera.pose.position, (platform::Vec3{0, 5, 0}));
  EXPECT_FLOAT_EQ(list.camera.fieldOfView, 40);
  EXPECT_FLOAT_EQ(list.camera.nearPlane, 0.5f);
  EXPECT_FLOAT_EQ(list.camera.farPlane, 50);
  rt->findByName("ball")->destroy();
  // Refilling the same list must drop its old content, or the ball's item would remain; no frame
  // runs between the destroy and this call.
  rt->fillDrawList(list);
  EXPECT_TRUE(list.items.empty()) << "gone from finds, and so from the picture, at once";
  rt->findByName("eye")->setActive(false);
  rt->frame();
  rt->fillDrawList(list);
  // Refilling also clears the camera of the earlier fill once no active one is left.
  EXPECT_FALSE(list.camera.given);
}

}  // namespace
}  // namespace runtimetest
