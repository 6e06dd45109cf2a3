// Which objects are drawn: active ones with a visual, solid colliders of objects without one,
// triggers only when debugging; not inactive, destroyed or user-interface objects. And how:
// shadows of the sun, all marbles in one draw.

#include "render_fixture.h"

namespace rendertest {
namespace {

const std::string kRedSphere =
    R"({"name": "ball", "position": [0, 0, 5], "visual": {"shape": "sphere", "size": 2, "colour": "#ff0000"}})";

TEST_F(RenderTest, InactiveObjectsAndTheirChildrenAreNotDrawn) {
  struct Case {
    const char* name;
    std::string objects;
  };
  const Case cases[] = {
      {"inactive",
       R"({"name": "ball", "active": false, "position": [0, 0, 5], "visual": {"shape": "sphere", "size": 2, "colour": "#ff0000"}})"},
      {"under an inactive parent", R"({"name": "holder", "active": false, "children": [)" + kRedSphere + "]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt->addScene(c.name, "{\"objects\": [" + camera() + "," + c.objects + "]}");
    ASSERT_TRUE(rt->start(c.name));
    EXPECT_TRUE(near(picture().atFraction(0.5f, 0.5f), kBackgroundRgb));
  }
}

TEST_F(RenderTest, AnObjectSwitchedOnIsDrawnFromTheNextPicture) {
  scene(camera() + R"(, {"name": "holder", "children": [{"name": "ball", "active": false, "position": [0, 0, 5],
                           "visual": {"shape": "sphere", "size": 2, "colour": "#ff0000"}}]})");
  EXPECT_FALSE(reddish(picture().atFraction(0.5f, 0.5f)));
  rt->findByName("holder")->descendant("ball")->setActive(true);
  EXPECT_TRUE(reddish(picture().atFraction(0.5f, 0.5f)));
}

TEST_F(RenderTest, ADestroyedObjectIsGoneFromTheNextFrame) {
  scene(camera() + "," + kRedSphere);
  ASSERT_TRUE(reddish(picture().atFraction(0.5f, 0.5f)));
  rt->findByName("ball")->destroy();
  rt->frame();
  EXPECT_TRUE(near(picture().atFraction(0.5f, 0.5f), kBackgroundRgb));
}

TEST_F(RenderTest, SolidCollidersOfAnObjectWithoutAVisualAreDrawnInItsColour) {
  struct Case {
    const char* name;
    std::string object;
    bool drawn;
  };
  const std::string box = R"("physics": {"colliders": [{"shape": "box", "size": [2, 2, 2]}]})";
  const std::string trigger = R"("physics": {"colliders": [{"shape": "box", "size": [2, 2, 2], "trigger": true}]})";
  const Case cases[] = {
      {"no visual", R"({"name": "wall", "position": [0, 0, 5], )" + box + "}", true},
      {"shape none, a colour",
       R"({"name": "wall", "position": [0, 0, 5], "visual": {"colour": "#ff0000"}, )" + box + "}", true},
      {"a ramp", R"({"name": "ramp", "position": [0, -1, 2], "visual": {"shape": "none", "colour": "#ff0000"},
                   "physics": {"colliders": [{"shape": "ramp", "length": 8, "width": 4, "drop": -2}]}})",
       true},
      {"a trigger", R"({"name": "gate", "position": [0, 0, 5], "visual": {"colour": "#ff0000"}, )" + trigger + "}",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt->addScene(c.name, "{\"objects\": [" + camera() + "," + c.object + "]}");
    ASSERT_TRUE(rt->start(c.name)) << log.dumpLogs();
    EXPECT_EQ(!near(picture().atFraction(0.5f, 0.5f), kBackgroundRgb, 8), c.drawn) << picture().atFraction(0.5f, 0.5f);
  }
}

TEST_F(RenderTest, DebugDrawShowsCollidersAndTriggersAsWireframes) {
  scene(camera() + R"(, {"name": "gate", "position": [0, 0, 5],
        "physics": {"colliders": [{"shape": "box", "size": [3, 3, 0.1], "trigger": true}]}})");
  auto lines = [](const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += !near(p.at(x, y), kBackgroundRgb, 8);
    return n;
  };
  EXPECT_EQ(lines(picture()), 0);
  EXPECT_GT(lines(picture(64, 48, true)), 40);
  EXPECT_EQ(list.wires.size(), 1u);
}

TEST_F(RenderTest, TheUserInterfaceUnderACanvasIsNotPartOfThe3DView) {
  scene(camera() + R"(, {"name": "ui", "components": [{"class": "Canvas"}], "children": [
        {"name": "ball", "position": [0, 0, 5], "visual": {"shape": "sphere", "size": 2, "colour": "#ff0000"},
         "components": [{"class": "Image", "fields": {"colour": "#10c010"}}]}]})");
  // Drawn flat as its Image over the whole window, not as a lit red sphere.
  const Picture p = picture();
  for (auto [fx, fy] : {std::pair{0.5f, 0.5f}, {0.02f, 0.02f}, {0.98f, 0.98f}})
    EXPECT_TRUE(near(p.atFraction(fx, fy), {0x10, 0xc0, 0x10})) << fx << " " << fy;
  EXPECT_TRUE(list.items.empty());
}

// Seen from straight above with the sun low in +x, a box on a floor casts its shadow towards -x.
TEST_F(RenderTest, ABoxCastsAShadowOnTheFloor) {
  renderer->lighting().toSun = {1, 1, 0};
  scene(R"({"name": "camera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera"}]},
           {"name": "floor", "visual": {"shape": "plane", "size": [20, 0, 20], "colour": "#e0e0e0"}},
           {"name": "box", "position": [0, 1.5, 0], "visual": {"shape": "box", "size": 1, "colour": "#e0e0e0"}})");
  const Picture p = picture(96, 96);
  // The box's top covers the middle; its shadow reaches about 1.5 units further, towards -x.
  const Rgb shade = p.atFraction(0.38f, 0.5f), lit = p.atFraction(0.62f, 0.5f), open = p.atFraction(0.5f, 0.8f);
  EXPECT_LT(shade.r + 30, lit.r) << shade << " " << lit;
  EXPECT_TRUE(near(lit, open, 6)) << lit << " " << open;
}

TEST_F(RenderTest, TheFloorBeyondTheSunsMapIsLit) {
  // The map covers the bar across the view; the floor a hundred units away, near the horizon,
  // lies far beyond it and must be as lit as the open floor near the camera.
  renderer->lighting().fogDensity = 0;
  scene(R"({"name": "camera", "position": [0, 3, 0], "rotation": [15, 0, 0], "components": [{"class": "Camera"}]},
           {"name": "floor", "visual": {"shape": "plane", "size": [400, 0, 400], "colour": "#808080"}},
           {"name": "bar", "position": [0, 0.5, 12], "visual": {"shape": "box", "size": [200, 0.2, 0.5], "colour": "#808080"}})");
  const Picture p = picture(96, 96);
  const Rgb nearFloor = p.atFraction(0.5f, 0.92f);
  for (float fx : {0.1f, 0.5f, 0.9f})
    for (float fy : {0.285f, 0.3f}) {
      const Rgb far = p.atFraction(fx, fy);
      EXPECT_TRUE(near(far, nearFloor, 6)) << "at " << fx << "," << fy << ": " << far << " near: " << nearFloor;
    }
}

// A white quad turned a little, on the dark background: without multisampling, the smoothing
// pass still leaves in-between shades along its edges, and none in its middle or far from it.
TEST_F(RenderTest, EdgesAreSmoothedWithoutMultisampling) {
  engine::render::RenderSettings s;
  s.samples = 0;
  s.smoothing = 1;  // on a software rasteriser too, where it is off unless asked for
  renderer = std::make_unique<engine::render::Renderer>(s);
  ASSERT_TRUE(renderer->smoothed());
  scene(camera() + R"(, {"name": "sign", "position": [0, 0, 6], "rotation": [0, 0, 12],
        "visual": {"shape": "quad", "size": [3, 3, 0], "colour": "#ffffff"}})");
  const Picture p = picture(96, 96);
  int between = 0, lightest = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = p.at(x, y);
      if (c.r > kBackgroundRgb.r + 30 && c.r + 30 < 230) ++between;
      lightest = std::max(lightest, int(c.r));
    }
  EXPECT_GT(between, 40) << "the edges' pixels blend the quad into the background";
  EXPECT_TRUE(near(p.atFraction(0.5f, 0.5f), p.atFraction(0.52f, 0.48f), 2)) << "a flat middle stays flat";
  EXPECT_TRUE(near(p.atFraction(0.03f, 0.03f), kBackgroundRgb, 2));
  EXPECT_GT(lightest, 200);
}

TEST_F(RenderTest, SixteenMarblesOfDifferentFlagsAreOneDraw) {
  std::string marbles;
  for (int i = 0; i < 16; ++i) {
    const std::string a = i % 2 ? "#ff0000" : "#ffffff", b = i % 3 ? "#0000ff" : "#00ff00";
    marbles += R"(, {"name": "m)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-3.75 + 0.5 * i) +
               R"(, 0, 8], "visual": {"shape": "sphere", "size": 0.45, "stripes": {"direction": ")" +
               (i % 2 ? "vertical" : "horizontal") + R"(", "colours": [")" + a + R"(", ")" + b + "\"]}}}";
  }
  scene(camera() + marbles);
  picture(128, 48);
  // One draw for the sun's map and one for the surfaces (and, without multisampling, the
  // smoothing pass's).
  EXPECT_EQ(stats.drawCalls, renderer->smoothed() ? 3 : 2);
  EXPECT_EQ(list.items.size(), 16u);
}

}  // namespace
}  // namespace rendertest
