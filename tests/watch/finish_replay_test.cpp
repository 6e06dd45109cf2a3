// The finish replay: what it records is what was drawn, it plays at a quarter of the speed and
// hands the view back, it changes nothing of the race or the saved state, and a photo shows
// only for a finish closer than a tenth of a second.

#include "engine/watch/finish_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "watch_fixture.h"

namespace {

using engine::watch::FinishReplay;
using platform::Vec3;

constexpr int kStepsPerSecond = 60;

// A racer as the game's are: a flag on a marble (its name tag shows where it is drawn).
std::string racer(const std::string& code, float x, float z) {
  std::string m = watchtest::marble(code, x, 20 - 0.1f * z + 0.27f, z);
  m.insert(m.size() - 1, R"(, "visual": {"shape": "sphere", "size": 0.5, "stripes": {"direction": "vertical",
           "colours": ["#ff0000", "#ffffff"]}})");
  return m;
}

// Three marbles rolling down a long ramp, a ahead; the test finishes them by writing the
// game's finish slots, as its finish line would, at the frames it chooses.
class FinishReplayTest : public watchtest::WatchTest {
 protected:
  void SetUp() override {
    startScene("Finish", R"({"objects": [
      {"name": "track", "position": [0, 20, 0], "physics": {"kind": "static", "colliders": [
        {"shape": "ramp", "length": 120, "width": 4, "drop": 12, "walls": 1}]}},
      {"name": "camera", "position": [0, 26, -6], "rotation": [30, 0, 0], "components": [{"class": "Camera"}]},
      {"name": "marbles", "children": [)" +
                             racer("a", -1, 8) + "," + racer("b", 1, 6) + "," + racer("c", 0, 4) + R"(]}]})");
    replay.emplace(*rt, *watch);
    loadStep = rt->stepClock();
  }
  void TearDown() override { replay.reset(); }

  // One frame, drawn as a window draws every frame.
  engine::DrawList& frame() {
    rt->frame();
    rt->fillDrawList(list);
    return list;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Finishes racer `code` in the next frame's step.
  void finish(const char* slot, const char* code) { rt->saveStore().SetString(slot, code); }
  std::uint64_t stepsSinceLoad() const { return rt->stepClock() - loadStep; }
  std::map<std::string, Vec3> tags() const {
    std::map<std::string, Vec3> out;
    for (const engine::NameTag& t : list.tags) out[t.text] = t.position;
    return out;
  }
  // The two finish gap frames apart, the first three seconds into the race.
  void race(int gapFrames) {
    frames(3 * kStepsPerSecond);
    ASSERT_TRUE(watch->started());
    finish("x1", "a");
    frames(gapFrames);
    finish("x2", "b");
    frames(kStepsPerSecond);
  }

  std::optional<FinishReplay> replay;
  engine::DrawList list;
  std::uint64_t loadStep = 0;
};

TEST_F(FinishReplayTest, AReplayedStepShowsTheRacersWhereThatStepDrewThem) {
  std::map<std::uint64_t, std::map<std::string, Vec3>> drawn;  // by the step the picture shows
  for (int i = 0; i < 3 * kStepsPerSecond; ++i) {
    frame();
    // A frame of 1/60 s shows the racers at the step before its own (between it and its own,
    // none of the way on).
    drawn[stepsSinceLoad() - 1] = tags();
  }
  finish("x1", "a");
  frames(40);
  EXPECT_FALSE(replay->playing());
  replay->play();
  ASSERT_TRUE(replay->playing());
  int compared = 0;
  while (replay->playing()) {
    frame();
    const double at = replay->shown();
    const auto k = std::uint64_t(std::llround(at));
    // Frame times are floats: a quarter of a step each comes to a whole step within 1e-4.
    if (std::fabs(at - double(k)) > 1e-4 || !drawn.count(k) || !replay->playing()) continue;
    ASSERT_EQ(list.tags.size(), 3u) << "each racer once";
    for (const auto& [code, p] : drawn[k]) {
      const Vec3 now = tags()[code];
      EXPECT_NEAR(now.x, p.x, 1e-3f) << code << " at step " << k;
      EXPECT_NEAR(now.y, p.y, 1e-3f) << code << " at step " << k;
      EXPECT_NEAR(now.z, p.z, 1e-3f) << code << " at step " << k;
    }
    ++compared;
  }
  EXPECT_GT(compared, 40) << "the replay showed the seconds before the finish";
}

TEST_F(FinishReplayTest, PlaysAtAQuarterOfTheSpeedFromBesideTheLineAndHandsTheViewBack) {
  frames(60);
  replay->toggle();
  EXPECT_FALSE(replay->playing()) << "nothing to replay before the winner's finish";
  race(60);
  ASSERT_TRUE(replay->available());
  const engine::CameraView live = list.camera;
  replay->play();
  const double from = replay->shown();
  EXPECT_NEAR(replay->to() - from, (3.0 + 0.75) * kStepsPerSecond, 1) << "the lead before the finish and the tail";
  frame();
  EXPECT_NEAR(replay->shown() - from, 0.25, 1e-6) << "a quarter of a step a frame";
  EXPECT_GT(std::fabs(list.camera.pose.position.z - live.pose.position.z), 1.0f) << "the view is another";
  const Vec3 stand = list.camera.pose.position;
  rt->holdTime(true);  // the window out of focus: the replay waits with the game
  frames(30);
  EXPECT_NEAR(replay->shown() - from, 0.25, 1e-6);
  rt->holdTime(false);
  int played = 1;
  while (replay->playing() && played < 2000) {
    frame();
    ++played;
    if (replay->playing()) {
      EXPECT_EQ(list.camera.pose.position, stand) << "the camera stands still and turns";
    }
  }
  EXPECT_NEAR(played, (replay->to() - from) * 4, 2) << "four frames a step";
  EXPECT_FALSE(replay->playing());
  frame();
  EXPECT_LT(std::fabs(list.camera.pose.position.z - live.pose.position.z), 1.0f) << "the live view again";
}

TEST_F(FinishReplayTest, APhotoShowsOnlyWhenTheFirstTwoFinishWithinATenth) {
  const struct {
    int gapFrames;
    bool photo;
    const char* caption;
  } cases[] = {{3, true, "Photo finish: a ahead of b by 0.05 s"}, {18, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gapFrames);
    rt->saveStore().DeleteAll();  // the slots free again
    ASSERT_TRUE(rt->start("Finish"));
    race(c.gapFrames);
    ASSERT_EQ(watch->order().finished(), 2);
    EXPECT_EQ(replay->photoShown(), c.photo);
    EXPECT_EQ(replay->photoCaption(), c.caption);
    EXPECT_EQ(list.snapshot != nullptr, c.photo);
    if (!c.photo) continue;
    ASSERT_TRUE(list.snapshot->scene);
    const engine::CameraView& side = list.snapshot->scene->camera;
    EXPECT_TRUE(side.given);
    EXPECT_NE(side.pose.position, list.camera.pose.position);
    const auto photo = std::find_if(list.screen.begin(), list.screen.end(), [](auto& s) { return s.snapshot; });
    ASSERT_NE(photo, list.screen.end()) << "the photo is on the screen";
    rt->tap(photo->x + photo->w / 2, photo->y + photo->h / 2);  // a tap takes it away
    frame();
    EXPECT_FALSE(replay->photoShown());
    EXPECT_EQ(list.snapshot, nullptr);
  }
}

TEST_F(FinishReplayTest, TheReplayAndTheControlChangeNeitherTheRaceNorTheSavedState) {
  auto run = [this](bool replaying) {
    replay.reset();
    restart(testsupport::captureOptions(logs, &registry));
    SetUp();
    if (!replaying) replay.reset();
    race(3);
    for (int i = 0; i < 600; ++i) {
      if (replaying && i % 200 == 0) {
        const engine::ui::Screen s = rt->screen();
        for (const engine::ui::Element& e : s.elements)
          if (e.path == "replay/control") rt->tap(e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2);
      }
      frame();
    }
    if (replaying) {
      EXPECT_TRUE(replay->playing());
    }
    std::string out = watch->orderLine();
    for (const char* code : {"a", "b", "c"}) {
      const Vec3 p = rt->findByName(code)->position();
      out += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    for (const engine::Store::Entry& e : rt->saveStore().entries()) out += "\n" + e.key + "=" + e.value;
    return out;
  };
  const std::string plain = run(false);
  EXPECT_EQ(run(true), plain);
}

}  // namespace
