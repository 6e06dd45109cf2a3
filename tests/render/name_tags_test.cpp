// Racers' names over their marbles: one tag per moving flagged body under "marbles", drawn at
// the same size on the screen however far the marble is.

#include "render_fixture.h"

namespace rendertest {
namespace {

std::string marble(const std::string& name, float z, const char* kind = "dynamic") {
  return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) + R"(],
    "visual": {"shape": "sphere", "size": 1, "stripes": {"direction": "horizontal", "colours": ["#c02020", "#2040c0"]}},
    "physics": {"kind": ")" +
         kind + R"(", "mass": 1, "colliders": [{"shape": "sphere", "radius": 0.5}]}})";
}

// The tag's dark backing over the background: its height on the screen.
bool backing(Rgb c) { return near(c, {20, 30, 47}, 5); }
int textRows(const Picture& p) {
  int top = p.height, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (backing(p.at(x, y))) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return bottom - top + 1;
}

TEST_F(RenderTest, OnlyMovingFlaggedBodiesAmongTheMarblesCarryTheirNames) {
  scene(camera() + R"(, {"name": "marbles", "children": [)" + marble("ita", 6) + ", " + marble("post", 8, "static") +
        "]}, " + marble("stray", 10));
  ASSERT_EQ(list.tags.size(), 0u);
  picture(160, 120);
  ASSERT_EQ(list.tags.size(), 1u);
  EXPECT_EQ(list.tags[0].text, "ita");
}

TEST_F(RenderTest, ANameTagKeepsItsSizeOnTheScreenAndSitsAboveItsMarble) {
  int rows[2] = {0, 0};
  float z[2] = {4, 14};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(z[k]);
    rt = nullptr;
    SetUp();
    scene(camera() + R"(, {"name": "marbles", "children": [)" + marble("ita", z[k]) + "]}");
    const Picture p = picture(160, 120);
    rows[k] = textRows(p);
    EXPECT_GT(rows[k], 10);
    const auto [fx, fy] = p.centroid(backing);
    EXPECT_NEAR(fx, 0.5f, 0.05f);
    EXPECT_LT(fy, 0.5f) << "above the marble's centre";
  }
  EXPECT_NEAR(rows[0], rows[1], 1);
}

}  // namespace
}  // namespace rendertest
