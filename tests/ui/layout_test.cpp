// Screen layout: anchors, pivot, offset and size inside a parent, the canvas scaler, and whole
// canvases as the runtime lays them out at several window sizes.

#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/engine_components.h"
#include "engine/runtime/runtime.h"
#include "support/fixture.h"

namespace {

using engine::ui::Layout;
using engine::ui::Rect;

// The tolerance absorbs float rounding. A failure is reported on these lines, so callers that loop
// over cases name the case with SCOPED_TRACE.
void expectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.w, want.w, 1e-3);
  EXPECT_NEAR(got.h, want.h, 1e-3);
}

// A row lists anchorMin, anchorMax, pivot, offset and size. On each axis the length is the
// parent's share between the anchors plus size, and not below 0; the pivot sits at its own
// fraction of that share, moved by offset. Stretched across the top: 1920 - 40 = 1880 wide, pivot
// at 960, so x = 960 - 940 = 20. Shrunk beyond nothing: 400 - 500 becomes 0 and x stays at the
// pivot, 300.
TEST(Layout, PlacesAnElementInItsParentByAnchorsPivotOffsetAndSize) {
  const Rect screen{0, 0, 1920, 1080};
  const Rect inner{100, 200, 400, 300};
  const struct {
    const char* name;
    Layout layout;
    Rect parent;
    Rect want;
  } cases[] = {
      {"no fields: fills the parent", {}, inner, inner},
      {"pinned at the centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
       screen,
       {860, 490, 200, 100}},
      {"top left corner, pivot at its own corner",
       {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}},
       screen,
       {20, 30, 100, 50}},
      {"bottom right corner, inset", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}}, screen, {1800, 1000, 100, 50}},
      {"bottom centre, pivot on its bottom edge",
       {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {480, 130}},
       screen,
       {720, 870, 480, 130}},
      {"pivot at the centre while pinned at a corner",
       {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
       screen,
       {-50, -25, 100, 50}},
      {"stretched across the top, 20 in from each side",
       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80}},
       screen,
       {20, 10, 1880, 80}},
      {"stretched both ways with a margin",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -60}},
       inner,
       {150, 230, 300, 240}},
      {"stretched over the right half, pivot left",
       {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}},
       inner,
       {300, 200, 200, 300}},
      {"shrunk beyond nothing stays empty",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-500, -400}},
       inner,
       {300, 350, 0, 0}},
      {"pinned in a parent that is not at the origin",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -10}, {100, 100}},
       inner,
       {260, 290, 100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectRect(engine::ui::place(c.layout, c.parent), c.want);
  }
}

// The scale blends width / 1920 and height / 1080 by powers: match 0 takes the width's ratio, 1
// the height's, and 0.5 the square root of their product. A window of 1920 by 540 gives 1 at match
// 0 and 0.5 at match 1. A width or height of 0 gives 0.
TEST(CanvasScaler, MatchesWidthOrHeightByItsFactor) {
  // 0.5625 times 2.1667 is 1.21875, whose root is about 1.104; a plain average of the two ratios
  // would give about 1.365.
  const float portraitBlend = std::sqrt(1080.0f / 1920 * (2340.0f / 1080));
  const struct {
    float width, height, match, want;
  } cases[] = {
      {1920, 1080, 0.5f, 1},
      {1280, 720, 0.5f, 2.0f / 3},
      {3840, 2160, 0, 2},
      {3840, 2160, 1, 2},
      {1080, 2340, 0, 0.5625f},
      {1080, 2340, 1, 2340.0f / 1080},
      {1080, 2340, 0.5f, portraitBlend},
      {1920, 540, 0, 1},
      {1920, 540, 1, 0.5f},
      {0, 720, 0.5f, 0},
      {1280, 0, 0.5f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    EXPECT_NEAR(engine::ui::canvasScale({1920, 1080, c.match}, c.width, c.height), c.want, 1e-4);
  }
}

// A canvas with a panel in the bottom right corner, a button stretched across the panel's top,
// a label that has no layout (it fills the panel), a hidden element and a second canvas.
const char* kCanvasScene = R"({"objects": [
  {"name": "world", "components": [{"class": "Label", "fields": {"text": "on a quad in the scene"}}]},
  {"name": "hud", "components": [{"class": "Canvas"}], "children": [
    {"name": "panel", "layout": {"anchor": [1, 1], "pivot": [1, 1], "offset": [-40, -40], "size": [400, 300]},
     "components": [{"class": "Image"}], "children": [
      {"name": "ok", "layout": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "offset": [0, 10],
                                "size": [-20, 80]},
       "components": [{"class": "Button"}, {"class": "Label", "fields": {"text": "OK"}}]},
      {"name": "text", "components": [{"class": "Label"}]},
      {"name": "hidden", "active": false, "components": [{"class": "Image"}],
       "children": [{"name": "under", "components": [{"class": "Button"}]}]}
    ]}
  ]},
  {"name": "corner", "layout": {"anchor": [0, 0], "pivot": [0, 0], "size": [200, 50]},
   "components": [{"class": "Canvas", "fields": {"match": 0}}, {"class": "Label"}]}
]})";

// One started scene is laid out at each size, with no frame run in between. At 1920x1080 the panel
// ends 40 short of the bottom right corner: x = 1920 - 40 - 400 = 1480 and y = 1080 - 40 - 300 =
// 740. The button on it is 400 - 20 = 380 wide and centred, so it starts 10 further in, at 1490.
TEST(Screen, LaysOutNestedElementsInSceneOrderAtEveryWindowSize) {
  testsupport::CapturedLog log;
  // The log and the registry come before the runtime, which writes to one and points to the other,
  // so they are destroyed after it.
  platform::Registry registry;
  engine::registerEngineComponents(registry);
  engine::Runtime rt(testsupport::captureOptions(log.logs, &registry));
  rt.addScene("Hud", kCanvasScene);
  ASSERT_TRUE(rt.start("Hud")) << log.dumpLogs();
  struct Want {
    const char* path;
    engine::ui::Kind kind;
    Rect rect;
  };
  using K = engine::ui::Kind;
  // The hud canvas leaves match at its default, which blends both ratios equally; corner sets
  // match 0, so its rectangle follows the width's 0.5625 alone.
  const float s = std::sqrt(1080.0f / 1920 * (2340.0f / 1080));  // the portrait phone's blend
  const struct {
    int width, height;
    std::vector<Want> want;
  } cases[] = {
      {1920,
       1080,
       {{"hud/panel", K::Image, {1480, 740, 400, 300}},
        {"hud/panel/ok", K::Button, {1490, 750, 380, 80}},
        {"hud/panel/text", K::Label, {1480, 740, 400, 300}},
        {"corner", K::Label, {0, 0, 200, 50}}}},
      {1280,
       720,
       {{"hud/panel", K::Image, {1280 - 440 / 1.5f, 720 - 340 / 1.5f, 400 / 1.5f, 200}},
        {"hud/panel/ok", K::Button, {1280 - 430 / 1.5f, 720 - 330 / 1.5f, 380 / 1.5f, 80 / 1.5f}},
        {"hud/panel/text", K::Label, {1280 - 440 / 1.5f, 720 - 340 / 1.5f, 400 / 1.5f, 200}},
        {"corner", K::Label, {0, 0, 200 / 1.5f, 50 / 1.5f}}}},
      {1080,
       2340,
       {{"hud/panel", K::Image, {1080 - 440 * s, 2340 - 340 * s, 400 * s, 300 * s}},
        {"hud/panel/ok", K::Button, {1080 - 430 * s, 2340 - 330 * s, 380 * s, 80 * s}},
        {"hud/panel/text", K::Label, {1080 - 440 * s, 2340 - 340 * s, 400 * s, 300 * s}},
        {"corner", K::Label, {0, 0, 200 * 0.5625f, 50 * 0.5625f}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    rt.setWindowSize(c.width, c.height);
    const engine::ui::Screen screen = rt.screen();
    // Four elements: the label on world has no canvas, hidden takes the button under it out too,
    // and ok counts once, as a Button, although it also has a Label. This is an ASSERT because the
    // loop below indexes by the wanted count.
    ASSERT_EQ(screen.elements.size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(c.want[i].path);
      EXPECT_EQ(screen.elements[i].path, c.want[i].path);
      EXPECT_EQ(screen.elements[i].kind, c.want[i].kind);
      expectRect(screen.elements[i].rect, c.want[i].rect);
    }
  }
  rt.setWindowSize(1280, 720);
  // Edges are rounded to whole pixels and sizes taken from them: the panel runs from 986.67 to
  // 1253.33, so from 987 to 1253, and is 266 wide, not 267.
  EXPECT_EQ(engine::ui::rectLines(rt.screen()),
            "hud/panel Image 987 493 266 200\n"
            "hud/panel/ok Button 993 500 254 53\n"
            "hud/panel/text Label 987 493 266 200\n"
            "corner Label 0 0 133 33\n");
  // The panel, ok and text go together; the label of corner is what remains.
  rt.findByName("panel")->setActive(false);
  ASSERT_EQ(rt.screen().elements.size(), 1u) << "a hidden panel hides what is on it";
  rt.setWindowSize(0, 0);
  EXPECT_TRUE(rt.screen().elements.empty()) << "an empty window shows nothing";
  EXPECT_EQ(log.errors(), 0) << log.dumpLogs();
}

// A layout field that cannot be used is an error naming the file, the object and the field.
TEST(LayoutField, ErrorsNameTheFileObjectAndField) {
  // Each layout is wrong in one way and must give exactly one error. When anchorMin exceeds
  // anchorMax, it is anchorMax that is named.
  const struct {
    const char* layout;
    const char* field;
    const char* says;
  } cases[] = {
      {R"(3)", "layout", "must be an object"},
      {R"({"anchorMin": [0.5]})", "layout.anchorMin", "between 0 and 1"},
      {R"({"anchorMax": [1.5, 0.5]})", "layout.anchorMax", "between 0 and 1"},
      {R"({"pivot": ["left", 0]})", "layout.pivot", "between 0 and 1"},
      {R"({"anchor": [-0.1, 0]})", "layout.anchor", "between 0 and 1"},
      {R"({"offset": [1e9, 0]})", "layout.offset", "reference pixels"},
      {R"({"size": [10, null]})", "layout.size", "reference pixels"},
      {R"({"anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})", "layout.anchorMax", "at least anchorMin"},
      {R"({"anchor": [0.5, 0.5], "anchorMin": [0, 0]})", "layout.anchor", "either anchor or"},
      {R"({"margin": [0, 0]})", "layout.margin", "unknown key"},
  };
  platform::Registry registry;
  engine::registerEngineComponents(registry);
  engine::RuntimeOptions options;
  options.registry = &registry;
  engine::Runtime rt(std::move(options));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    // The row's text is pasted in as raw JSON, so it can be something other than an object, such
    // as 3. Each round adds the scene under the same name, in place of the one before.
    rt.addScene("Bad", std::string(R"({"objects": [{"name": "hud", "components": [{"class": "Canvas"}],
      "children": [{"name": "ok", "layout": )") +
                           c.layout + "}]}]}");
    const engine::SceneErrors errors = rt.check("Bad");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].warning);
    EXPECT_EQ(errors[0].object, "hud/ok");
    EXPECT_EQ(errors[0].field, c.field);
    // The file name is the scene's name with .json, even for a scene added from a string.
    EXPECT_NE(errors[0].text().find("Bad.json"), std::string::npos) << errors[0].text();
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
  }
}

// Canvas fields out of range keep the scene loading; the scaler uses the default of each.
TEST(CanvasFields, BadValuesAreLoggedAndTheDefaultsUsed) {
  testsupport::CapturedLog log;
  platform::Registry registry;
  engine::registerEngineComponents(registry);
  engine::Runtime rt(testsupport::captureOptions(log.logs, &registry));
  rt.addScene("Odd", R"({"objects": [{"name": "hud", "components": [{"class": "Canvas", "fields":
    {"referenceWidth": 0, "referenceHeight": -5, "match": 2}}], "children": [
      {"name": "box", "layout": {"anchor": [0, 0], "pivot": [0, 0], "size": [192, 108]},
       "components": [{"class": "Image"}]}]}]})");
  ASSERT_TRUE(rt.start("Odd"));
  // Exactly one error line for each field, so a bad value is neither passed over nor logged twice.
  for (const char* field : {"referenceWidth", "referenceHeight", "match"}) EXPECT_EQ(log.errors(field), 1) << field;
  rt.setWindowSize(960, 540);
  const engine::ui::Screen screen = rt.screen();
  ASSERT_EQ(screen.elements.size(), 1u);
  // With the default reference of 1920 by 1080 the scale is 0.5, and 192 by 108 becomes 96 by 54.
  // Both ratios are 0.5 at this window size, so the result is the same for any match from 0 to 1.
  expectRect(screen.elements[0].rect, {0, 0, 96, 54});
}

}  // namespace
