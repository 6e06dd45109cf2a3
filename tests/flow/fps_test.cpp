/*
 * Checks a frame-rate label against runtimes with a fixed frame length. The counter divides one
 * second by the real duration of the last frame and rewrites the label when its refresh timer
 * falls due. For durations that a fixed frame length does not provide, a substitute host is
 * installed over the runtime and answers that one question differently. The tests watch the label
 * text together with _timer, which moves only on a refresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "flow/fps.h"
#include "flow_fixture.h"
#include "platform/ui.h"

namespace {

using flowtest::FlowTest;

// The runtime's services with a last-frame duration of our choosing, for frames that lasted
// no measurable time (a coarse clock can report two equal instants).
class ClockOverride final : public platform::Host {
 public:
  // The runtime keeps running its frames while components get their services from this object.
  // Sharing the runtime's store keeps saved values the same through either host.
  ClockOverride(engine::Runtime& rt, double realDelta) : rt_(rt), realDelta_(realDelta) {
    store_ = &rt.store();
    platform::installHost(this);
  }
  // Hands the role back to the runtime, so this object must be destroyed before the runtime is.
  ~ClockOverride() override { platform::installHost(&rt_); }

  double realDeltaTime() const override { return realDelta_; }

  // Everything except the real frame duration is passed through, so a new service in the host
  // interface needs a forwarding line here too.
  float deltaTime() const override { return rt_.deltaTime(); }
  float timeScale() const override { return rt_.timeScale(); }
  void setTimeScale(float s) override { rt_.setTimeScale(s); }
  double realtimeSinceLaunch() const override { return rt_.realtimeSinceLaunch(); }
  int randomRange(int low, int high) override { return rt_.randomRange(low, high); }
  void loadScene(std::string_view n) override { rt_.loadScene(n); }
  std::string activeSceneName() const override { return rt_.activeSceneName(); }
  bool sceneHolds(std::string_view n, std::string_view c) const override { return rt_.sceneHolds(n, c); }
  bool hasScene(std::string_view n) const override { return rt_.hasScene(n); }
  platform::Object findByName(std::string_view n) const override { return rt_.findByName(n); }
  platform::Object findByTag(std::string_view t) const override { return rt_.findByTag(t); }
  platform::Object createObject(std::string_view n) override { return rt_.createObject(n); }
  platform::SceneObject* resolve(platform::ObjectId id) const override { return rt_.resolve(id); }
  void log(platform::LogLevel l, std::string_view t) override { rt_.log(l, t); }
  void openLink(std::string_view url) override { rt_.openLink(url); }
  bool onMainThread() const override { return rt_.onMainThread(); }
  void addFrameHook(std::function<void()> h) override { rt_.addFrameHook(std::move(h)); }

 private:
  engine::Runtime& rt_;
  double realDelta_;
};

class Fps : public FlowTest {
 protected:
  // Each call replaces the runtime, so a counter or label obtained from an earlier call must not
  // be used any more.
  marbles::fps& counter(double frameSeconds, float refresh = 1) {
    replaceRuntime(nullptr, frameSeconds);
    platform::Object hud = rt->create("hud");
    label = &hud->add<platform::Label>();
    auto& f = hud->add<marbles::fps>();
    f._fpsText.bind(hud, label);
    f._hudRefreshRate = refresh;
    return f;
  }
  platform::Label* label = nullptr;
};

TEST_F(Fps, ShowsTheTruncatedRateOfTheLastFrame) {
  // The rate is cut, not rounded: 1 / 0.3 = 3.33 gives 3 and 1 / 2.0 = 0.5 gives 0. At 1e-12 s the
  // rate of 1e12 exceeds a 32-bit integer and stops at its maximum.
  const struct {
    const char* name;
    double frameSeconds;
    const char* shown;
  } cases[] = {
      {"quarter second", 0.25, "FPS: 4"},
      {"eighth", 0.125, "FPS: 8"},
      {"truncated toward zero", 0.3, "FPS: 3"},
      {"slower than one a second", 2.0, "FPS: 0"},
      {"beyond the integer range is capped", 1e-12, "FPS: 2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    counter(c.frameSeconds);
    rt->frames(3);
    EXPECT_EQ(label->text(), c.shown);
  }
}

// Real time drives the refresh, so it goes on while the game is frozen: with 0.25 s frames and
// a 1 s interval the label is rewritten every fifth frame (strictly later than due).
TEST_F(Fps, RefreshesOncePerIntervalOfRealTimeEvenWhenFrozen) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    marbles::fps& f = counter(0.25, 1);
    rt->setTimeScale(scale);
    std::vector<int> refreshedAt;
    for (int frame = 1; frame <= 21; ++frame) {
      // The rate is the same in every frame, so without this marker a rewritten label could not be
      // told from an untouched one.
      label->setText("stale");
      const float before = f._timer;
      rt->frame();
      if (f._timer != before) {
        refreshedAt.push_back(frame);
        EXPECT_EQ(label->text(), "FPS: 4");
      } else {
        EXPECT_EQ(label->text(), "stale");
      }
    }
    // The first refresh falls in frame 1 or 2, so 21 frames hold refreshes at 1, 6, 11, 16, 21 or
    // at 2, 7, 12, 17: at least four either way. The check also protects front() below from an
    // empty list.
    ASSERT_GE(refreshedAt.size(), 4u);
    for (std::size_t i = 1; i < refreshedAt.size(); ++i) EXPECT_EQ(refreshedAt[i] - refreshedAt[i - 1], 5);
    EXPECT_LE(refreshedAt.front(), 2);
  }
}

// No measurable duration has no rate: the refresh waits for a frame that has one, and the
// label keeps its text meanwhile.
TEST_F(Fps, FrameOfNoMeasurableTimeSkipsTheRefresh) {
  const struct {
    const char* name;
    double realDelta;
  } cases[] = {
      {"zero", 0.0},
      {"negative zero", -0.0},
      {"clock stepped back", -0.25},
      {"not a number", std::numeric_limits<double>::quiet_NaN()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    marbles::fps& f = counter(0.25);
    label->setText("before");
    {
      ClockOverride clock(*rt, c.realDelta);
      rt->frames(3);
      EXPECT_EQ(label->text(), "before");
      // The timer must not advance on a skipped refresh; otherwise the label would wait a whole
      // interval after the clock recovers.
      EXPECT_EQ(f._timer, 0.0f);
    }
    // The override has ended with its block, so this frame reports 0.25 s again and the pending
    // refresh happens at once.
    rt->frame();
    EXPECT_EQ(label->text(), "FPS: 4");
  }
}

// Builds the counter without the helper, which would bind the label. The check sets only a lower
// bound, so it does not depend on how many of the two frames report the fault.
TEST_F(Fps, UnsetLabelIsReported) {
  replaceRuntime(nullptr, 0.25);
  add<marbles::fps>("hud");
  rt->frames(2);
  EXPECT_GE(errors("_fpsText"), 1);
}

}  // namespace
