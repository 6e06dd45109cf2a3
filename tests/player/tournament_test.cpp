// The game's own scenes played end to end by the built `marbles`: whole autoplay tournaments,
// a tournament killed in the middle and resumed (or left) in a second process, and the scene
// files checked clean and equal to what tools/make_scenes.py builds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "player_process.h"
#include "state/roster.h"

namespace {

using playertest::Result;
using playertest::spawnPlayer;
using playertest::waitForExit;
using ::testing::HasSubstr;

// Starts marbles with stdout (and with withLog, stderr too) on a pipe. With killAt set,
// SIGKILLs it as soon as that line has been printed.
Result play(const std::vector<std::string>& args, const std::string& killAt = "", bool withLog = false) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  if (withLog)
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Result r;
  const pid_t pid = spawnPlayer(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (pid == 0) {
    close(out[0]);
    return r;
  }
  char buf[4096];
  bool killed = false;
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    r.out.append(buf, static_cast<std::size_t>(n));
    if (!killAt.empty() && !killed && r.out.find(killAt + "\n") != std::string::npos) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(out[0]);
  r.code = waitForExit(pid);
  return r;
}

std::vector<std::string> linesStarting(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

// "points: cze=5 usa=0 ..." -> code -> points, from the last such line.
std::map<std::string, int> lastPoints(const std::string& out) {
  std::map<std::string, int> p;
  const std::vector<std::string> lines = linesStarting(out, "points:");
  if (lines.empty()) return p;
  std::istringstream in(lines.back().substr(7));
  for (std::string item; in >> item;) {
    const std::size_t eq = item.find('=');
    p[item.substr(0, eq)] = std::stoi(item.substr(eq + 1));
  }
  return p;
}

int total(const std::map<std::string, int>& points) {
  int t = 0;
  for (const auto& [code, n] : points) t += n;
  return t;
}

// "standings: 1.cze 13b 2.ita 9b ..." -> (code, label) per place.
std::vector<std::pair<std::string, std::string>> standings(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> board;
  const std::vector<std::string> lines = linesStarting(out, "standings:");
  if (lines.empty()) return board;
  std::istringstream in(lines.back().substr(10));
  for (std::string place, label; in >> place >> label;) board.emplace_back(place.substr(place.find('.') + 1), label);
  return board;
}

// The board shows five racers, each with its own points, in falling order, and nobody left
// off it has more than the fifth.
void expectBoardMatchesPoints(const std::string& out) {
  const std::map<std::string, int> points = lastPoints(out);
  const auto board = standings(out);
  ASSERT_EQ(board.size(), 5u) << out;
  ASSERT_EQ(points.size(), 16u) << out;
  int previous = 1 << 30;
  for (const auto& [code, label] : board) {
    ASSERT_TRUE(points.count(code)) << code;
    EXPECT_EQ(label, std::to_string(points.at(code)) + "b") << code;
    EXPECT_LE(points.at(code), previous);
    previous = points.at(code);
  }
  for (const auto& entry : points) {
    const std::string& code = entry.first;
    if (std::none_of(board.begin(), board.end(), [&](const auto& b) { return b.first == code; })) {
      EXPECT_LE(entry.second, previous) << code << " is missing from the board";
    }
  }
}

std::string afterSeed(const std::string& out) { return out.substr(out.find('\n') + 1); }

struct Seeded {
  std::uint64_t seed;
};

class Tournament : public ::testing::TestWithParam<Seeded> {};

TEST_P(Tournament, PlaysThreeRacesWorthTwentySevenPointsAndShowsTheBestFive) {
  const std::string seed = std::to_string(GetParam().seed);
  const Result r = play({"--autoplay", "--seed", seed});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(linesStarting(r.out, "seed ").at(0), "seed " + seed);
  EXPECT_EQ(linesStarting(r.out, "scene "),
            (std::vector<std::string>{"scene Menu", "scene Track1", "scene Track2", "scene Track3", "scene Standings",
                                      "scene Menu"}));
  const std::vector<std::string> races = linesStarting(r.out, "race ");
  ASSERT_EQ(races.size(), 3u);
  for (const std::string& race : races) EXPECT_THAT(race, ::testing::Not(HasSubstr("8.-"))) << "fewer than 8 finishers";
  EXPECT_EQ(total(lastPoints(r.out)), 27);
  expectBoardMatchesPoints(r.out);
  EXPECT_THAT(r.out, HasSubstr("tournament complete: 3 race(s)"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Tournament, ::testing::Values(Seeded{1}, Seeded{42}, Seeded{20261223}),
                         [](const auto& i) { return "seed" + std::to_string(i.param.seed); });

// Whole runs of the game's own scenes, in a directory of the test's own.
using TournamentReplay = playertest::PlayerRun;
using GameScenes = playertest::PlayerRun;

TEST_F(TournamentReplay, EqualSeedsReplayAndOtherSeedsDiffer) {
  const Result a = play({"--seed", "7"});
  const Result b = play({"--seed", "7"});
  const Result c = play({"--seed", "8"});
  ASSERT_EQ(a.code, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(afterSeed(a.out), afterSeed(c.out));
}

TEST_F(TournamentReplay, WithoutASeedOneIsDrawnAndPrinted) {
  const Result r = play({});
  ASSERT_EQ(r.code, 0);
  const std::vector<std::string> seed = linesStarting(r.out, "seed ");
  ASSERT_EQ(seed.size(), 1u);
  EXPECT_EQ(play({"--seed", seed[0].substr(5)}).out, r.out) << "the printed seed replays the run";
}

class KilledTournament : public playertest::PlayerRun {
 protected:
  KilledTournament() : PlayerRunOn("marbles-tournament") {}

  // Plays until the second track has started, then SIGKILLs the run.
  void killInTheMiddle() {
    const Result first = play({"--autoplay", "--seed", "3", "--store", store}, "scene Track2");
    // The rest of the tournament takes a few tenths of a second; a test runner stalled for
    // longer than that sees the run end before its kill lands.
    if (first.code == 0) GTEST_SKIP() << "the tournament ended before the kill reached it";
    ASSERT_EQ(first.code, 128 + SIGKILL) << first.out;
    auto saved = engine::Store::open(store, false);
    t_ = saved->GetInt("t_");
    track = saved->GetString("track");
    for (std::string_view code : marbles::kRoster) pointsAtKill += saved->GetInt(std::string(code));
  }

  std::string store = (dir / "save.db").string();
  int t_ = 0;
  std::string track;
  int pointsAtKill = 0;
};

TEST_F(KilledTournament, ContinueResumesTheSavedTrackFromAFrozenMenu) {
  killInTheMiddle();
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(t_, 1) << "killed in the middle of a tournament";
  const Result second = play({"--autoplay", "--seed", "3", "--store", store});
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_THAT(second.out, HasSubstr("resume prompt in Menu: game frozen (time scale 0)"));
  const std::vector<std::string> scenes = linesStarting(second.out, "scene ");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[0], "scene Menu");
  // Continue loads the saved track; a saved "Track1" (or none) goes on to Track1.
  EXPECT_EQ(scenes[1], "scene " + (track.empty() ? std::string("Track1") : track));
  EXPECT_EQ(scenes.back(), "scene Menu");
  // Whatever the kill cut short, the tournament ends with 9 points for each of its races: a race
  // whose points were given is raced again without them.
  EXPECT_EQ(total(lastPoints(second.out)), 27);
  expectBoardMatchesPoints(second.out);
}

TEST_F(KilledTournament, LeaveEndsTheTournamentAndKeepsThePoints) {
  killInTheMiddle();
  if (IsSkipped() || HasFatalFailure()) return;
  const Result left = play(
      {"--scene", "Menu", "--frames", "10", "--press", "leave@3", "--store", store, "--dump-store"});
  ASSERT_EQ(left.code, 0);
  EXPECT_THAT(left.out, HasSubstr("t_\tint\t0\n"));
  auto saved = engine::Store::open(store, false);
  int points = 0;
  for (std::string_view code : marbles::kRoster) points += saved->GetInt(std::string(code));
  EXPECT_EQ(points, pointsAtKill);
}

// The grand prix: the game's three tracks and two generated ones, each its own scene, to the
// same standings board.
TEST(GrandPrix, PlaysFiveRacesToTheStandings) {
  const Result r = play({"--autoplay", "--grand-prix", "--seed", "4"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(linesStarting(r.out, "scene "),
            (std::vector<std::string>{"scene Menu", "scene GrandPrix1", "scene GrandPrix2", "scene GrandPrix3",
                                      "scene GrandPrix4", "scene GrandPrix5", "scene Standings", "scene Menu"}));
  EXPECT_EQ(linesStarting(r.out, "race ").size(), 5u);
  EXPECT_EQ(total(lastPoints(r.out)), 45);
  expectBoardMatchesPoints(r.out);
  EXPECT_THAT(r.out, HasSubstr("tournament complete: 5 race(s)"));
}

// The saved keys under a prefix, as --dump-store prints them: key -> value.
std::map<std::string, std::string> keysUnder(const std::string& store, const std::string& prefix) {
  std::map<std::string, std::string> keys;
  const Result r = play({"--scene", "Menu", "--frames", "1", "--store", store, "--dump-store"});
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) {
      const std::size_t tab = line.rfind('\t');
      keys[line.substr(0, line.find('\t'))] = line.substr(tab + 1);
    }
  return keys;
}

// "history/last": "N code=points ...;N ..." -> the points of each tournament, in its order.
std::vector<int> historyTotals(const std::string& last) {
  std::vector<int> totals;
  std::istringstream tournaments(last);
  for (std::string t; std::getline(tournaments, t, ';');) {
    int sum = 0;
    for (std::size_t eq = t.find('='); eq != std::string::npos; eq = t.find('=', eq + 1))
      sum += std::stoi(t.substr(eq + 1));
    totals.push_back(sum);
  }
  return totals;
}

class RacerHistory : public ::testing::Test {
 protected:
  testsupport::TempDir dir{"marbles-history"};
  std::string store = (dir / "save.db").string();
};

// A tournament and then a grand prix each count, and the next launch still has both.
TEST_F(RacerHistory, EveryTournamentCountsAndTheHistoryOutlivesTheNextOneAndARelaunch) {
  ASSERT_EQ(play({"--autoplay", "--seed", "3", "--store", store}).code, 0);
  std::map<std::string, std::string> keys = keysUnder(store, "history/");
  EXPECT_EQ(keys["history/tournaments"], "1");
  ASSERT_EQ(play({"--autoplay", "--grand-prix", "--seed", "3", "--store", store}).code, 0);
  keys = keysUnder(store, "history/");
  EXPECT_EQ(keys["history/tournaments"], "2");
  EXPECT_EQ(historyTotals(keys["history/last"]), (std::vector<int>{27, 45}));
  int tournaments = 0;
  for (std::string_view code : marbles::kRoster) {
    std::istringstream record(keys["history/racer/" + std::string(code)]);
    int t = 0;
    record >> t;
    tournaments += t;
  }
  EXPECT_EQ(tournaments, 2 * 16) << "every racer has both tournaments";
}

// Killed as the standings came up, the next launch continues on the last track, which ends on
// the standings again: one tournament, with what it ended with, whether the kill came before or
// after the frame that counted it reached the file. Killed in the middle of the grand prix, it
// resumes on its own race and counts once at its end.
TEST_F(RacerHistory, ATournamentKilledAndResumedCountsOnce) {
  struct Case {
    std::vector<std::string> args;
    std::string killAt;
    int points;
  };
  const Case cases[] = {
      {{}, "scene Standings", 27},
      {{"--grand-prix"}, "scene GrandPrix4", 45},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(store);
    std::vector<std::string> args = {"--autoplay", "--seed", "5", "--store", store};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result first = play(args, c.killAt);
    ASSERT_NE(first.code, 0) << "the run ended before the kill reached it";
    std::string track;
    {
      auto saved = engine::Store::open(store, false);
      // A kill that lands late (a stalled test runner) finds the tournament left.
      if (saved->GetInt("t_") != 1) GTEST_SKIP() << "the kill landed after the tournament ended";
      track = saved->GetString("track");
    }
    const Result second = play({"--autoplay", "--seed", "5", "--store", store});
    ASSERT_EQ(second.code, 0) << second.out;
    const std::vector<std::string> scenes = linesStarting(second.out, "scene ");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "scene " + track);
    const std::map<std::string, std::string> keys = keysUnder(store, "history/");
    EXPECT_EQ(keys.at("history/tournaments"), "1") << c.killAt;
    EXPECT_EQ(historyTotals(keys.at("history/last")), std::vector<int>{c.points}) << c.killAt;
    EXPECT_EQ(total(lastPoints(second.out)), c.points);
  }
}

// The hall of fame's Clear asks first; only the question's Clear empties it.
TEST_F(RacerHistory, ClearAsksFirst) {
  struct Case {
    std::vector<std::string> presses;
    bool kept;
  };
  const Case cases[] = {
      {{"clear@2"}, true},
      {{"clear@2", "keep@4"}, true},
      {{"clear@2", "clearall@4"}, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(store);
    ASSERT_EQ(play({"--autoplay", "--seed", "3", "--store", store}).code, 0);
    std::vector<std::string> args = {"--scene", "HallOfFame", "--frames", "6", "--store", store, "--ui-rects"};
    for (const std::string& p : c.presses) args.insert(args.end(), {"--press", p});
    const Result r = play(args);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("Canvas/confirm ") != std::string::npos, c.presses.size() == 1) << c.presses.back();
    std::map<std::string, std::string> keys = keysUnder(store, "history/");
    EXPECT_EQ(keys["history/tournaments"], c.kept ? "1" : "0") << c.presses.back();
    EXPECT_EQ(keys["history/last"].empty(), !c.kept) << c.presses.back();
  }
}

struct ModeCase {
  std::vector<std::string> args;
  bool autoplay;
};

// Autoplay is the default; asking for frames, presses, a first scene or a store dump asks for
// a run of fixed frames instead, and --autoplay asks for it whatever else is given.
TEST_F(TournamentReplay, AutoplayUnlessAFixedRunIsAskedFor) {
  const ModeCase cases[] = {
      {{"--seed", "2"}, true},
      {{"--seed", "2", "--frames", "5"}, false},
      {{"--seed", "2", "--press", "tournament@1", "--frames", "3"}, false},
      {{"--seed", "2", "--scene", "Menu", "--frames", "3"}, false},
      {{"--seed", "2", "--dump-store", "--frames", "3"}, false},
      {{"--seed", "2", "--autoplay", "--frames", "5"}, true},
  };
  for (const ModeCase& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--store", ":memory:"});
    const Result r = play(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("seed 2\n", 0) == 0, c.autoplay) << c.args.back() << ": " << r.out;
    EXPECT_EQ(r.out.find("tournament complete") != std::string::npos, c.autoplay) << c.args.back();
  }
}

// A menu with nothing marked for autoplay never gets anywhere: autoplay gives up at its bound,
// counted in frames of the run's --dt, so the shortest frames bound the work too.
TEST_F(TournamentReplay, AutoplayGivesUpWithExitOneWhenTheTournamentDoesNotEnd) {
  scene("Menu", R"({"objects": [{"name": "title", "components": [{"class": "Label"}]}]})");
  const std::pair<std::string, std::string> cases[] = {
      {"", "36000 frames"}, {"0.001", "600000 frames"}, {"0.007", "85715 frames"}, {"10", "60 frames"}};
  for (const auto& [dt, frames] : cases) {
    std::vector<std::string> args = withScenes({"--seed", "1"});
    if (!dt.empty()) args.insert(args.end(), {"--dt", dt});
    const Result r = play(args, "", true);
    EXPECT_EQ(r.code, 1) << dt;
    EXPECT_THAT(r.out, HasSubstr("autoplay gave up: the tournament did not end within 600 s of game time (" + frames +
                                 "; scene 'Menu', 0 race(s) done)"));
  }
}

// The lines of the first code block after the line of docs/player.md that holds marker.
std::vector<std::string> docBlock(const std::string& marker) {
  std::ifstream doc(MARBLES_SOURCE_DIR "/docs/player.md");
  std::vector<std::string> block;
  bool found = false, inBlock = false;
  for (std::string line; std::getline(doc, line);) {
    if (!found) {
      found = line.find(marker) != std::string::npos;
    } else if (line.starts_with("```")) {
      if (inBlock) break;
      inBlock = true;
    } else if (inBlock) {
      block.push_back(line);
    }
  }
  return block;
}

// The autoplay example of docs/player.md is a real run of its seed: its lines, with "..." for
// lines left out, are the run's stdout from the first line to the last.
TEST_F(TournamentReplay, TheDocsExampleIsWhatItsSeedPrints) {
  const std::vector<std::string> block = docBlock("Autoplay prints on stdout, for example");
  ASSERT_FALSE(block.empty()) << "no autoplay example in docs/player.md";
  ASSERT_EQ(block[0].rfind("seed ", 0), 0u) << block[0];
  const Result r = play({"--seed", block[0].substr(5)});
  ASSERT_EQ(r.code, 0);
  std::vector<std::string> out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) out.push_back(line);

  // Each run of lines between "..." is found in order, the first at the start, the last at the end.
  std::size_t at = 0;
  for (std::size_t i = 0; i < block.size();) {
    const bool skip = block[i] == "...";
    if (skip) ++i;
    std::size_t end = i;
    while (end < block.size() && block[end] != "...") ++end;
    const std::vector<std::string> chunk(block.begin() + i, block.begin() + end);
    if (chunk.empty()) {  // a "..." at the end: whatever follows
      at = out.size();
      break;
    }
    auto hit = std::search(out.begin() + at, out.end(), chunk.begin(), chunk.end());
    ASSERT_TRUE(hit != out.end() && (skip || hit == out.begin() + at))
        << "docs/player.md shows lines the run does not print here:\n"
        << ::testing::PrintToString(chunk) << "\nthe run printed:\n"
        << r.out;
    at = static_cast<std::size_t>(hit - out.begin()) + chunk.size();
    i = end;
  }
  EXPECT_EQ(at, out.size()) << "the run prints more after the example's last line:\n" << r.out;
}

// The doc's examples run in order with exit code 0, their files in a directory of the test's
// own; the last one prints the doc's --dump-store example.
TEST_F(GameScenes, TheDocsExamplesRun) {
  const std::vector<std::string> examples = docBlock("## Examples");
  ASSERT_FALSE(examples.empty()) << "no examples in docs/player.md";
  Result last;
  for (const std::string& example : examples) {
    std::istringstream words(example.substr(0, example.find('#')));
    std::string word;
    words >> word;
    ASSERT_EQ(word, "marbles") << example;
    std::vector<std::string> args;
    while (words >> word) args.push_back(word.starts_with("/tmp/") ? (dir / word.substr(5)).string() : word);
    last = play(args);
    EXPECT_EQ(last.code, 0) << example;
  }
  std::string dump;
  for (const std::string& line : docBlock("`--dump-store` prints, for example")) dump += line + "\n";
  EXPECT_EQ(last.out, dump) << examples.back();
}

TEST_F(GameScenes, CheckCleanAndEqualToTheGenerator) {
  const Result check = play({"--check"}, "", true);
  EXPECT_EQ(check.code, 0);
  EXPECT_THAT(check.out, HasSubstr(": 0 error(s), 0 warning(s)")) << check.out;
  const std::string cmd = "python3 \"" MARBLES_SOURCE_DIR "/tools/make_scenes.py\" --check";
  if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 to run the generator";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "scenes/ differs from tools/make_scenes.py: re-run it";
}

}  // namespace
