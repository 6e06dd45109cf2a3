// The user interface over the 3D view: images as their colours, their textures or flags'
// stripes, labels as text in their colour that stays inside their rectangle.

#include <algorithm>

#include "render_fixture.h"
#include "support/temp_dir.h"

namespace rendertest {
namespace {

bool yellow(Rgb c) { return c.r > 150 && c.g > 150 && c.b < 90; }

class UiPassTest : public RenderTest {
 protected:
  // A 192x108 window: the canvas maps its 1920x1080 reference pixels at a tenth.
  Picture shot(const std::string& canvasChildren) {
    scene(camera() + R"(, {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [)" + canvasChildren +
          "]}");
    rt->setWindowSize(192, 108);
    return picture(192, 108);
  }
};

TEST_F(UiPassTest, ImageShowsItsColourInItsRectangle) {
  const Picture p = shot(R"({"name": "panel", "layout": {"anchor": [0.25, 0.5], "size": [600, 400]},
                             "components": [{"class": "Image", "fields": {"colour": "#d01010"}}]})");
  EXPECT_TRUE(near(p.at(48, 54), {0xd0, 0x10, 0x10})) << p.at(48, 54);
  EXPECT_TRUE(near(p.at(19, 54), {0xd0, 0x10, 0x10})) << "left edge inside";
  EXPECT_TRUE(near(p.at(17, 54), kBackgroundRgb)) << "just outside on the left: " << p.at(17, 54);
  EXPECT_TRUE(near(p.at(48, 32), kBackgroundRgb)) << "just above: " << p.at(48, 32);
  EXPECT_TRUE(near(p.at(150, 54), kBackgroundRgb));
}

TEST_F(UiPassTest, LabelTextLiesInsideItsRectangleInItsColour) {
  // The text is far too long for the box, so wrapping and clipping are both at work.
  const Picture p = shot(R"({"name": "caption", "layout": {"anchor": [0.75, 0.5], "size": [700, 300]},
      "components": [{"class": "Label", "fields": {"text": "Hello marbles, this runs over the edge of its box",
                                                   "size": 120, "colour": "#ffee00"}}]})");
  const int x0 = 109, x1 = 179, y0 = 39, y1 = 69;  // the label's rectangle in window pixels
  int inside = 0, outside = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (yellow(p.at(x, y))) ++(x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside);
  EXPECT_GT(inside, 60) << "text pixels in the label's colour";
  EXPECT_EQ(outside, 0);
  // Text, not a filled box: the background still shows between the letters.
  int background = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) background += near(p.at(x, y), kBackgroundRgb, 8) ? 1 : 0;
  EXPECT_GT(background, (x1 - x0) * (y1 - y0) / 3);
}

TEST_F(UiPassTest, AlignmentPlacesTheTextInItsRectangle) {
  // Three labels fill the window, each in a colour of its own.
  struct Case {
    const char* align;
    const char* vertical;
    const char* colour;
    bool (*match)(Rgb);
    float fx, fy;  // where the text's centre lies, as fractions of the window
  };
  const Case cases[] = {
      {"left", "top", "#ffee00", yellow, 0.07f, 0.12f},
      {"right", "bottom", "#00ffff", [](Rgb c) { return c.r < 90 && c.g > 150 && c.b > 150; }, 0.93f, 0.88f},
      {"centre", "middle", "#ff00ff", [](Rgb c) { return c.r > 150 && c.g < 90 && c.b > 150; }, 0.5f, 0.5f},
  };
  std::string labels;
  for (const Case& c : cases)
    labels += std::string(labels.empty() ? "" : ", ") + R"({"name": ")" + c.align + R"(", "components": [{"class":
        "Label", "fields": {"text": "Ab", "size": 150, "colour": ")" +
              c.colour + R"(", "align": ")" + c.align + R"(", "verticalAlign": ")" + c.vertical + R"("}}]})";
  const Picture p = shot(labels);
  for (const Case& c : cases) {
    const auto [fx, fy] = p.centroid(c.match);
    EXPECT_NEAR(fx, c.fx, 0.06f) << c.align;
    EXPECT_NEAR(fy, c.fy, 0.08f) << c.vertical;
  }
}

TEST_F(UiPassTest, FlagImageShowsItsStripes) {
  const Picture p = shot(R"({"name": "flag", "layout": {"anchor": [0.5, 0.5], "size": [900, 600]},
      "visual": {"shape": "quad", "stripes": {"direction": "vertical", "colours": ["#0000ff", "#ffffff", "#ff0000"]}},
      "components": [{"class": "Image", "fields": {"colour": "#ffffff"}}]})");
  EXPECT_TRUE(near(p.at(60, 54), {0, 0, 255})) << p.at(60, 54);
  EXPECT_TRUE(near(p.at(96, 54), {255, 255, 255})) << p.at(96, 54);
  EXPECT_TRUE(near(p.at(132, 54), {255, 0, 0})) << p.at(132, 54);
}

// An image of quarters, red and green on top, blue and white below, shown tinted.
TEST_F(UiPassTest, ImageTextureFillsItsRectangleTintedByItsColour) {
  testsupport::TempDir dir("marbles-ui-images");
  ASSERT_TRUE(writeQuarters((dir / "quarters.png").string(), 16));
  const struct {
    const char* tint;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"#ffffff", {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
      {"#ff8000", {255, 0, 0}, {0, 128, 0}, {0, 0, 0}, {255, 128, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tint);
    rt.reset();  // one host at a time
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(log.logs, &registry));
    engine::render::RenderSettings s;
    s.imagesDir = dir.path();
    s.errors = [this](const std::string& e) { renderErrors.push_back(e); };
    renderer = std::make_unique<engine::render::Renderer>(s);
    // 800 x 600 reference pixels in the middle: window pixels 56..136 by 24..84.
    const Picture p = shot(std::string(R"({"name": "picture", "layout": {"anchor": [0.5, 0.5], "size": [800, 600]},
        "components": [{"class": "Image", "fields": {"colour": ")") +
                           c.tint + R"(", "texture": "quarters"}}]})");
    EXPECT_TRUE(near(p.at(66, 34), c.topLeft, 3)) << p.at(66, 34);
    EXPECT_TRUE(near(p.at(126, 34), c.topRight, 3)) << p.at(126, 34);
    EXPECT_TRUE(near(p.at(66, 74), c.bottomLeft, 3)) << p.at(66, 74);
    EXPECT_TRUE(near(p.at(126, 74), c.bottomRight, 3)) << p.at(126, 74);
    EXPECT_TRUE(near(p.at(50, 54), kBackgroundRgb)) << "outside: " << p.at(50, 54);
    EXPECT_TRUE(renderErrors.empty());
  }
}

TEST_F(UiPassTest, MissingImageTextureIsReportedOnceByNameAndTheColourIsShown) {
  const Picture p = shot(R"({"name": "picture", "layout": {"anchor": [0.5, 0.5], "size": [800, 600]},
      "components": [{"class": "Image", "fields": {"colour": "#d01010", "texture": "nowhere"}}]})");
  picture(192, 108);
  EXPECT_TRUE(near(p.at(96, 54), {0xd0, 0x10, 0x10})) << p.at(96, 54);
  ASSERT_EQ(renderErrors.size(), 1u);
  EXPECT_NE(renderErrors[0].find("image 'nowhere'"), std::string::npos) << renderErrors[0];
  EXPECT_NE(renderErrors[0].find("nowhere.png"), std::string::npos) << renderErrors[0];
}

}  // namespace
}  // namespace rendertest
