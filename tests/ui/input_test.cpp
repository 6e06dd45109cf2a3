// Pressing on the screen: pointers, keys and Esc, each ending in the one press of a Button that
// a press by name makes, at the next frame's input step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine_components.h"
#include "engine/runtime/runtime.h"
#include "support/fixture.h"
#include "support/spy.h"

namespace {

using engine::ui::Key;
using engine::ui::KeyEvent;
using engine::ui::PointerAction;
using engine::ui::PointerEvent;
using testsupport::journal;

// At 1920x1080 the canvas is 1:1. Buttons a, b (the back control) and d are in the open; c is
// half under the panel "sheet", which catches taps; "hint" is a label over a, which lets them
// through; "off" is inactive.
const char* kButtons = R"({"objects": [
  {"name": "log", "components": [{"class": "Spy", "fields": {"id": "log"}}]},
  {"name": "hud", "components": [{"class": "Canvas", "fields": {"backQuits": BACK_QUITS}}], "children": [
    {"name": "a", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [200, 100]},
     "components": [{"class": "Button", "fields": {"calls": [{"target": "log", "component": "Spy", "operation": "say", "argument": "a"}]}}]},
    {"name": "b", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [400, 100], "size": [200, 100]},
     "components": [{"class": "Button", "fields": {"back": true, "calls": [{"target": "log", "component": "Spy", "operation": "say", "argument": "b"}]}}]},
    {"name": "c", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [100, 300], "size": [200, 100]},
     "components": [{"class": "Button", "fields": {"calls": [{"target": "log", "component": "Spy", "operation": "say", "argument": "c"}]}}]},
    {"name": "d", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [100, 700], "size": [200, 100]},
     "components": [{"class": "Button", "fields": {"calls": [{"target": "log", "component": "Spy", "operation": "say", "argument": "d"}]}}]},
    {"name": "off", "active": false, "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [1000, 100], "size": [200, 100]},
     "components": [{"class": "Button", "fields": {"calls": [{"target": "log", "component": "Spy", "operation": "say", "argument": "off"}]}}]},
    {"name": "sheet", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [50, 350], "size": [600, 200]},
     "components": [{"class": "Image"}]},
    {"name": "hint", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [200, 100]},
     "components": [{"class": "Label", "fields": {"text": "press me"}}]}
  ]}
]})";

// A test feeds pointer, key or tap events to the scene above, runs one frame through frameSays and
// compares what the Spy with id log was told to say. The log is a base class, so it is built
// before rt_ and destroyed after it.
class InputTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  // The default argument lets TEST_F build the fixture. The start is checked with EXPECT because a
  // fatal ASSERT cannot be used in a constructor.
  explicit InputTest(bool backQuits = true) {
    // The journal is one static list for the whole process, so entries of an earlier test are
    // dropped first.
    journal().clear();
    engine::registerEngineComponents(registry_);
    testsupport::registerSpies(registry_);
    rt_ = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry_));
    std::string scene = kButtons;
    // The scene text is not valid JSON until this placeholder, 10 characters long, is replaced.
    scene.replace(scene.find("BACK_QUITS"), 10, backQuits ? "true" : "false");
    rt_->addScene("Buttons", scene);
    EXPECT_TRUE(rt_->start("Buttons")) << dumpLogs();
    rt_->setWindowSize(1920, 1080);
  }
  ~InputTest() override { rt_.reset(); }

  // What the frame pressed: the spy's "say" entries, in order.
  std::vector<std::string> frameSays() {
    // Drops entries from before this frame, such as the load and start steps, so that only what
    // the frame itself causes is left.
    journal().clear();
    rt_->frame();
    std::vector<std::string> out;
    // The frame also journals log:frame, which the filter leaves out. Cutting the 8 characters of
    // the prefix turns "log:say a" into "a".
    for (const std::string& e : journal())
      if (e.starts_with("log:say ")) out.push_back(e.substr(8));
    return out;
  }
  // PointerEvent takes the pointer id before the position, while this helper and Step put it last
  // so that it can be left out.
  void event(PointerAction a, float x, float y, int pointer = 0) { rt_->pointer({a, pointer, x, y}); }
  // Returns a pointer into screen_, which the next call replaces, so a result must not be kept
  // across calls. Null when no shown element has the path.
  const engine::ui::Element* element(const std::string& path) {
    screen_ = rt_->screen();
    for (const engine::ui::Element& e : screen_.elements)
      if (e.path == path) return &e;
    return nullptr;
  }

  platform::Registry registry_;
  std::unique_ptr<engine::Runtime> rt_;
  engine::ui::Screen screen_;
};

using S = std::vector<std::string>;
constexpr PointerAction kDown = PointerAction::Down, kUp = PointerAction::Up, kMove = PointerAction::Move,
                        kLeave = PointerAction::Leave;

struct Step {
  PointerAction action;
  float x, y;
  int pointer = 0;
};

// Button a spans x 100 to 300 with the right edge outside, so a down at 300 misses. The sheet
// starts at y 350: on c, which spans y 300 to 400, a point at 380 is covered and one at 320 is
// not. Each pointer id keeps its own press, and presses run in the order of the ups: finger 2
// lifts first, giving b before a.
TEST_F(InputTest, APressIsADownAndAnUpOverTheSameReachableButton) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    S pressed;
  } cases[] = {
      {"click in a", {{kDown, 200, 150}, {kUp, 210, 160}}, {"a"}},
      {"down in a, up in b", {{kDown, 200, 150}, {kUp, 500, 150}}, {}},
      {"down outside, up in a", {{kDown, 50, 50}, {kUp, 200, 150}}, {}},
      {"dragged off a and back", {{kDown, 200, 150}, {kMove, 900, 900}, {kMove, 250, 120}, {kUp, 250, 120}}, {"a"}},
      {"the pointer left before coming up", {{kDown, 200, 150}, {kLeave, 200, 150}, {kUp, 200, 150}}, {}},
      {"on the label over a", {{kDown, 150, 120}, {kUp, 150, 120}}, {"a"}},
      {"on c where the sheet covers it", {{kDown, 200, 380}, {kUp, 200, 380}}, {}},
      {"on c where nothing covers it", {{kDown, 200, 320}, {kUp, 200, 320}}, {"c"}},
      {"on the inactive button", {{kDown, 1100, 150}, {kUp, 1100, 150}}, {}},
      {"on the right edge of a, which is outside", {{kDown, 300, 150}, {kUp, 300, 150}}, {}},
      {"two fingers, lifted in the other order",
       {{kDown, 200, 150, 1}, {kDown, 500, 150, 2}, {kUp, 500, 150, 2}, {kUp, 200, 150, 1}},
       {"b", "a"}},
      {"one finger taps a twice",
       {{kDown, 200, 150, 3}, {kUp, 200, 150, 3}, {kDown, 200, 150, 3}, {kUp, 200, 150, 3}},
       {"a", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Step& s : c.steps) event(s.action, s.x, s.y, s.pointer);
    EXPECT_EQ(frameSays(), c.pressed);
    // Rows use ids 0 to 3; a leave for each keeps hover and held state out of the next row.
    for (int p = 0; p < 4; ++p) event(kLeave, 0, 0, p);
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// A tap resolves against what was shown; the press runs in the next frame's input step, before
// the per-frame steps, just as a press by name does.
TEST_F(InputTest, ATapAndAPressByNameRunTheSameCallsAtTheSameStep) {
  journal().clear();
  rt_->tap(200, 150);
  EXPECT_TRUE(journal().empty()) << "nothing runs before the frame";
  journal().clear();
  rt_->frame();
  const std::vector<std::string> tapped = journal();
  rt_->press("a");
  journal().clear();
  rt_->frame();
  EXPECT_EQ(journal(), tapped);
  // The two runs would also be equal if both pressed too late or not at all, so the exact entries
  // are pinned: the press, then the per-frame step.
  EXPECT_EQ(tapped, (S{"log:say a", "log:frame"}));
}

// The tap picks its button at once, but a button made inactive or destroyed before the frame drops
// the press without an error. The second half uses b because a is already inactive.
TEST_F(InputTest, AButtonHiddenOrGoneBeforeTheFrameIsNotPressed) {
  rt_->tap(200, 150);
  rt_->findByName("a")->setActive(false);
  EXPECT_TRUE(frameSays().empty());
  rt_->tap(500, 150);
  rt_->findByName("b")->destroy();
  EXPECT_TRUE(frameSays().empty());
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// No frame runs here: each event shows in the very next screen(). Pressed needs the pointer to be
// held and over the button it went down on, so b is hovered but not pressed when the held pointer
// is dragged there from a.
TEST_F(InputTest, HoverPressedAndFocusAreMarkedForTints) {
  event(kMove, 200, 150);
  ASSERT_NE(element("hud/a"), nullptr);
  EXPECT_TRUE(element("hud/a")->hovered);
  EXPECT_FALSE(element("hud/a")->pressed);
  event(kDown, 200, 150);
  EXPECT_TRUE(element("hud/a")->pressed);
  event(kMove, 500, 150);
  EXPECT_FALSE(element("hud/a")->pressed) << "held, but the pointer is elsewhere";
  EXPECT_TRUE(element("hud/b")->hovered);
  EXPECT_FALSE(element("hud/b")->pressed);
  event(kMove, 200, 380);
  EXPECT_FALSE(element("hud/c")->hovered) << "the sheet covers c there";
  event(kLeave, 200, 380);
  rt_->key({Key::Tab});
  EXPECT_TRUE(element("hud/a")->focused);
  EXPECT_FALSE(element("hud/b")->focused);
}

// The buttons in reach are a, b and d, in that order, as the sheet covers c and off is inactive.
// Three Tabs end on d and a fourth wraps to a.
TEST_F(InputTest, KeysMoveTheFocusAmongReachableButtonsAndPressIt) {
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    S pressed;
  } cases[] = {
      {"Enter with no focus", {{Key::Enter}}, {}},
      {"Tab focuses the first", {{Key::Tab}, {Key::Enter}}, {"a"}},
      {"Tab goes on in draw order, past c under the sheet", {{Key::Tab}, {Key::Tab}, {Key::Tab}, {Key::Space}}, {"d"}},
      {"Tab wraps round", {{Key::Tab}, {Key::Tab}, {Key::Tab}, {Key::Tab}, {Key::Enter}}, {"a"}},
      {"Shift+Tab from nothing takes the last", {{Key::Tab, true}, {Key::Enter}}, {"d"}},
      {"Shift+Tab goes back", {{Key::Tab}, {Key::Tab}, {Key::Tab, true}, {Key::Enter}}, {"a"}},
      {"an arrow focuses the first", {{Key::Down}, {Key::Enter}}, {"a"}},
      {"Right from a to b", {{Key::Tab}, {Key::Right}, {Key::Enter}}, {"b"}},
      {"Down from a skips c under the sheet", {{Key::Tab}, {Key::Down}, {Key::Enter}}, {"d"}},
      {"Up from a stays", {{Key::Tab}, {Key::Up}, {Key::Enter}}, {"a"}},
      {"Left from b to a", {{Key::Tab}, {Key::Tab}, {Key::Left}, {Key::Space}}, {"a"}},
      {"Esc presses the back control", {{Key::Escape}}, {"b"}},
  };
  const platform::Object hud = rt_->findByName("hud");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset the focus would carry over between rows: the row where an arrow focuses
    // the first follows one that moved the focus to a, from where Down goes to d.
    hud->setActive(false);  // a Tab with nothing in reach clears the focus
    rt_->key({Key::Tab});
    hud->setActive(true);
    for (const KeyEvent& k : c.keys) rt_->key(k);
    EXPECT_EQ(frameSays(), c.pressed);
  }
  EXPECT_FALSE(rt_->quitRequested());
}

// With b inactive no back control is left, and backQuits is true in this fixture, so Esc becomes a
// quit request and presses no button.
TEST_F(InputTest, EscQuitsWhereTheCanvasAllowsItOnlyWithNoBackControlInReach) {
  rt_->findByName("b")->setActive(false);
  rt_->key({Key::Escape});
  EXPECT_TRUE(frameSays().empty());
  EXPECT_TRUE(rt_->quitRequested());
}

// The same scene with backQuits false, so that the next test differs from the one above in that
// field alone.
class NoQuitTest : public InputTest {
 protected:
  NoQuitTest() : InputTest(false) {}
};

TEST_F(NoQuitTest, EscWithNoBackControlDoesNothingElsewhere) {
  rt_->findByName("b")->setActive(false);
  rt_->key({Key::Escape});
  EXPECT_TRUE(frameSays().empty());
  EXPECT_FALSE(rt_->quitRequested());
}

// The same button at half the window: taps land on the scaled rectangle.
TEST_F(InputTest, TapsHitTheScaledRectangles) {
  // The scale is 0.5, so a spans x 50 to 150 and b spans 200 to 300. The tap at 200 is on b's left
  // edge, which counts as inside, unlike a right edge.
  rt_->setWindowSize(960, 540);
  rt_->tap(100, 75);
  rt_->tap(200, 75);
  rt_->tap(400, 75);  // a's place at full size: nothing there now
  EXPECT_EQ(frameSays(), (S{"a", "b"}));
}

}  // namespace
