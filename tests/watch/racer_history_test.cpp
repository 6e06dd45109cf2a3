// The racer history: when a tournament counts (once, on the standings after its last race),
// what each racer's record holds, that it outlives every erase of the game's and a relaunch,
// that only clear() empties it, that stored values it cannot read count as nothing, and what
// the hall of fame's screen shows of it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/runtime/engine_components.h"
#include "engine/store/store.h"
#include "engine/watch/hall_of_fame.h"
#include "engine/watch/racer_history.h"
#include "engine/watch/watch_components.h"
#include "game/grand_prix.h"
#include "game/register_game.h"
#include "platform/ui.h"
#include "support/fixture.h"
#include "support/temp_dir.h"
#include "watch_fixture.h"

namespace {

using engine::watch::RacerRecord;
using engine::watch::Standing;

const std::string kLastOfGrandPrix = marbles::grandPrixScene(marbles::kGrandPrix.size() - 1);

class HistoryTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  HistoryTest() {
    engine::registerEngineComponents(registry);
    engine::watch::registerWatchComponents(registry);
    platform::Registrar<watchtest::Eraser>(registry, "Eraser").op("Erase", &watchtest::Eraser::Erase);
    restart(testsupport::captureOptions(logs, &registry));
  }
  ~HistoryTest() override {
    history.reset();
    rt.reset();
  }

  void restart(engine::RuntimeOptions o) {
    history.reset();
    rt.reset();
    rt = std::make_unique<engine::Runtime>(std::move(o));
    history = std::make_unique<engine::watch::RacerHistory>(*rt, marbles::historyOptions());
    rt->addScene("Standings", R"({"objects": []})");
    rt->addScene("Track", R"({"objects": []})");
    rt->addScene("Menu", R"({"objects": [{"name": "tournament", "components": [{"class": "Eraser"},
      {"class": "Button", "fields": {"calls": [{"target": "tournament", "component": "Eraser", "operation": "Erase"}]}}]}]})");
    rt->addScene("Pad", R"({"objects": [
      {"name": "pad", "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 0.1, 4], "trigger": true}]},
       "components": [{"class": "Eraser"}]},
      {"name": "cze", "position": [0, 0.3, 0], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]})");
  }
  void restartOn(const std::string& path) {
    engine::RuntimeOptions o = testsupport::captureOptions(logs, &registry);
    history.reset();
    rt.reset();
    o.store = engine::Store::open(path);
    restart(std::move(o));
  }

  // A tournament's state after the race of `track`, with these points and a podium of three.
  void raced(const std::string& track, const std::map<std::string, int>& points, int t = 1, int podium = 3) {
    engine::Store& s = rt->saveStore();
    s.SetInt("t_", t);
    s.SetString("race", track);
    for (const auto& [code, p] : points) s.SetInt(code, p);
    for (int k = 1; k <= 3; ++k) s.SetString("x" + std::to_string(k), k <= podium ? "cze" : "");
  }
  void load(const std::string& scene) {
    rt->loadScene(scene);
    rt->frame();
  }
  void newTournament() {
    load("Menu");
    rt->press("tournament");
    rt->frame();
  }
  RacerRecord record(const std::string& code) const {
    for (const RacerRecord& r : history->racers())
      if (r.code == code) return r;
    return {};
  }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::watch::RacerHistory> history;
};

const std::map<std::string, int> kBoard = {{"usa", 10}, {"pol", 10}, {"nem", 4}, {"cze", 3}};

TEST_F(HistoryTest, ATournamentCountsWhenItEndsOnTheStandingsAfterItsLastRace) {
  struct Case {
    const char* what;
    std::string track;  // whose race the finish slots hold
    int t, podium;      // the tournament key, the podium's places filled
    std::string scene;  // loaded then
    int counted;
  };
  const Case cases[] = {
      {"the standings after Track3", "Track3", 1, 3, "Standings", 1},
      {"the standings after the grand prix's last", kLastOfGrandPrix, 1, 3, "Standings", 1},
      {"a visit mid-tournament, after Track2", "Track2", 1, 3, "Standings", 0},
      {"the last race's podium not complete", "Track3", 1, 2, "Standings", 0},
      {"no tournament on (a single race)", "Track3", 0, 3, "Standings", 0},
      {"another scene after the last race", "Track3", 1, 3, "Track", 0},
  };
  for (const Case& c : cases) {
    restart(testsupport::captureOptions(logs, &registry));
    raced(c.track, kBoard, c.t, c.podium);
    load(c.scene);
    EXPECT_EQ(history->tournaments(), c.counted) << c.what;
  }
}

// Places go by points, equal points in roster order (usa before pol); a win and a podium are
// the first and the first three places; the average place is over the tournaments counted.
TEST_F(HistoryTest, EachRacerKeepsWinsPodiumsPlacesAndPoints) {
  raced("Track3", kBoard);
  load("Standings");
  newTournament();
  raced("Track3", {{"usa", 2}, {"pol", 2}, {"nem", 9}, {"cze", 8}});
  load("Standings");
  ASSERT_EQ(history->tournaments(), 2);
  const RacerRecord usa = record("usa"), pol = record("pol"), nem = record("nem"), swe = record("swe");
  EXPECT_EQ(usa, (RacerRecord{"usa", 2, 1, 2, 1 + 3, 12}));
  EXPECT_EQ(pol, (RacerRecord{"pol", 2, 0, 1, 2 + 4, 12}));
  EXPECT_EQ(nem, (RacerRecord{"nem", 2, 1, 2, 3 + 1, 13}));
  EXPECT_EQ(swe.tournaments, 2);
  EXPECT_EQ(swe.places, 16 + 16);  // last of all twice: in roster order, behind every racer on 0 points
  EXPECT_DOUBLE_EQ(pol.averagePlace(), 3.0);
  const std::vector<Standing> last = history->last();
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].number, 2);
  EXPECT_EQ(last[1].places.front(), (std::pair<std::string, std::int32_t>{"nem", 9}));
}

// Killed on the standings, a tournament is continued on its last track and ends there again:
// its new standings replace the old, and it still counts once.
TEST_F(HistoryTest, ATournamentThatEndsAgainCountsOnceWithItsLastStandings) {
  raced("Track3", kBoard);
  load("Standings");
  raced("Track3", {{"usa", 4}, {"pol", 10}, {"nem", 4}, {"cze", 3}});
  load("Track");
  load("Standings");
  EXPECT_EQ(history->tournaments(), 1);
  EXPECT_EQ(record("pol"), (RacerRecord{"pol", 1, 1, 1, 1, 10}));
  EXPECT_EQ(record("usa"), (RacerRecord{"usa", 1, 0, 1, 2, 4}));
  EXPECT_EQ(history->last().size(), 1u);
}

// Both erases of the game's, a track's trigger and a tournament's start, leave the history as
// it was, and so does a relaunch on the same file.
TEST_F(HistoryTest, TheHistoryOutlivesEveryEraseAndARelaunch) {
  const testsupport::TempDir dir("marbles-history");
  const std::string file = (dir / "save.db").string();
  restartOn(file);
  raced("Track3", kBoard);
  load("Standings");
  load("Pad");
  for (int f = 0; f < 30; ++f) rt->frame();  // the marble falls into the erasing trigger
  EXPECT_EQ(rt->saveStore().GetString("race"), "") << "the trigger did not erase";
  newTournament();
  EXPECT_EQ(rt->saveStore().GetInt("t_"), 0) << "the control did not erase";
  restartOn(file);
  EXPECT_EQ(history->tournaments(), 1);
  EXPECT_EQ(record("usa").wins, 1);
  // And the new tournament counts as one more.
  raced("Track3", kBoard);
  load("Standings");
  EXPECT_EQ(history->tournaments(), 2);
}

TEST_F(HistoryTest, ClearEmptiesItAndTheTournamentCountedBeforeStaysOut) {
  raced("Track3", kBoard);
  load("Standings");
  history->clear();
  rt->frame();
  EXPECT_EQ(history->tournaments(), 0);
  EXPECT_EQ(record("usa"), (RacerRecord{"usa"}));
  EXPECT_TRUE(history->last().empty());
  for (const auto& e : rt->saveStore().entries())
    if (e.key.starts_with("history/racer/")) {
      EXPECT_EQ(e.value, "") << e.key;
    }
  load("Standings");  // the same tournament, on the standings again
  EXPECT_EQ(history->tournaments(), 0);
  newTournament();
  raced("Track3", kBoard);
  load("Standings");
  EXPECT_EQ(history->tournaments(), 1);
}

// What another version or a damaged file left reads as nothing, never as a crash or a wrap.
TEST(HistoryValues, WhatCannotBeReadCountsAsNothing) {
  const std::pair<const char*, RacerRecord> records[] = {
      {"2 1 2 4 12", {"usa", 2, 1, 2, 4, 12}},
      {"", {"usa"}},
      {"2 1 2", {"usa"}},
      {"2 1 2 4 x", {"usa"}},
      {"-1 0 0 0 0", {"usa"}},
      {"99999999999 0 0 0 0", {"usa"}},
  };
  for (const auto& [text, want] : records) EXPECT_EQ(engine::watch::parseRecord("usa", text), want) << text;
  EXPECT_EQ(engine::watch::parseRecord("usa", engine::watch::formatRecord(records[0].second)), records[0].second);

  const std::vector<Standing> two = {{1, {{"usa", 10}, {"pol", 9}}}, {2, {{"pol", 3}}}};
  EXPECT_EQ(engine::watch::parseStandings(engine::watch::formatStandings(two)), two);
  const std::pair<const char*, std::size_t> standings[] = {
      {"1 usa=10 pol=9;2 pol=3", 2},
      {"", 0},
      {";;", 0},
      {"x usa=1", 0},
      {"1 usa=", 0},
      {"1 =3", 0},
      {"1 usa=3x", 0},
      {"0 usa=1", 0},
      {"1;2 pol=3", 1},
  };
  for (const auto& [text, count] : standings) EXPECT_EQ(engine::watch::parseStandings(text).size(), count) << text;
  std::string many;
  for (int k = 1; k <= 25; ++k) many += std::to_string(k) + " usa=1;";
  const std::vector<Standing> kept = engine::watch::parseStandings(many);
  ASSERT_EQ(kept.size(), engine::watch::kHistoryKept);
  EXPECT_EQ(kept.back().number, 25);
}

TEST(HistoryValues, TheHallIsOrderedByWinsThenPodiumsThenPointsThenAveragePlace) {
  const std::vector<RacerRecord> in = {
      {"a", 4, 0, 3, 10, 30}, {"b", 4, 1, 1, 12, 20}, {"c", 4, 0, 3, 9, 30},
      {"d", 4, 0, 3, 9, 31},  {"e", 2, 0, 0, 20, 0},
  };
  std::string order;
  for (const RacerRecord& r : engine::watch::hallOrder(in)) order += r.code;
  EXPECT_EQ(order, "bdcae");
}

// The screen: a row per racer, best first, with its figures; the chart's bars as high as the
// points over the highest; the empty hall says so and hides the table.
TEST_F(HistoryTest, TheHallOfFameShowsTheTableAndTheChart) {
  std::string rows, bars;
  for (int k = 1; k <= 16; ++k)
    rows += std::string(k > 1 ? "," : "") + R"({"name": "row)" + std::to_string(k) + R"(", "children": [
      {"name": "name", "components": [{"class": "Label"}]}, {"name": "wins", "components": [{"class": "Label"}]},
      {"name": "points", "components": [{"class": "Label"}]}, {"name": "place", "components": [{"class": "Label"}]}]})";
  for (int b = 1; b <= 2; ++b)
    bars += std::string(b > 1 ? "," : "") + R"({"name": "bar)" + std::to_string(b) +
            R"(", "components": [{"class": "Image"}]})";
  rt->addScene("Hall", R"({"objects": [{"name": "Canvas", "components": [{"class": "Canvas"},
      {"class": "HallOfFame", "fields": {"rows": "Canvas/rows", "chart": "Canvas/cols", "summary": "Canvas/summary",
        "shown": "Canvas/rows"}}],
    "children": [{"name": "summary", "components": [{"class": "Label"}]}, {"name": "rows", "children": [)" +
                           rows + R"(]}, {"name": "cols", "children": [{"name": "col1", "children": [)" + bars +
                           R"(, {"name": "label", "components": [{"class": "Label"}]}]}]}]}]})");
  const auto text = [&](const std::string& path) { return rt->findPath(path)->find<platform::Label>()->text(); };
  load("Hall");
  rt->frame();
  EXPECT_EQ(text("Canvas/summary"), "No tournament has ended yet: each one that ends on the standings counts here.");
  EXPECT_FALSE(rt->findPath("Canvas/rows")->activeSelf());

  raced("Track3", kBoard);
  load("Standings");
  newTournament();
  raced("Track3", {{"usa", 5}, {"pol", 10}, {"nem", 0}, {"cze", 0}});
  load("Standings");
  load("Hall");
  rt->frame();
  EXPECT_EQ(text("Canvas/summary"), "2 tournaments ended on the standings");
  // pol and usa each won once and made two podiums: pol has more points.
  EXPECT_EQ(text("Canvas/rows/row1/name"), "1. pol");
  EXPECT_EQ(text("Canvas/rows/row1/points"), "20");
  EXPECT_EQ(text("Canvas/rows/row1/place"), "1.5");
  EXPECT_EQ(text("Canvas/rows/row2/name"), "2. usa");
  EXPECT_EQ(text("Canvas/rows/row16/name"), "16. swe");
  EXPECT_EQ(text("Canvas/cols/col1/label"), "#2");
  // The last tournament: pol (the first bar) 10, the highest shown, and usa 5.
  rt->setWindowSize(1000, 1000);
  const engine::ui::Screen screen = rt->screen();
  std::map<std::string, float> height;
  for (const engine::ui::Element& e : screen.elements) height[e.path] = e.rect.h;
  const float scale = engine::ui::canvasScale({}, 1000, 1000);
  const float pol = height["Canvas/cols/col1/bar1"] / scale - 3, usa = height["Canvas/cols/col1/bar2"] / scale - 3;
  EXPECT_GT(pol, 0);
  EXPECT_NEAR(usa / pol, 0.5, 0.01);
}

}  // namespace
