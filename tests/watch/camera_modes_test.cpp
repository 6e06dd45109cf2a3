// How a race is watched: the leader camera, the director and following a racer, gone round by
// one control; the camera a race starts with, as the settings keep it; the director's view in
// the picture, never from inside a piece, and changing nothing of the race.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/host/window_settings.h"
#include "engine/watch/view_check.h"
#include "scene/game_scenes_support.h"
#include "watch_fixture.h"

namespace {

using engine::watch::CameraMode;

std::string placeCode(const engine::watch::RaceWatch& w, int place) {
  return w.order().racer(w.order().order()[std::size_t(place - 1)]).code;
}

TEST(CameraModes, OneControlGoesRoundTheCamerasAndOnlyThePictureMoves) {
  gamescenes::Game g(4);
  ASSERT_TRUE(g.rt->start("Track1"));
  g.rt->frame();
  g.rt->press("start");
  g.rt->frames(600);
  engine::watch::RaceWatch& w = *g.watch;
  const platform::Component* follower = g.rt->findComponent("ExampleClass");
  const struct {
    const char* what;
    std::function<bool()> act;
    CameraMode mode;
    int followed;  // the place followed
  } steps[] = {
      {"on: the director", [&] { return w.cycleCamera(); }, CameraMode::Director, 0},
      {"on: following the second", [&] { return w.cycleCamera(); }, CameraMode::Follow, 2},
      {"on: round to the leader camera", [&] { return w.cycleCamera(); }, CameraMode::Leader, 0},
      {"back: following", [&] { return w.cycleCamera(-1); }, CameraMode::Follow, 2},
      {"back: the director", [&] { return w.cycleCamera(-1); }, CameraMode::Director, 0},
      {"a place of the list follows its racer", [&] { return w.followPlace(3); }, CameraMode::Follow, 3},
      {"the director again", [&] { return w.direct(); }, CameraMode::Director, 0},
      {"F: the leader camera",
       [&] {
         w.followLeader();
         return true;
       },
       CameraMode::Leader, 0},
  };
  engine::DrawList list;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    const std::string followed = s.followed ? placeCode(w, s.followed) : "";
    ASSERT_TRUE(s.act());
    EXPECT_EQ(w.cameraMode(), s.mode);
    if (s.followed) {
      EXPECT_EQ(w.camera().target()->name(), followed);
    }
    g.rt->frames(2);
    g.rt->fillDrawList(list);
    const bool directed = list.camera.pose.position == w.director().view().position;
    EXPECT_EQ(directed, s.mode == CameraMode::Director) << "the picture is the director's in its mode only";
    EXPECT_EQ(follower->frameEnabled(), s.mode != CameraMode::Follow)
        << "the game's camera goes on beside the director";
  }
  ASSERT_TRUE(g.rt->start("Menu"));
  EXPECT_FALSE(w.cycleCamera()) << "nothing races";
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

// The camera a race starts with: the kept setting's, unless the run names one.
TEST(CameraModes, ARaceStartsWithTheKeptCameraOrTheOneTheRunNames) {
  const struct {
    const char* setting;
    std::optional<CameraMode> named;
    CameraMode starts;
  } cases[] = {
      {"", std::nullopt, CameraMode::Leader},
      {"director", std::nullopt, CameraMode::Director},
      {"director", CameraMode::Leader, CameraMode::Leader},
      {"", CameraMode::Director, CameraMode::Director},
      {"something else", std::nullopt, CameraMode::Leader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + (c.named ? " named" : ""));
    gamescenes::Game g(4);
    g.watch.reset();
    engine::watch::WatchOptions o = marbles::watchOptions(4, false);
    o.startCamera = c.named;
    g.watch = std::make_unique<engine::watch::RaceWatch>(*g.rt, std::move(o));
    g.rt->saveStore().SetString(std::string(engine::kRaceCameraKey), c.setting);
    ASSERT_TRUE(g.rt->start("Track2"));
    EXPECT_EQ(g.watch->cameraMode(), c.starts);
    g.rt->frame();
    g.watch->followLeader();
    ASSERT_TRUE(g.rt->start("Track2"));
    EXPECT_EQ(g.watch->cameraMode(), c.starts) << "the next race starts with it again";
  }
}

class DirectedRaceTest : public watchtest::WatchTest {
 protected:
  DirectedRaceTest() { marbles::registerGame(game); }
  // Track's race of seed 3 from the start to the winner's finish, judged frame by frame; the
  // order then.
  void launch(bool interactive = false) {
    engine::RuntimeOptions o = testsupport::captureOptions(logs, &game);
    o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
    o.seed = 3;
    o.interactive = interactive;
    restart(std::move(o), false, true);
  }
  const engine::ui::Element* shown(const std::string& path) {
    screen = rt->screen();
    for (const engine::ui::Element& e : screen.elements)
      if (e.path == path) return &e;
    return nullptr;
  }
  engine::watch::ViewTally race(const char* track, const char* camera, std::string& order) {
    launch();
    rt->saveStore().SetString(std::string(engine::kRaceCameraKey), camera);
    const engine::watch::ViewTally t = engine::watch::watchRace(*rt, *watch, track, "start");
    EXPECT_EQ(watch->cameraMode(), std::string(camera) == "director" ? CameraMode::Director : CameraMode::Leader);
    order = watch->orderLine();
    return t;
  }
  ~DirectedRaceTest() override {
    watch.reset();
    rt.reset();  // before the registry its components came from
  }

  platform::Registry game;  // the whole game's components, as the track scenes need
  engine::ui::Screen screen;
};

// A player at the window has the camera's button during a race: it names the camera in use
// and a tap goes on to the next. Where nobody can tap, or nothing races, it is not there.
TEST_F(DirectedRaceTest, TheCameraButtonNamesTheCameraAndATapGoesOn) {
  launch(true);
  ASSERT_TRUE(rt->start("Track1"));
  rt->frame();
  const char* const names[] = {"Camera: director", "Camera: following", "Camera: leader"};
  for (const char* name : names) {
    const engine::ui::Element* button = shown("camera");
    ASSERT_NE(button, nullptr);
    const engine::ui::Vec2 at = button->rect.centre();
    rt->tap(at.x, at.y);
    rt->frames(2);
    const engine::ui::Element* now = shown("camera");
    ASSERT_NE(now, nullptr);
    ASSERT_GE(now->look, 0);
    EXPECT_EQ(screen.overlayLooks[std::size_t(now->look)].text, name);
  }
  ASSERT_TRUE(rt->start("Menu"));
  rt->frame();
  EXPECT_EQ(shown("camera"), nullptr) << "nothing races";
  launch(false);
  ASSERT_TRUE(rt->start("Track1"));
  rt->frame();
  EXPECT_EQ(shown("camera"), nullptr) << "nobody at the window";
}

// Over a race of every track the director's view is never inside a piece nor down in one's
// hollow, and the race is the one the leader camera watches.
TEST_F(DirectedRaceTest, TheDirectorNeverDrawsFromInsideAPieceAndChangesNoRace) {
  for (const char* track : {"Track1", "Track2", "Track3"}) {
    SCOPED_TRACE(track);
    std::string led, directed;
    race(track, "", led);
    const engine::watch::ViewTally t = race(track, "director", directed);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(t.inside, 0) << "of " << t.frames << " frames";
    EXPECT_GT(t.share(), 0.7) << "the leader in most of them";
    EXPECT_GT(watch->director().cuts(), 1);
    EXPECT_EQ(directed, led);
  }
}

}  // namespace
