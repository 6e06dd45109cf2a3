// The player's Menu as a player meets it: no developer's controls on the player's screens, a
// frame-rate counter only when asked for, a link button that asks the system to open its link,
// a notice that stays dismissed, and a track choice that leads by taps to the race chosen.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/content/track_choice.h"
#include "engine/content/track_scene.h"
#include "engine/host/data_file.h"
#include "engine/host/fps_setting.h"
#include "scene/game_scenes_support.h"
#include "support/temp_dir.h"

namespace {

using gamescenes::Game;
using gamescenes::shown;
using gamescenes::tapAt;

constexpr int kAfterCover = 90;  // frames: the Menu's loading cover is gone

// The Menu, once its loading cover is gone.
void openMenu(Game& g) {
  ASSERT_TRUE(g.rt->start("Menu"));
  g.rt->frames(kAfterCover);
}

std::vector<std::string> developerItems(const engine::ui::Screen& screen) {
  std::vector<std::string> out;
  for (const engine::ui::Element& e : screen.elements) {
    const platform::Label* label = e.object ? e.object->find<platform::Label>() : nullptr;
    const std::string text = label ? label->text() : "";
    const bool ads = e.path.starts_with("AdTest") || text == "Interstitial" || text == "Rewarded";
    if (ads || e.path.ends_with("/fps") || text.starts_with("FPS")) out.push_back(e.path + " '" + text + "'");
  }
  return out;
}

// Seen for a while after the start, and on a track through its race's first seconds.
std::vector<std::string> developerItemsOf(Game& g, const std::string& scene) {
  std::vector<std::string> out;
  if (!g.rt->start(scene)) return {"no scene " + scene};
  for (int f = 0; f < 600; f += 30) {
    if (f == 60 && scene.starts_with("Track")) g.rt->press("start");
    g.rt->frames(30);
    for (std::string& item : developerItems(g.rt->screen())) out.push_back(std::move(item));
  }
  return out;
}

TEST(PlayersScreens, ShowNoAdsTestPanelAndNoFrameRateUntilAskedFor) {
  const struct {
    const char* name;
    bool fpsSetting, debugDraw, shows;
  } cases[] = {
      {"a player's run", false, false, false},
      {"the Show FPS setting on", true, false, true},
      {"a developer's run (--debug-draw)", false, true, true},
  };
  for (const auto& c : cases)
    for (const char* scene : {"Menu", "Track1", "Track2", "Track3", "Standings"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + scene);
      Game g(4, false, nullptr, [&](engine::RuntimeOptions& o) { o.debugDraw = c.debugDraw; });
      if (c.fpsSetting) g.rt->store().SetInt(std::string(engine::kShowFpsKey), 1);
      const std::vector<std::string> items = developerItemsOf(g, scene);
      if (c.shows)
        EXPECT_EQ(items.size() > 0 && items.front().starts_with("Canvas/fps 'FPS: "), true) << items.size();
      else
        EXPECT_EQ(items, std::vector<std::string>{});
      EXPECT_TRUE(g.errors.empty()) << g.errors.front();
    }
}

// The settings switch it on and off; it is kept through a new tournament's erase of the whole
// store and in the next launch, which starts with the store as the last one left it.
TEST(FpsSetting, SwitchedInTheSettingsAndKeptThroughATournamentAndARelaunch) {
  const testsupport::TempDir dir("marbles-fps");
  const std::string file = (dir / "save.db").string();
  {
    Game g(3, false, engine::Store::open(file));
    openMenu(g);
    EXPECT_FALSE(shown(*g.rt, "Canvas/fps"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/options"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/fps"));
    EXPECT_TRUE(shown(*g.rt, "Canvas/fps"));
    EXPECT_EQ(g.rt->findByName("Canvas")->descendant("settings/fps")->find<platform::Label>()->text(), "Show FPS: on");
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/settings/back"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/menu/tournament"));  // erases the store
    g.rt->frames(2);
    ASSERT_EQ(g.rt->activeSceneName(), "Track1");
    EXPECT_TRUE(shown(*g.rt, "Canvas/fps")) << "the counter on a track, after the erase";
    EXPECT_TRUE(g.errors.empty()) << g.errors.front();
  }
  Game again(3, false, engine::Store::open(file));
  openMenu(again);
  EXPECT_TRUE(shown(*again.rt, "Canvas/fps"));
  ASSERT_TRUE(tapAt(*again.rt, "Canvas/options"));
  ASSERT_TRUE(tapAt(*again.rt, "Canvas/settings/fps"));
  EXPECT_FALSE(shown(*again.rt, "Canvas/fps"));
  EXPECT_EQ(again.rt->store().GetInt(std::string(engine::kShowFpsKey)), 0);
}

TEST(GetIt, AsksTheSystemsLinkOpenerWithItsLinkAndIsNotShownWhereThereIsNone) {
  std::vector<std::string> asked;
  Game g(3, false, nullptr, [&](engine::RuntimeOptions& o) {
    o.linkOpener = [&](std::string_view url) {
      asked.emplace_back(url);
      return true;
    };
  });
  openMenu(g);
  ASSERT_TRUE(tapAt(*g.rt, "Canvas/ownADS/link"));
  EXPECT_EQ(asked, std::vector<std::string>{"https://example.org/marbles"});
  EXPECT_EQ(g.rt->activeSceneName(), "Menu");

  Game headless(3);
  openMenu(headless);
  EXPECT_FALSE(shown(*headless.rt, "Canvas/ownADS/link"));
  EXPECT_TRUE(shown(*headless.rt, "Canvas/ownADS")) << "the box itself stays";
}

// A new tournament erases the game's own record of the dismissal; the notice stays away all the
// same, on the Menu after the tournament and after a relaunch.
TEST(MenuNotice, OnceDismissedStaysAwayAfterATournamentStartAndARelaunch) {
  const testsupport::TempDir dir("marbles-notice");
  const std::string file = (dir / "save.db").string();
  {
    Game g(3, false, engine::Store::open(file));
    openMenu(g);
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/news/close"));
    g.rt->frames(2);
    EXPECT_FALSE(shown(*g.rt, "Canvas/news"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/menu/tournament"));
    g.rt->frames(2);
    ASSERT_EQ(g.rt->activeSceneName(), "Track1");
    EXPECT_EQ(g.rt->store().GetInt("news"), 0) << "the game's own flag went with the erase";
    g.rt->loadScene("Menu");
    g.rt->frames(kAfterCover);
    EXPECT_FALSE(shown(*g.rt, "Canvas/news"));
  }
  Game again(3, false, engine::Store::open(file));
  openMenu(again);
  EXPECT_FALSE(shown(*again.rt, "Canvas/news"));
  EXPECT_TRUE(again.errors.empty()) << again.errors.front();
}

// The track maker a player's run has races a seed's candidates on worker processes; here each
// seed's first candidate stands in for its accepted one, and every seed asked is recorded.
struct Maker {
  std::vector<std::uint64_t> asked;
  void install(engine::RuntimeOptions& o) {
    o.seedTracks = [this](std::uint64_t seed, std::string& error) {
      asked.push_back(seed);
      const std::string model = MARBLES_SOURCE_DIR "/scenes/Track1.json";
      const std::optional<std::string> text = engine::readDataFile(model, error);
      return text ? engine::content::generateTrack(*text, model, seed, "Seed" + std::to_string(seed)) : "";
    };
  }
};

// From the Menu by taps alone to the race chosen, on every screen: a track of the game's, a
// seed typed on the pad (a slip erased), and the track of the day. The race then starts.
TEST(TrackChoice, TapsLeadFromTheMenuToARaceOnTheTrackChosen) {
  const struct {
    const char* name;
    const char* opens;  // the Menu's control
    std::vector<const char*> taps;
    std::string scene;
    std::vector<std::uint64_t> asked;
  } cases[] = {
      {"Track 2 from Single race", "Canvas/menu/race", {"track2"}, "Track2", {}},
      {"Track 3 from Free play", "Canvas/reset", {"track3"}, "Track3", {}},
      {"seed 42",
       "Canvas/menu/race",
       {"seeds/d4", "seeds/d7", "seeds/erase", "seeds/d2", "seeds/play"},
       "Seed42",
       {42}},
      {"the track of the day", "Canvas/reset", {"seeds/today"}, "", {}},
  };
  const std::uint64_t today = engine::content::daySeed(std::time(nullptr));
  for (const auto& size : {std::pair{1920, 1080}, {1280, 720}, {1080, 2340}})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.first) + "x" + std::to_string(size.second));
      Maker maker;
      Game g(6, false, nullptr, [&](engine::RuntimeOptions& o) { maker.install(o); });
      g.rt->setWindowSize(size.first, size.second);
      openMenu(g);
      ASSERT_TRUE(tapAt(*g.rt, c.opens));
      for (const char* tap : c.taps) ASSERT_TRUE(tapAt(*g.rt, std::string("Canvas/tracks/") + tap)) << tap;
      g.rt->frames(3);
      const bool daily = c.scene.empty();
      EXPECT_EQ(g.rt->activeSceneName(), daily ? "Seed" + std::to_string(today) : c.scene);
      EXPECT_EQ(maker.asked, daily ? std::vector<std::uint64_t>{today} : c.asked);
      const platform::Object racer = g.rt->findByName("marbles")->descendant("cze");
      ASSERT_TRUE(racer);
      const float waiting = racer->position().y;
      ASSERT_TRUE(tapAt(*g.rt, "start"));
      g.rt->frames(240);
      EXPECT_EQ(g.rt->store().GetString("track"), g.rt->activeSceneName());
      EXPECT_LT(racer->position().y, waiting - 1) << "the race runs: the racers roll down";
      EXPECT_TRUE(g.errors.empty()) << g.errors.front();
    }
}

// A seed's races take seconds: the choice says so while the frames go on, and plays the track
// once it is made; a seed whose track cannot be made leaves the choice as it was.
TEST(TrackChoice, WhileASeedsTrackIsMadeTheChoiceSaysSoAndThenPlaysIt) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "no track for the seed" : "made after a while");
    Maker maker;
    int asked = 0;
    Game g(6, false, nullptr, [&](engine::RuntimeOptions& o) {
      maker.install(o);
      o.seedTracks = [&, made = o.seedTracks](std::uint64_t seed, std::string& error) -> std::optional<std::string> {
        if (++asked < 30) return std::nullopt;
        if (!fails) return made(seed, error);
        error = "none of its candidates was accepted";
        return "";
      };
    });
    openMenu(g);
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/menu/race"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/tracks/seeds/d7"));
    ASSERT_TRUE(tapAt(*g.rt, "Canvas/tracks/seeds/play"));
    g.rt->frames(10);
    EXPECT_TRUE(shown(*g.rt, "Canvas/tracks/busy"));
    EXPECT_EQ(g.rt->activeSceneName(), "Menu");
    g.rt->frames(30);
    EXPECT_EQ(g.rt->activeSceneName(), fails ? "Menu" : "Seed7");
    EXPECT_EQ(shown(*g.rt, "Canvas/tracks/busy"), false);
    EXPECT_EQ(g.errors.size(), fails ? 1u : 0u);
  }
}

// Where no seed's track can be made (a page in a browser) the choice shows the game's tracks
// alone; Back (and Esc) closes it.
TEST(TrackChoice, WithoutATrackMakerOffersTheGamesTracksAloneAndClosesWithBack) {
  Game g(6);
  openMenu(g);
  ASSERT_TRUE(tapAt(*g.rt, "Canvas/menu/race"));
  EXPECT_TRUE(shown(*g.rt, "Canvas/tracks/track1"));
  EXPECT_FALSE(shown(*g.rt, "Canvas/tracks/seeds/today"));
  EXPECT_FALSE(shown(*g.rt, "Canvas/tracks/seeds/play"));
  g.rt->key({engine::ui::Key::Escape, false});
  g.rt->frames(2);
  EXPECT_FALSE(shown(*g.rt, "Canvas/tracks/track1"));
  EXPECT_TRUE(shown(*g.rt, "Canvas/menu/race"));
  EXPECT_FALSE(g.rt->quitRequested());
}

}  // namespace
