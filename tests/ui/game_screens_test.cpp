// The game's own scenes on three screens: a landscape monitor, a small window and a portrait
// phone. Every visible button lies in the window and no two overlap, in free play and in a
// tournament, from the scene's start through a whole race; and a tap on the Menu does what the
// player sees.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound_keys.h"
#include "engine/host/display_controls.h"
#include "platform/ui.h"
#include "scene/game_scenes_support.h"

namespace {

using gamescenes::Game;
using gamescenes::tapAt;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1080, 2340}};

std::string sizeName(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Problems of one screen, each worded without the frame so that repeats fold together.
std::vector<std::string> buttonProblems(const engine::ui::Screen& screen, Size size) {
  const engine::ui::Rect window{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
  std::vector<const engine::ui::Element*> buttons;
  for (const engine::ui::Element& e : screen.elements)
    if (e.kind == engine::ui::Kind::Button) buttons.push_back(&e);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]->rect.within(window) || !(buttons[i]->rect.w > 0 && buttons[i]->rect.h > 0))
      out.push_back(buttons[i]->path + " is not inside the window");
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      if (buttons[i]->rect.overlaps(buttons[j]->rect))
        out.push_back(buttons[i]->path + " overlaps " + buttons[j]->path);
  }
  return out;
}

struct SceneRun {
  const char* scene;
  double seconds;  // how long to watch; a track is watched until its race is over
};

TEST(GameScreens, EveryVisibleButtonIsInsideTheWindowAndNoTwoOverlap) {
  const SceneRun runs[] = {{"Menu", 12},  {"Track1", 0},     {"Track2", 0},
                           {"Track3", 0}, {"Standings", 20}, {"AdsDemo", 12}};
  for (const SceneRun& run : runs)
    for (const bool tournament : {false, true}) {
      SCOPED_TRACE(std::string(run.scene) + (tournament ? " in a tournament" : " in free play"));
      Game g(5);
      if (tournament) {
        g.rt->store().SetInt("t_", 1);
        g.rt->store().SetString("track", "Track2");
      }
      ASSERT_TRUE(g.rt->start(run.scene));
      std::map<std::string, std::uint64_t> problems;  // problem -> first frame
      int screensSeen = 0;
      const bool track = std::string(run.scene).starts_with("Track");
      double raceOverAt = -1;
      while (true) {
        const double t = g.rt->realtimeSinceLaunch();
        if (track && raceOverAt < 0 && g.marblesLeft() == 0) raceOverAt = t;
        const bool done = track ? (raceOverAt >= 0 && t > raceOverAt + 3) || t > gamescenes::kRaceBoundSeconds
                                : t > run.seconds;
        if (done) break;
        if (g.rt->frameCount() % 10 == 0) {
          for (Size size : kSizes) {
            g.rt->setWindowSize(size.width, size.height);
            for (const std::string& p : buttonProblems(g.rt->screen(), size))
              problems.emplace(sizeName(size) + ": " + p, g.rt->frameCount());
            ++screensSeen;
          }
        }
        if (track && g.rt->frameCount() == 30) g.rt->press("start");
        g.rt->frame();
        ASSERT_EQ(g.rt->activeSceneName(), run.scene) << "the scene was left: nothing here should leave it";
      }
      EXPECT_GT(screensSeen, 0);
      if (track) {
        EXPECT_GE(raceOverAt, 0) << "the race did not end: " << g.whereLeft();
      }
      for (const auto& [problem, frame] : problems) ADD_FAILURE() << problem << " (first at frame " << frame << ")";
      EXPECT_TRUE(g.errors.empty()) << g.errors.front();
    }
}

// The menu's tournament button, found where the screen puts it, and taps near it. The loading
// cover shows for the first second; a tap on it reaches nothing under it.
TEST(MenuTaps, TheTournamentButtonStartsATournamentWhereItIsShownAndNowhereElse) {
  const struct {
    const char* name;
    int framesBefore;
    float dx, dy;  // from the button's centre, in its widths and heights
    bool hide;     // the button made inactive before the tap
    bool starts;
  } cases[] = {
      {"at its centre", 90, 0, 0, false, true},
      {"near its corner", 90, 0.45f, 0.45f, false, true},
      {"beside it, to the left", 90, -0.6f, 0, false, false},
      {"beside it, to the right", 90, 0.6f, 0, false, false},
      {"just above it", 90, 0, -0.6f, false, false},
      {"at its centre under the loading cover", 1, 0, 0, false, false},
      {"at its centre while it is inactive", 90, 0, 0, true, false},
  };
  for (Size size : kSizes)
    for (const auto& c : cases) {
      SCOPED_TRACE(sizeName(size) + ", " + c.name);
      Game g(3);
      g.rt->setWindowSize(size.width, size.height);
      ASSERT_TRUE(g.rt->start("Menu"));
      g.rt->frames(c.framesBefore);
      const engine::ui::Element* button = nullptr;
      const engine::ui::Screen screen = g.rt->screen();
      for (const engine::ui::Element& e : screen.elements)
        if (e.path == "Canvas/menu/tournament") button = &e;
      ASSERT_NE(button, nullptr);
      if (c.hide) g.rt->findByName("tournament")->setActive(false);
      const engine::ui::Vec2 at = button->rect.centre();
      g.rt->tap(at.x + c.dx * button->rect.w, at.y + c.dy * button->rect.h);
      g.rt->frames(3);
      EXPECT_EQ(g.rt->activeSceneName(), c.starts ? "Track1" : "Menu");
      EXPECT_EQ(g.rt->store().GetInt("t_"), c.starts ? 1 : 0);
      EXPECT_TRUE(g.errors.empty()) << g.errors.front();
    }
}

// A window's controls as the settings screen sees them.
class FakeDisplay final : public engine::DisplayControls {
 public:
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool nameTags() const override { return names_; }
  void setNameTags(bool on) override { names_ = on; }
  bool director() const override { return director_; }
  void setDirector(bool on) override { director_ = on; }

 private:
  bool fullscreen_ = false, names_ = true, director_ = false;
};

std::string textOf(engine::Runtime& rt, const std::string& path) {
  const platform::Object o = rt.findByName("Canvas")->descendant(path);
  return o ? o->find<platform::Label>()->text() : "(none)";
}

// The Menu's settings screen opens over it on every screen, its controls lie in the window
// without overlapping, reach the window and the sound settings, and Esc closes it.
TEST(SettingsScreen, OpensOverTheMenuAndItsControlsReachTheWindowAndTheSound) {
  for (Size size : kSizes) {
    SCOPED_TRACE(sizeName(size));
    FakeDisplay display;
    engine::DisplayControls::install(&display);
    Game g(3);
    g.rt->setWindowSize(size.width, size.height);
    ASSERT_TRUE(g.rt->start("Menu"));
    g.rt->frames(90);
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/options"));
    engine::ui::Screen panel = g.rt->screen();
    std::erase_if(panel.elements, [](const engine::ui::Element& e) { return !e.path.starts_with("Canvas/settings/"); });
    EXPECT_EQ(buttonProblems(panel, size), std::vector<std::string>{});
    EXPECT_EQ(textOf(*g.rt, "settings/names"), "Names: on");

    EXPECT_EQ(textOf(*g.rt, "settings/camera"), "Camera: leader");

    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/names"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/camera"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/fullscreen"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/volume50"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/sound"));
    EXPECT_FALSE(display.nameTags());
    EXPECT_TRUE(display.fullscreen());
    EXPECT_TRUE(display.director());
    EXPECT_EQ(textOf(*g.rt, "settings/camera"), "Camera: director");
    EXPECT_EQ(textOf(*g.rt, "settings/names"), "Names: off");
    EXPECT_EQ(textOf(*g.rt, "settings/fullscreen"), "Fullscreen: on");
    EXPECT_EQ(textOf(*g.rt, "settings/volume"), "Volume: 50%");
    EXPECT_EQ(textOf(*g.rt, "settings/sound"), "Sound: off");
    EXPECT_EQ(g.rt->store().GetString(std::string(engine::audio::kVolumeKey)), "50");

    g.rt->key({engine::ui::Key::Escape, false});
    g.rt->frames(2);
    EXPECT_FALSE(g.rt->findByName("Canvas")->descendant("settings")->activeSelf());
    EXPECT_EQ(g.rt->activeSceneName(), "Menu") << "Esc closed the settings, and did not quit";
    EXPECT_FALSE(g.rt->quitRequested());
    EXPECT_TRUE(g.errors.empty()) << g.errors.front();
    engine::DisplayControls::install(nullptr);
  }
}

}  // namespace
