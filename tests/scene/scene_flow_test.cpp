// The game's scenes wired together, in process: the autoplay marker, the resume prompt's
// answers, and where each track's finish buttons lead.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/runtime/auto_press.h"
#include "engine/runtime/button.h"
#include "game_scenes_support.h"

namespace {

using gamescenes::Game;

// Runs frames until the active scene is no longer `from`; its name, or "" at the bound.
std::string nextScene(Game& g, const std::string& from, double boundSeconds) {
  const double begin = g.rt->realtimeSinceLaunch();
  while (g.rt->activeSceneName() == from) {
    if (g.rt->realtimeSinceLaunch() - begin > boundSeconds) return "";
    g.rt->frame();
  }
  return g.rt->activeSceneName();
}

const char* kMarked = R"({"objects": [
  {"name": "counter", "components": [{"class": "left2"}]},
  {"name": "go", "components": [
    {"class": "Button", "fields": {"calls": [{"target": "counter", "component": "left2", "operation": "left"}]}},
    {"class": "AutoPress", "fields": {"after": 0.5}}]}]})";

struct MarkerCase {
  const char* name;
  bool autoplay;
  float timeScale;
  bool hideAt10;          // deactivate the control at frame 10, show it again at frame 20
  int framesBeforePress;  // 0: never pressed
};

// A press shows as "t_" going from 1 to 0. At 60 frames a second, 0.5 s of real time is 30 frames; a
// deactivation starts the count again.
TEST(AutoPress, PressesOnceAfterItsRealSecondsOfBeingActiveAndOnlyInAutoplay) {
  const MarkerCase cases[] = {
      {"autoplay", true, 1, false, 30},
      {"frozen game", true, 0, false, 30},
      {"hidden for a while", true, 1, true, 50},
      {"ordinary run", false, 1, false, 0},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(0, c.autoplay);
    g.rt->addScene("Marked", kMarked);
    ASSERT_TRUE(g.rt->start("Marked"));
    g.rt->setTimeScale(c.timeScale);
    platform::Object go = g.rt->findByName("go");
    int pressedAt = 0;
    for (int f = 1; f <= 120; ++f) {
      if (c.hideAt10 && f == 10) go->setActive(false);
      if (c.hideAt10 && f == 20) go->setActive(true);
      g.rt->store().SetInt("t_", 1);
      g.rt->frame();
      if (g.rt->store().GetInt("t_") == 0) {
        EXPECT_EQ(pressedAt, 0) << "pressed twice";
        pressedAt = f;
      }
    }
    EXPECT_NEAR(pressedAt, c.framesBeforePress, 1);
    EXPECT_TRUE(g.errors.empty());
  }
}

// Frames of any length: the press lands after the same physics step as at 60 frames a second,
// the frame that would step past it stopping there and leaving its time to the next.
TEST(AutoPress, PressesAfterTheSamePhysicsStepWhateverTheFramesLast) {
  const struct {
    const char* name;
    std::vector<double> frames;  // repeated
  } cases[] = {
      {"60 Hz", {1.0 / 60}},
      {"144 Hz", {1.0 / 144}},
      {"50 Hz", {1.0 / 50}},
      {"uneven", {0.004, 0.05}},
      {"hitches", {1.0 / 60, 0.1, 0.003}},
  };
  std::uint64_t first = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(0, true);
    g.rt->addScene("Marked", kMarked);
    ASSERT_TRUE(g.rt->start("Marked"));
    std::uint64_t pressedAfter = 0;
    for (int f = 0; f < 600 && pressedAfter == 0; ++f) {
      g.rt->store().SetInt("t_", 1);
      g.rt->timedFrame(c.frames[std::size_t(f) % c.frames.size()]);
      if (g.rt->store().GetInt("t_") == 0) pressedAfter = g.rt->stepClock();
    }
    ASSERT_NE(pressedAfter, 0u) << "never pressed";
    if (first == 0) first = pressedAfter;
    EXPECT_EQ(pressedAfter, first) << "the step after which it pressed";
  }
}

struct ResumeCase {
  const char* saved;  // "track" of the killed tournament
  const char* loads;  // the scene that Continue leads to
};

// The prompt's Continue loads "Track1" and then calls conti, whose load of the saved track,
// made later in the same frame, wins; conti itself loads nothing for "Track1".
TEST(ResumePrompt, ContinueLeadsToTheSavedTrackAndTrack1OtherwiseAfterAFrozenMenu) {
  const ResumeCase cases[] = {{"Track1", "Track1"}, {"Track2", "Track2"}, {"Track3", "Track3"}, {"", "Track1"}};
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.saved);
    Game g(0, true);
    g.rt->store().SetInt("t_", 1);
    g.rt->store().SetString("track", c.saved);
    ASSERT_TRUE(g.rt->start("Menu"));
    g.rt->frame();
    EXPECT_EQ(g.rt->timeScale(), 0);
    EXPECT_TRUE(g.rt->findByName("prompt"));
    EXPECT_EQ(nextScene(g, "Menu", 10), c.loads);
    EXPECT_EQ(g.rt->timeScale(), 1);
    EXPECT_EQ(g.rt->store().GetInt("t_"), 1);
  }
}

// Only a track can be continued on: a saved menu would load the menu and its prompt again and
// again. With another scene saved the menu comes up as during a tournament, unfrozen, with no
// prompt.
TEST(ResumePrompt, NoPromptForASavedSceneThatIsNoTrack) {
  for (const char* saved : {"Menu", "Standings"}) {
    SCOPED_TRACE(saved);
    Game g(0, true);
    g.rt->store().SetInt("t_", 1);
    g.rt->store().SetString("track", saved);
    ASSERT_TRUE(g.rt->start("Menu"));
    g.rt->frame();
    EXPECT_EQ(g.rt->timeScale(), 1);
    EXPECT_FALSE(g.rt->findByName("prompt"));
    EXPECT_TRUE(g.rt->findByName("exit"));
    EXPECT_EQ(nextScene(g, "Menu", 10), "");
    EXPECT_EQ(g.rt->store().GetInt("t_"), 1);
    EXPECT_TRUE(g.errors.empty());
  }
}

TEST(ResumePrompt, LeaveHidesThePromptEndsTheTournamentAndKeepsThePoints) {
  Game g(0);
  g.rt->store().SetInt("t_", 1);
  g.rt->store().SetString("track", "Track2");
  g.rt->store().SetInt("ita", 8);
  ASSERT_TRUE(g.rt->start("Menu"));
  g.rt->frame();
  g.rt->press("leave");
  g.rt->frame();
  EXPECT_FALSE(g.rt->findByName("prompt"));
  EXPECT_EQ(g.rt->timeScale(), 1);
  EXPECT_EQ(g.rt->store().GetInt("t_"), 0);
  EXPECT_EQ(g.rt->store().GetInt("ita"), 8);
  g.rt->frame();  // the menu comes back in free play
  EXPECT_TRUE(g.rt->findByName("tournament"));
  EXPECT_FALSE(g.rt->findByName("prompt"));
}

struct FinishCase {
  const char* track;
  int t_;
  const char* next;
};

// After the race the finish button of the mode shows and, pressed by autoplay, leads on.
TEST(TrackFinish, TheButtonOfTheModeLeadsToTheMenuOrTheNextTrackOrTheStandings) {
  const FinishCase cases[] = {
      {"Track1", 0, "Menu"}, {"Track1", 1, "Track2"}, {"Track2", 1, "Track3"}, {"Track3", 1, "Standings"}};
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(std::string(c.track) + " t_=" + std::to_string(c.t_));
    Game g(11, true);
    g.rt->store().SetInt("t_", c.t_);
    ASSERT_TRUE(g.rt->start(c.track));
    EXPECT_EQ(nextScene(g, c.track, 200), c.next);
    EXPECT_EQ(g.finishers(), 8);
    EXPECT_EQ(g.rt->store().GetInt("t_"), c.t_);
    EXPECT_TRUE(g.errors.empty()) << g.errors.front();
  }
}

// Leaving a tournament from a track asks first; Esc, a second Esc and "Keep racing" all stay.
TEST(LeaveTournament, EscAsksFirstAndOnlyLeaveEndsTheTournament) {
  struct Step {
    const char* name;
    std::vector<std::string> presses;  // by name; "esc" is the Esc key
    bool asking;
    const char* scene;
  };
  const Step cases[] = {
      {"Esc", {"esc"}, true, "Track2"},
      {"Esc twice", {"esc", "esc"}, false, "Track2"},
      {"the leave button", {"exit"}, true, "Track2"},
      {"keep racing", {"exit", "stay"}, false, "Track2"},
      {"leave", {"esc", "leave"}, false, "Menu"},
  };
  for (const Step& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(3);
    g.rt->store().SetInt("t_", 1);
    g.rt->store().SetInt("ita", 8);
    ASSERT_TRUE(g.rt->start("Track2"));
    g.rt->setWindowSize(1280, 720);
    for (int f = 0; f < 3; ++f) g.rt->frame();
    for (const std::string& p : c.presses) {
      if (p == "esc")
        g.rt->key({engine::ui::Key::Escape});
      else
        g.rt->press(p);
      g.rt->frame();
    }
    g.rt->frame();
    EXPECT_EQ(g.rt->activeSceneName(), c.scene);
    const platform::Object confirm = g.rt->findByName("confirm");
    EXPECT_EQ(confirm && confirm->activeSelf(), c.asking);
    EXPECT_EQ(g.rt->store().GetInt("t_"), std::string(c.scene) == "Menu" ? 0 : 1);
    EXPECT_EQ(g.rt->store().GetInt("ita"), 8);
    EXPECT_TRUE(g.errors.empty()) << g.errors.front();
  }
}

// The standings scene ranks by points: the five best, highest first, each label "Nb".
TEST(StandingsScene, TheSweepRecordsTheFiveHighestTotals) {
  Game g(0);
  const std::pair<const char*, int> points[] = {{"cze", 2},  {"usa", 12}, {"ita", 7},
                                                {"swe", 15}, {"bra", 1},  {"gre", 9}};
  for (auto [code, n] : points) g.rt->store().SetInt(code, n);
  ASSERT_TRUE(g.rt->start("Standings"));
  g.rt->frames(6 * 60);
  const char* expected[] = {"swe", "usa", "gre", "ita", "cze"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(g.rt->store().GetString("y" + std::to_string(k + 1)), expected[k]) << k;
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

}  // namespace

namespace {

// A track's props, by what they leave behind once three racers have finished.
TEST(TrackProps, ConfettiSwitchRandomPropCameraAndPodiumAreWired) {
  for (const char* track : {"Track1", "Track2", "Track3"}) {
    SCOPED_TRACE(track);
    Game g(5);
    g.rt->store().SetInt("t_", 1);
    ASSERT_TRUE(g.rt->start(track));
    platform::Object root = g.rt->findByName("confetti");
    platform::Object props = g.rt->findByName("props");
    platform::Object camera = g.rt->findByName("camera");
    ASSERT_TRUE(root && props && camera);
    const platform::Vec3 cameraAtStart = camera->position();
    g.rt->frame();
    g.rt->press("start");
    // Each burst of confetti pops once, and is gone again by the end of the race.
    std::array<bool, 6> popped{};
    for (int f = 0; f < 60 * 120 && g.rt->store().GetString("x3").empty(); ++f) {
      g.rt->frame();
      for (int i = 1; i <= 6; ++i)
        popped[std::size_t(i - 1)] |= root->descendant("burst" + std::to_string(i))->activeSelf();
    }
    for (int i = 1; i <= 6; ++i) {
      EXPECT_TRUE(popped[std::size_t(i - 1)]) << i;
      EXPECT_FALSE(root->descendant("burst" + std::to_string(i))->activeSelf()) << i;
    }
    int shown = 0;
    for (int i = 1; i <= 7; ++i) shown += props->descendant("p" + std::to_string(i))->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(g.rt->findByName("startbanner")) << "the switch hides the banner";
    EXPECT_TRUE(g.rt->findByName("recorder")) << "and turns on the second recorder";
    EXPECT_EQ(g.rt->store().GetString("track"), track) << "so the erase does not lose the track";
    EXPECT_EQ(g.rt->store().GetInt("t_"), 1);
    const platform::Vec3 moved = camera->position() - cameraAtStart;
    EXPECT_GT(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z, 1.0f) << "the camera follows the leader";
    EXPECT_TRUE(g.errors.empty()) << g.errors.front();
  }
}

}  // namespace
