/*
 * Steps two loading covers through frames of known length and records the frame at which objects
 * appear or disappear. NACITANI hides its cover when one countdown ends; nacitani2 has a second
 * countdown that reveals a text. Both count scaled game time, so the tests vary the time scale as
 * well as the starting values, and both stop their frame work once finished.
 */
#include <gtest/gtest.h>

#include "flow/NACITANI.h"
#include "flow/nacitani2.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;

// Frames of 0.25 s real time: exact in binary, so a countdown ends on a known frame.
constexpr double kFrame = 0.25;

class Covers : public FlowTest {
 protected:
  // Replaces the fixture's runtime, whose frames last 1/60 s, before any test creates objects in
  // it.
  Covers() { replaceRuntime(nullptr, kFrame); }

  // The first frame (1-based) within limit after which obj is inactive; 0 if none.
  int hiddenAt(platform::Object obj, int limit = 60) {
    for (int f = 1; f <= limit; ++f) {
      rt->frame();
      if (!obj->activeSelf()) return f;
    }
    return 0;
  }
};

TEST_F(Covers, CoverHidesOnceItsGameTimeHasRunOut) {
  // The frame number is the time left divided by the scaled frame: 2.5 / 0.25 = 10, and at half
  // speed 2.5 / 0.125 = 20. Zero and negative times still need one frame, since the countdown is
  // only examined there.
  const struct {
    const char* name;
    float timeLeft;
    float scale;
    int hiddenAtFrame;  // 0: still shown after 60 frames
  } cases[] = {
      {"default 2.5 s", 2.5f, 1, 10},
      {"zero hides on the first frame", 0, 1, 1},
      {"negative hides on the first frame", -1, 1, 1},
      {"half speed takes twice as long", 2.5f, 0.5f, 20},
      {"frozen game stands still", 2.5f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime(nullptr, kFrame);
    rt->setTimeScale(c.scale);
    platform::Object cover = rt->create("Ads");
    cover->setActive(false);  // the scene-start step shows it
    auto& n = add<marbles::NACITANI>("loading");
    n.timeLeft = c.timeLeft;
    n.Ads = cover;
    EXPECT_EQ(hiddenAt(cover), c.hiddenAtFrame);
    // The component switches off its own frame work after hiding the cover; in the frozen case it
    // must stay on to be able to resume.
    EXPECT_EQ(n.frameEnabled(), c.hiddenAtFrame == 0);
    if (c.hiddenAtFrame == 0) {
      EXPECT_TRUE(cover->activeSelf());
    }
  }
}

TEST_F(Covers, CountdownResumesWhenTheGameUnfreezes) {
  platform::Object cover = rt->create("Ads");
  auto& n = add<marbles::NACITANI>("loading");
  n.Ads = cover;
  rt->frames(4);  // 1 s
  rt->setTimeScale(0);
  rt->frames(100);
  EXPECT_TRUE(cover->activeSelf());
  // One second of the default 2.5 has been used. The remaining 1.5 s takes six frames, so the
  // cover is still up after five. Comparing floats for equality works because every step is exact
  // in binary.
  EXPECT_EQ(n.timeLeft, 1.5f);
  rt->setTimeScale(1);
  rt->frames(5);
  EXPECT_TRUE(cover->activeSelf());
  rt->frame();
  EXPECT_FALSE(cover->activeSelf());
}

TEST_F(Covers, SecondCoverHidesThenRevealsTheText) {
  // Revealing the text ends the component's work. With 7 and 2.5 the text comes at frame 10 and
  // the cover countdown never finishes, so the cover stays; with equal times both happen in frame
  // 4.
  const struct {
    const char* name;
    float timeLeft, timeLeft2;
    int coverHiddenAt, textShownAt;  // frame numbers, first frame = 1; 0: never within the run
  } cases[] = {
      {"defaults: hide at 2.5 s, text at 7 s", 2.5f, 7, 10, 28},
      {"text first: the cover stays", 7, 2.5f, 0, 10},
      {"both at once", 1, 1, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime(nullptr, kFrame);
    platform::Object cover = rt->create("Ads");
    platform::Object text = rt->create("text");
    cover->setActive(false);
    auto& n = add<marbles::nacitani2>("loading");
    n.timeLeft = c.timeLeft;
    n.timeLeft2 = c.timeLeft2;
    n.Ads = cover;
    n.textobj = text;
    int coverHiddenAt = 0, textShownAt = 0;
    for (int f = 1; f <= 60; ++f) {
      rt->frame();
      if (f == 1) {
        EXPECT_FALSE(text->activeSelf());  // hidden at scene start
      }
      // Only the first sighting is kept. The cover is built hidden, so a scene start that failed
      // to show it would be recorded as frame 1.
      if (!coverHiddenAt && !cover->activeSelf()) coverHiddenAt = f;
      if (!textShownAt && text->activeSelf()) textShownAt = f;
    }
    EXPECT_EQ(coverHiddenAt, c.coverHiddenAt);
    EXPECT_EQ(textShownAt, c.textShownAt);
    EXPECT_FALSE(n.frameEnabled());
  }
}

TEST_F(Covers, SecondCoverStandsStillWhileFrozen) {
  rt->setTimeScale(0);
  platform::Object cover = rt->create("Ads");
  platform::Object text = rt->create("text");
  auto& n = add<marbles::nacitani2>("loading");
  n.Ads = cover;
  n.textobj = text;
  rt->frames(100);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(text->activeSelf());
  EXPECT_TRUE(n.frameEnabled());
}

}  // namespace
