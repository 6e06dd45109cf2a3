// What the camera sees: a red sphere straight ahead, the image moving against the camera,
// the default view of a scene without a camera, and the aspect following the target.

#include "render_fixture.h"

namespace rendertest {
namespace {

const std::string kRedSphere =
    R"({"name": "ball", "position": [0, 0, 5], "visual": {"shape": "sphere", "size": 2, "colour": "#ff0000"}})";

TEST_F(RenderTest, ARedSphereAheadIsRedAtTheCentreAndBackgroundAtTheCorners) {
  scene(camera() + "," + kRedSphere);
  const Picture p = picture();
  EXPECT_TRUE(reddish(p.atFraction(0.5f, 0.5f))) << p.atFraction(0.5f, 0.5f);
  for (auto [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
    EXPECT_TRUE(near(p.at(x, y), kBackgroundRgb)) << "corner " << x << "," << y << ": " << p.at(x, y);
}

TEST_F(RenderTest, MovingTheCameraObjectMovesTheImageTheOtherWay) {
  struct Case {
    platform::Vec3 cameraAt;
    float dx, dy;  // expected sign of the sphere's move in the picture (y grows downwards)
  };
  const Case cases[] = {{{1, 0, 0}, -1, 0}, {{-1, 0, 0}, 1, 0}, {{0, 1, 0}, 0, 1}, {{0, -1, 0}, 0, -1}};
  scene(camera() + "," + kRedSphere);
  const auto [cx, cy] = picture().centroid(reddish);
  ASSERT_NEAR(cx, 0.5f, 0.02f);
  ASSERT_NEAR(cy, 0.5f, 0.02f);
  for (const Case& c : cases) {
    rt->findByName("camera")->setPosition(c.cameraAt);
    const auto [x, y] = picture().centroid(reddish);
    SCOPED_TRACE(testing::Message() << "camera at " << c.cameraAt.x << "," << c.cameraAt.y);
    EXPECT_NEAR(x - cx, 0.2f * c.dx, 0.15f) << x;
    EXPECT_NEAR(y - cy, 0.2f * c.dy, 0.15f) << y;
  }
}

TEST_F(RenderTest, ACameraTurnedByItsRotationLooksThatWay) {
  // Turned 90 degrees about y, the camera looks along +x, where the ball now is.
  scene(R"({"name": "camera", "rotation": [0, 90, 0], "components": [{"class": "Camera"}]},
           {"name": "ball", "position": [5, 0, 0], "visual": {"shape": "sphere", "size": 2, "colour": "#ff0000"}})");
  EXPECT_TRUE(reddish(picture().atFraction(0.5f, 0.5f)));
}

TEST_F(RenderTest, TheFirstActiveCameraInSceneOrderIsTheView) {
  scene(R"({"name": "off", "active": false, "components": [{"class": "Camera", "fields": {"background": "#00ff00"}}]},
           {"name": "on", "components": [{"class": "Camera", "fields": {"background": "#0000ff"}}]},
           {"name": "later", "components": [{"class": "Camera", "fields": {"background": "#ff0000"}}]})");
  EXPECT_TRUE(near(picture().at(0, 0), {0, 0, 255}));
}

TEST_F(RenderTest, WithoutACameraTheDefaultViewFramesTheScene) {
  scene(R"({"name": "ball", "position": [30, 4, -12], "visual": {"shape": "sphere", "size": 3, "colour": "#ff0000"}},
           {"name": "box", "position": [24, 4, -12], "visual": {"shape": "box", "size": 1, "colour": "#0000ff"}})");
  const Picture p = picture();
  const auto [x, y] = p.centroid(reddish);
  EXPECT_GT(x, 0.2f);
  EXPECT_LT(x, 0.9f);
  EXPECT_GT(y, 0.1f);
  EXPECT_LT(y, 0.9f);
}

TEST_F(RenderTest, TheAspectFollowsTheTarget) {
  // The same sphere stays round in a wide and in a tall picture.
  scene(camera() + "," + kRedSphere);
  for (auto [w, h] : {std::pair{96, 48}, {48, 96}}) {
    const Picture p = picture(w, h);
    auto drawn = [](Rgb c) { return !near(c, kBackgroundRgb, 12); };
    int across = 0, down = 0;
    for (int x = 0; x < w; ++x) across += drawn(p.at(x, h / 2));
    for (int y = 0; y < h; ++y) down += drawn(p.at(w / 2, y));
    EXPECT_NEAR(across, down, 2) << w << "x" << h;
  }
}

}  // namespace
}  // namespace rendertest
