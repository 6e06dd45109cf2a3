// Labels on quads of the 3D scene: text in the label's colour on the quad's front, inside the
// quad, hidden by what stands in front of it and blank from behind.

#include "render_fixture.h"

namespace rendertest {
namespace {

bool yellow(Rgb c) { return c.r > 150 && c.g > 150 && c.b < 90; }

// A 4 x 2 sign 5 units ahead of the camera; in a 192x128 picture it covers x 52..140, y 42..86.
constexpr int kSignX0 = 52, kSignX1 = 140, kSignY0 = 42, kSignY1 = 86;

std::string sign(const std::string& label, const std::string& rotation = "[0, 0, 0]") {
  return R"({"name": "sign", "position": [0, 0, 5], "rotation": )" + rotation +
         R"(, "visual": {"shape": "quad", "size": [4, 2, 0], "colour": "#1a237e"},
            "components": [{"class": "Label", "fields": {"colour": "#ffee00", )" +
         label + "}}]}";
}

struct Count {
  int inside = 0, outside = 0, exact = 0;
  float meanX = 0;
};

Count yellowPixels(const Picture& p) {
  Count c;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (!yellow(p.at(x, y))) continue;
      const bool in = x >= kSignX0 && x <= kSignX1 && y >= kSignY0 && y <= kSignY1;
      ++(in ? c.inside : c.outside);
      c.exact += near(p.at(x, y), {0xff, 0xee, 0x00}, 6) ? 1 : 0;
      c.meanX += float(x);
    }
  if (c.inside + c.outside > 0) c.meanX /= float(c.inside + c.outside) * float(p.width);
  return c;
}

TEST_F(RenderTest, AWorldLabelIsWrittenOnItsQuadInItsColour) {
  // Far too long for the sign: wrapped and cut off at its edges.
  scene(camera() + "," + sign(R"("text": "Get ready for the race of the year", "size": 140)"));
  const Count c = yellowPixels(picture(192, 128));
  EXPECT_GT(c.inside, 60);
  EXPECT_EQ(c.outside, 0);
  EXPECT_GT(c.exact, 10) << "the label's own colour, unlit";
}

TEST_F(RenderTest, GlassInFrontOfAWorldLabelVeilsItsText) {
  scene(camera() + "," + sign(R"("text": "Go", "size": 140)") +
        R"(, {"name": "glass", "position": [0, 0, 3], "visual": {"shape": "box", "size": [4, 3, 0.2],
              "colour": [0.2, 0.2, 0.9, 0.5]}})");
  const Picture p = picture(192, 128);
  int veiled = 0, bare = 0;
  for (int y = kSignY0; y <= kSignY1; ++y)
    for (int x = kSignX0; x <= kSignX1; ++x) {
      const Rgb c = p.at(x, y);
      bare += yellow(c) ? 1 : 0;
      veiled += c.r > 110 && c.g > 110 && c.b > 90 && c.b < c.r ? 1 : 0;  // yellow seen through blue
    }
  EXPECT_EQ(bare, 0);
  EXPECT_GT(veiled, 20);
}

TEST_F(RenderTest, AWorldLabelIsAlignedOnItsQuad) {
  const struct {
    const char* align;
    float lo, hi;  // where the text's mean x lies, as fractions of the picture
  } cases[] = {{"left", 0.27f, 0.42f}, {"centre", 0.44f, 0.56f}, {"right", 0.58f, 0.73f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.align);
    rt.reset();  // one host at a time
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(log.logs, &registry));
    scene(camera() + "," + sign(std::string(R"("text": "Go", "size": 80, "align": ")") + k.align + "\""));
    const Count c = yellowPixels(picture(192, 128));
    EXPECT_GT(c.inside, 20);
    EXPECT_GT(c.meanX, k.lo);
    EXPECT_LT(c.meanX, k.hi);
  }
}

TEST_F(RenderTest, AWorldLabelIsHiddenByWhatStandsInFrontAndBlankFromBehind) {
  const struct {
    const char* name;
    std::string objects;
  } cases[] = {
      {"an occluder between", sign(R"("text": "Go", "size": 120)") +
                                  R"(, {"name": "wall", "position": [0, 0, 3], "visual": {"shape": "box",
                                      "size": [4, 3, 0.2], "colour": "#808080"}})"},
      {"seen from behind", sign(R"("text": "Go", "size": 120)", "[0, 180, 0]")},
      {"an inactive object",
       R"({"name": "off", "active": false, "children": [)" + sign(R"("text": "Go", "size": 120)") + "]}"},
      {"a label with no quad", R"({"name": "bare", "position": [0, 0, 5], "components": [{"class": "Label",
                                   "fields": {"text": "Go", "size": 120, "colour": "#ffee00"}}]})"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    rt.reset();  // one host at a time
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(log.logs, &registry));
    scene(camera() + "," + k.objects);
    const Count c = yellowPixels(picture(192, 128));
    EXPECT_EQ(c.inside + c.outside, 0);
  }
}

}  // namespace
}  // namespace rendertest
