// Pick your winner: what a pick scores, that the points outlive the runtime in the saved state,
// that they are carried through a track's per-race erase and cleared by any other erase, and
// that their keys can never be the game's.

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/sound_keys.h"
#include "engine/store/store.h"
#include "engine/watch/watch_keys.h"
#include "state/keys.h"
#include "state/roster.h"
#include "support/temp_dir.h"
#include "watch_fixture.h"

namespace {

using engine::watch::PredictionTotals;
using engine::watch::RaceOrder;
using engine::watch::RacerState;
using watchtest::WatchTest;

RaceOrder fourRacers() {
  RaceOrder o;
  o.reset({{"cze", 1}, {"usa", 2}, {"pol", 3}, {"nem", 4}});
  return o;
}

struct Scoring {
  const char* name;
  std::string pick;                 // "" : none
  std::vector<std::size_t> finish;  // racer indices, first over the line first
  int points, picks, right;
  int place;  // the pick's place when scored
};

TEST_F(WatchTest, APickScoresByWhereItsRacerFinished) {
  const Scoring cases[] = {
      {"win", "usa", {1, 0, 2, 3}, 3, 1, 1, 1},
      {"second", "cze", {1, 0, 2, 3}, 1, 1, 1, 2},
      {"third", "pol", {1, 0, 2, 3}, 1, 1, 1, 3},
      {"miss: fourth", "nem", {1, 0, 2, 3}, 0, 1, 0, 0},
      {"miss: the race ends with two finishers", "nem", {1, 0}, 0, 1, 0, 0},
      {"no pick", "", {1, 0, 2, 3}, 0, 0, 0, 0},
      {"no racer of this race", "swe", {1, 0, 2, 3}, 0, 0, 0, 0},
  };
  for (const Scoring& c : cases) {
    restart(testsupport::captureOptions(logs, &registry));
    engine::watch::Predictions& p = watch->predictions();
    RaceOrder order = fourRacers();
    p.raceLoaded();
    if (!c.pick.empty()) p.pick(c.pick, order);
    for (std::size_t i : c.finish) {
      order.finish(i, 1);
      p.update(order);
    }
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order.racer(i).place == 0) order.setGone(i);  // the rest fell off: the race is over
    p.update(order);
    const PredictionTotals t = p.totals();
    EXPECT_EQ(t.points, c.points) << c.name;
    EXPECT_EQ(t.picks, c.picks) << c.name;
    EXPECT_EQ(t.right, c.right) << c.name;
    EXPECT_EQ(p.outcome().place, c.place) << c.name;
    EXPECT_EQ(p.outcome().decided, !p.outcome().code.empty()) << c.name;
  }
}

TEST_F(WatchTest, PicksCloseAndAreScoredOnce) {
  engine::watch::Predictions& p = watch->predictions();
  RaceOrder order = fourRacers();
  p.raceLoaded();
  ASSERT_TRUE(p.pick("pol", order));
  ASSERT_TRUE(p.pick("cze", order));  // a change of mind before the start
  p.close();
  EXPECT_FALSE(p.pick("usa", order));
  for (std::size_t i : {0u, 1u, 2u, 3u}) {
    order.finish(i, 1);
    p.update(order);
    p.update(order);
  }
  EXPECT_EQ(p.totals().points, 3);
  EXPECT_EQ(p.totals().picks, 1);
}

// The pick is scored by its racer wherever the order it is given holds it: the order it was
// picked in, that order reset with its racers in other places, or another order.
TEST_F(WatchTest, APickIsScoredByItsRacerWhereverTheOrderHoldsIt) {
  struct Case {
    const char* what;
    std::function<void(RaceOrder& picked, RaceOrder& other)> change;
    bool other;  // scored with the other order
  };
  const Case cases[] = {
      {"the order it was picked in", [](RaceOrder&, RaceOrder&) {}, false},
      {"that order reset, its racers turned round",
       [](RaceOrder& picked, RaceOrder&) {
         picked.reset({{"nem", 1}, {"pol", 2}, {"usa", 3}, {"cze", 4}});
       },
       false},
      {"another order",
       [](RaceOrder&, RaceOrder& other) {
         other.reset({{"pol", 1}, {"usa", 2}, {"cze", 3}});
       },
       true},
  };
  for (const Case& c : cases) {
    restart(testsupport::captureOptions(logs, &registry));
    engine::watch::Predictions& p = watch->predictions();
    RaceOrder picked = fourRacers(), other;
    p.raceLoaded();
    ASSERT_TRUE(p.pick("pol", picked));
    p.update(picked);  // found here first
    c.change(picked, other);
    RaceOrder& scored = c.other ? other : picked;
    scored.finish(static_cast<std::size_t>(scored.find("pol")), 1);
    p.update(scored);
    EXPECT_EQ(p.outcome().place, 1) << c.what;
    EXPECT_EQ(p.totals().points, 3) << c.what;
  }
}

// Points saved in one run are there in the next, and the standings' label shows them.
TEST_F(WatchTest, PointsAreSavedAndReadBackInTheNextRun) {
  const testsupport::TempDir dir("marbles-picks");
  const std::string file = (dir / "save.db").string();
  restartOn(file);
  RaceOrder order = fourRacers();
  for (const char* pick : {"usa", "cze"}) {  // a win, then a second place
    watch->predictions().raceLoaded();
    watch->predictions().pick(pick, order);
    order = fourRacers();
    for (std::size_t i : {1u, 0u, 2u}) order.finish(i, 1);
    watch->predictions().update(order);
  }
  rt->frame();  // the frame's writes commit
  restartOn(file);
  const PredictionTotals t = watch->predictions().totals();
  EXPECT_EQ(t.points, 4);
  EXPECT_EQ(t.picks, 2);
  EXPECT_EQ(t.right, 2);
  startScene("Board", R"({"objects": [{"name": "text", "components": [{"class": "Label"},
    {"class": "PredictionLabel", "fields": {"label": "text"}}]}]})");
  rt->frame();
  EXPECT_EQ(rt->findByName("text")->find<platform::Label>()->text(), "Prediction points: 4 (2 of 2 picks right)");
}

// A track's erase comes from a trigger entry and carries the points; a control's (a
// tournament's start) clears them. Either way the frame commits whole.
TEST_F(WatchTest, ATriggersEraseCarriesThePointsAnyOtherClearsThem) {
  struct Erase {
    const char* name;
    std::string scene;
    std::function<void(engine::Runtime&)> act;
    int points;
  };
  const Erase cases[] = {
      {"a marble enters an erasing trigger", R"({"objects": [
         {"name": "pad", "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 0.1, 4], "trigger": true}]},
          "components": [{"class": "Eraser"}]},
         {"name": "cze", "position": [0, 0.3, 0], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}]})",
       [](engine::Runtime&) {}, 4},
      {"a control erases", R"({"objects": [{"name": "reset", "components": [{"class": "Eraser"},
         {"class": "Button", "fields": {"calls": [{"target": "reset", "component": "Eraser", "operation": "Erase"}]}}]}]})",
       [](engine::Runtime& r) { r.press("reset"); }, 0},
  };
  for (const Erase& c : cases) {
    const testsupport::TempDir dir("marbles-erase");
    const std::string file = (dir / "save.db").string();
    restartOn(file);
    RaceOrder order = fourRacers();
    watch->predictions().raceLoaded();
    watch->predictions().pick("usa", order);
    order.finish(1, 1);
    watch->predictions().update(order);
    watch->predictions().raceLoaded();
    watch->predictions().pick("cze", order);
    order = fourRacers();
    for (std::size_t i : {1u, 0u, 2u}) order.finish(i, 1);
    watch->predictions().update(order);  // 3 + 1
    rt->saveStore().SetInt("cze", 5);    // a key of the game's, which every erase takes
    startScene("Erase", c.scene);
    c.act(*rt);
    rt->frame();
    EXPECT_EQ(rt->saveStore().GetInt("cze"), 0) << c.name << ": the erase did not happen";
    EXPECT_EQ(watch->predictions().totals().points, c.points) << c.name;
    restartOn(file);
    EXPECT_EQ(watch->predictions().totals().points, c.points) << c.name << ", in the saved file";
  }
}

// Every prediction key holds a '/', which neither the game's literal keys nor its object names
// (racer codes and finish-line entrants) hold, and none is a sound setting's.
TEST(WatchKeys, NoneCanBeAKeyOfTheGameOrOfTheSound) {
  std::vector<std::string_view> game(marbles::kRoster.begin(), marbles::kRoster.end());
  game.insert(game.end(), {marbles::kTournamentKey, marbles::kTrackKey, marbles::kNewsKey, marbles::kStartKey});
  game.insert(game.end(), marbles::kFinishSlotKeys.begin(), marbles::kFinishSlotKeys.end());
  game.insert(game.end(), marbles::kStandingSlotKeys.begin(), marbles::kStandingSlotKeys.end());
  for (std::string_view g : game) EXPECT_EQ(g.find('/'), std::string_view::npos) << g;
  for (std::string_view k : engine::watch::kWatchKeys) {
    EXPECT_TRUE(k.starts_with(engine::watch::kWatchKeyPrefix)) << k;
    EXPECT_FALSE(k.starts_with(engine::audio::kSoundKeyPrefix)) << k;
    for (std::string_view g : game) EXPECT_NE(k, g);
  }
}

}  // namespace
