// Tracks from a seed, judged on the odds workers: a generated track with one racer started on
// a shortcut is rejected, and a seed plays, checks and reports the candidate it accepted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/track_acceptance.h"
#include "game/grand_prix.h"
#include "nlohmann/json.hpp"
#include "odds_run.h"
#include "player_process.h"
#include "track_seed.h"

namespace {

// A seed and an attempt number give a candidate, the candidate gives a scene, and eight workers
// race that scene into a tally whose table is judged. Where a candidate passes the odds, a second
// judgement on the leader camera can still reject it. Some tests call these steps directly to read
// the verdict and its report; the others run the player with options and read its exit code and
// stderr.
const std::filesystem::path kScenes = std::filesystem::path(MARBLES_SOURCE_DIR) / "scenes";

// A racer already on the last piece, where the others arrive half a minute later.
std::string onAShortcut(const std::string& scene, const std::string& racer) {
  auto s = nlohmann::ordered_json::parse(scene);
  // `last` is a copy, but `marble` points into `s`, so nothing may be added to or removed from the
  // scene between the search and the write below.
  nlohmann::ordered_json last, *marble = nullptr;
  for (auto& o : s["objects"]) {
    if (o["name"] == "track") last = o["children"].back();
    if (o["name"] == "marbles")
      for (auto& m : o["children"])
        if (m["name"] == racer) marble = &m;
  }
  // Without this a renamed object or racer would leave the scene as generated, and the test would
  // judge a fair track.
  if (!marble || last.is_null()) throw std::runtime_error("no racer or no track");
  auto at = last["position"];
  (*marble)["position"] = {at[0].get<double>(), at[1].get<double>() + 0.4, at[2].get<double>() + 0.5};
  return s.dump(1);
}

class TrackSeed : public playertest::PlayerRun {
 protected:
  TrackSeed() : PlayerRunOn("marbles-seed") {}
};

TEST_F(TrackSeed, AGeneratedTrackWithOneRacerOnAShortcutIsRejected) {
  MARBLES_SKIP_UNDER_EMULATOR("the odds run starts its workers");
  MARBLES_SKIP_UNDER_SANITIZER("the candidate is raced hundreds of times");
  // The run gets the temporary directory as its scene directory, so the altered scene can lie
  // beside copies of the others without touching the source tree.
  for (const auto& e : std::filesystem::directory_iterator(kScenes))
    std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
  const std::uint64_t candidate = engine::content::candidateSeed(1, 0);  // seed 1's accepted track
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the workers start.
  std::ofstream(dir / "Unfair.json") << onAShortcut(player::candidateScene(kScenes.string(), candidate, "Unfair"),
                                                    "cze");
  const engine::content::AcceptanceRule rule;
  // Candidate and scene text stay empty here, so the scene is found by its name in `dir`; the
  // grand prix test below passes both instead.
  const player::OddsRun odds{dir.path().string(), "Unfair", 0, std::uint64_t(rule.leastRaces), {}, {}, 0};
  const player::OddsGathered got = player::runOddsWorkers(odds, playertest::kPlayer, 8);
  ASSERT_EQ(got.error, "");
  const engine::content::Verdict v = engine::content::judge(got.tally.table("Unfair", 0), rule);
  EXPECT_FALSE(v.accepted) << v.report;
  // The reason is checked too, since a rejection on other grounds would say nothing about the
  // shortcut.
  EXPECT_NE(v.report.find("a start slot is favoured"), std::string::npos) << v.report;
}

TEST_F(TrackSeed, ASeedIsCheckedAsAnySceneAfterItsCandidatesAreJudged) {
  MARBLES_SKIP_UNDER_EMULATOR("the odds run starts its workers");
  MARBLES_SKIP_UNDER_SANITIZER("the candidates are raced hundreds of times");
  const playertest::Result r = run({"--track-seed", "1", "--check", "--jobs", "8"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("track seed 1, candidate 0: 200 races"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("accepted"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("track seed 1, candidate 0: leader camera, 10 races: the leader on screen in"),
            std::string::npos)
      << r.err;
  // The leading space keeps a count such as "10 error(s)" from matching.
  EXPECT_NE(r.err.find(" 0 error(s)"), std::string::npos) << r.err;
}

// Fair on the workers, but on its long way the leader is out of sight too often: the next one.
TEST_F(TrackSeed, ACandidateWhoseLeaderIsHiddenIsRejectedForIt) {
  const engine::content::AcceptanceRule rule;
  const std::uint64_t candidate = engine::content::candidateSeed(2, 0);
  const std::string scene = player::candidateScene(kScenes.string(), candidate, "Watched");
  // No odds run comes first, so only the view of the leader can cause this rejection.
  const engine::content::Verdict v = engine::content::judgeWatching(
      player::watchCandidate(kScenes.string(), "Watched", scene, 0, rule.viewRaces), rule.viewRaces, rule);
  EXPECT_FALSE(v.accepted) << v.report;
  EXPECT_NE(v.report.find("rejected (the leader on screen in"), std::string::npos) << v.report;
}

// The grand prix's generated tracks are those their seeds name: the fairness test rejects each
// candidate before the one the grand prix races, and accepts that one.
TEST_F(TrackSeed, TheGrandPrixRacesTheTracksItsSeedsAccept) {
  MARBLES_SKIP_UNDER_EMULATOR("the odds run starts its workers");
  MARBLES_SKIP_UNDER_SANITIZER("the grand prix's candidates are raced hundreds of times");
  const engine::content::AcceptanceRule rule;
  for (const marbles::GrandPrixRace& race : marbles::kGrandPrix) {
    // A race with a scene of its own has no seed to judge.
    if (race.scene) continue;
    // The bound is inclusive: with an accepted attempt of 2, candidates 0 and 1 must be rejected
    // and 2 accepted.
    for (std::uint64_t attempt = 0; attempt <= race.attempt; ++attempt) {
      const std::uint64_t candidate = engine::content::candidateSeed(race.trackSeed, attempt);
      const player::OddsRun run{kScenes.string(),
                                "Judged",
                                0,
                                std::uint64_t(rule.leastRaces),
                                candidate,
                                player::candidateScene(kScenes.string(), candidate, "Judged"),
                                rule.finishSeconds};
      const player::OddsGathered got = player::runOddsWorkers(run, playertest::kPlayer, 8);
      ASSERT_EQ(got.error, "");
      engine::content::Verdict v = engine::content::judge(got.tally.table("Judged", 0), rule);
      // Watching can only turn an acceptance into a rejection, so a candidate that failed on the
      // odds keeps that verdict and its report.
      if (v.accepted)
        v = engine::content::judgeWatching(
            player::watchCandidate(kScenes.string(), "Judged", run.sceneJson, 0, rule.viewRaces), rule.viewRaces, rule);
      EXPECT_EQ(v.accepted, attempt == race.attempt)
          << "seed " << race.trackSeed << ", candidate " << attempt << ": " << v.report;
    }
  }
}

TEST_F(TrackSeed, BadCombinationsAreBadOptions) {
  struct Case {
    std::vector<std::string> args;
    // A fragment stderr must hold; for the seed "x" just the option's name is required.
    const char* says;
  } cases[] = {
      {{"--track-seed", "1", "--scene", "Track1"}, "--track-seed: names the scene itself"},
      {{"--track-seed", "1", "--odds", "100"}, "judged on at least 200 races"},
      {{"--track-seed", "x"}, "--track-seed"},
  };
  for (const Case& c : cases) {
    const playertest::Result r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
