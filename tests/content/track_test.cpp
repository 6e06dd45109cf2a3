// Generated tracks: the same seed builds the same scene byte for byte, the scene loads as a
// track of the game's with every trigger where the layout put it, and the fairness verdict.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/track_acceptance.h"
#include "engine/content/track_scene.h"
#include "engine/runtime/runtime.h"
#include "engine/watch/odds.h"
#include "game/register_game.h"
#include "nlohmann/json.hpp"

namespace {

using namespace engine::content;

const std::string kModelFile = std::string(MARBLES_SOURCE_DIR) + "/scenes/Track1.json";

// Reads the model in binary so that its bytes arrive unchanged. A file that cannot be opened gives
// an empty string, not an error here.
std::string model() {
  std::ifstream in(kModelFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TrackGenerator, TheSameSeedBuildsTheSameSceneByteForByte) {
  const std::string text = model();
  // The largest seed is here for its edge: seed + 1 wraps round to 0, so that step compares the
  // scenes of the two ends of the range.
  for (const std::uint64_t seed : {0ull, 1ull, 42ull, 18446744073709551615ull}) {
    const std::string a = generateTrack(text, kModelFile, seed, "Gen");
    EXPECT_EQ(a, generateTrack(text, kModelFile, seed, "Gen")) << seed;
    EXPECT_NE(a, generateTrack(text, kModelFile, seed + 1, "Gen")) << seed;
  }
}

// Draws the layout and builds the scene from it in separate steps, so that the layout can serve as
// the expected values for what the JSON holds.
TEST(TrackGenerator, EverySeedLoadsAsARaceWithATriggerAtEachMark) {
  const std::string text = model();
  platform::Registry registry;
  marbles::registerGame(registry);
  for (std::uint64_t seed = 0; seed < 24; ++seed) {
    const TrackLayout layout = drawLayout(seed, landing(text, kModelFile));
    const std::string json = trackScene(text, kModelFile, layout, "Gen");
    engine::RuntimeOptions ro;
    // Each runtime is given a pointer to the one registry, which is therefore declared outside the
    // loop and outlives them all.
    ro.registry = &registry;
    engine::Runtime rt(std::move(ro));
    rt.addScene("Gen", json);
    // Warnings are let through; any other finding fails the seed with its text.
    for (const engine::SceneError& e : rt.check("Gen")) EXPECT_TRUE(e.warning) << seed << ": " << e.text();
    const auto scene = nlohmann::json::parse(json);
    int checkpoints = 0;
    for (const auto& o : scene["objects"]) checkpoints += o["name"].get<std::string>().starts_with("checkpoint");
    EXPECT_EQ(checkpoints, layout.checkpoints()) << seed;
    EXPECT_GE(layout.checkpoints(), 4) << seed;  // one on each straight, from the landing to the last
    // The leader's checkpoints stand along this way, not the model's: none farther than a few
    // units from the one before it.
    const auto& leads = scene["objects"].back();
    // The leads group has to be the last object of the scene. The assertion stops the test before
    // another object's children are counted as leads.
    ASSERT_EQ(leads["name"], "leads");
    ASSERT_EQ(leads["children"].size(), layout.leads.size()) << seed;
    EXPECT_GE(layout.leads.size(), 20u) << seed;
    for (std::size_t k = 1; k < layout.leads.size(); ++k) {
      const Point &a = layout.leads[k - 1].pose.at, &b = layout.leads[k].pose.at;
      // Straight-line distance over all three axes: a step of (3, 0, 3) is about 4.24 and passes,
      // while (3, 1, 3.5) is about 4.72 and fails.
      EXPECT_LT(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 4.5) << seed << " lead" << k;
    }
    for (const char* mark : {"prefs", "switch", "finish", "resetcam"}) EXPECT_NE(layout.mark(mark), nullptr) << mark;
    ASSERT_TRUE(rt.start("Gen")) << seed;
    EXPECT_EQ(rt.activeSceneName(), "Gen");
  }
}

TEST(TrackGenerator, AModelWithoutWhatATrackHoldsIsNamedInTheError) {
  // The model is valid JSON with a track of one piece, so the error comes from what it lacks and
  // not from parsing. The check pins the file name passed in and the wording, but not which object
  // is missed first.
  const std::string noFinish = R"({"objects": [{"name": "track", "children": [{"name": "piece1"}]}]})";
  try {
    generateTrack(noFinish, "m.json", 1, "Gen");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("m.json: object '"), std::string::npos) << e.what();
  }
}

// A table of races in which start slot `favoured` wins `wins` of them, and `lost` races have a
// racer that did not finish.
engine::watch::OddsTable table(int races, int favoured, int wins, int lost) {
  engine::watch::OddsTally tally(races);
  for (int i = 0; i < races; ++i) {
    engine::watch::RaceFinish race;
    // Races after the first `wins` go to the slots in turn, so with no extra wins 320 races give
    // each of the 16 slots 20.
    const int winner = i < wins ? favoured : 1 + (i % 16);
    for (int s = 1; s <= 16; ++s) {
      // The slots before the winner move down one place and those after it keep their number: if
      // slot 7 wins, slots 1 to 6 take places 2 to 7 and slot 8 stays 8th.
      const int place = s == winner ? 1 : (s < winner ? s + 1 : s);
      race.push_back({"r" + std::to_string(s), s, place, !(i < lost && s == 16)});
    }
    tally.add(std::uint64_t(i), race);
  }
  return tally.table("Gen", 0);
}

// Slot 7's 60 given wins and 16 more from the turns make 76 of 320, against an even share of 20.
// Ten lost races leave 310 of 320, or 96.9%. The 160 races are evenly shared and all finished, so
// their number alone rejects them.
TEST(TrackAcceptance, AFavouredSlotOrRacersLeftBehindRejectTheTrack) {
  struct Case {
    const char* what;
    int races, favoured, wins, lost;
    bool accepted;
    const char* why;
  } cases[] = {
      {"even", 320, 1, 0, 0, true, ""},
      {"one slot on a shortcut", 320, 7, 60, 0, false, "a start slot is favoured"},
      {"three races in a hundred lose a racer", 320, 1, 0, 10, false, "all finished in 96.9%"},
      {"two in 320 lose a racer", 320, 1, 0, 2, true, ""},
      {"too few races", 160, 1, 0, 0, false, "only 160 races"},
  };
  for (const Case& c : cases) {
    const engine::watch::OddsTable t = table(c.races, c.favoured, c.wins, c.lost);
    EXPECT_EQ(t.allFinished, c.races - c.lost) << c.what;
    const Verdict v = judge(t);
    EXPECT_EQ(v.accepted, c.accepted) << c.what << ": " << v.report;
    // An empty `why` is found in any report, so those cases check the verdict alone.
    EXPECT_NE(v.report.find(c.why), std::string::npos) << c.what << ": " << v.report;
  }
}

// 950 of 1000 is exactly 95% and is accepted, so the limit itself passes. One frame inside a piece
// rejects a track whatever its share of sight, and no frames at all must read as 0.0%.
TEST(TrackAcceptance, ALeaderOutOfSightOrAViewInsideAPieceRejectTheTrack) {
  struct Case {
    const char* what;
    int races, frames, seen, inside;
    bool accepted;
    const char* why;
  } cases[] = {
      {"seen nearly always", 10, 1000, 990, 0, true, "on screen in 99.0% of 1000 race frames"},
      {"seen just enough", 10, 1000, 950, 0, true, "accepted"},
      {"hidden too often", 10, 1000, 897, 0, false, "the leader on screen in 89.7% of the frames, below 95%"},
      {"the view inside a piece once", 10, 1000, 990, 1, false, "the view inside a piece in 1 frames"},
      {"too few races watched", 3, 300, 300, 0, false, "only 3 races watched"},
      {"nothing watched", 10, 0, 0, 0, false, "on screen in 0.0%"},
  };
  for (const Case& c : cases) {
    engine::watch::ViewTally t;
    t.frames = c.frames;
    t.seen = c.seen;
    t.inside = c.inside;
    const Verdict v = judgeWatching(t, c.races);
    EXPECT_EQ(v.accepted, c.accepted) << c.what << ": " << v.report;
    EXPECT_NE(v.report.find(c.why), std::string::npos) << c.what << ": " << v.report;
  }
}

TEST(TrackAcceptance, CandidatesOfASeedAreFixedAndDistinct) {
  EXPECT_EQ(candidateSeed(5, 0), candidateSeed(5, 0));
  EXPECT_NE(candidateSeed(5, 0), candidateSeed(5, 1));
  EXPECT_NE(candidateSeed(5, 0), candidateSeed(6, 0));
  EXPECT_EQ(seedTrackName(12), "Seed12");
}

}  // namespace
