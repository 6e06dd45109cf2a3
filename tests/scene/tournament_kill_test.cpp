// A tournament killed at any moment (as a phone ends a game in the background) and resumed
// through the prompt gives nine points for every race, whatever race was cut short, and counts
// once in the racer history, also when it was killed on the standings after it counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game_scenes_support.h"
#include "support/temp_dir.h"

namespace {

using gamescenes::Game;
using platform::SaveStore;

constexpr std::uint64_t kSeed = 9;
constexpr int kFrameBound = 600 * 60;  // autoplay's own bound: 600 s of game time

using Condition = std::function<bool(const SaveStore&)>;

Condition filled(int place) {
  return [place](const SaveStore& s) { return !s.GetString(marbles::FinishSlotKey(place)).empty(); };
}
Condition empty(int place) {
  return [place](const SaveStore& s) { return s.GetString(marbles::FinishSlotKey(place)).empty(); };
}

// A kill comes in scene `scene`, once each condition has held in turn there (on a frame of its
// own or a later one), and `after` frames more.
struct Moment {
  std::string scene;
  std::vector<Condition> conditions;
  int after = 0;
};

// One process of the game on the saved state at `path`, in autoplay.
class Session {
 public:
  explicit Session(const std::string& path) : game_(kSeed, true, engine::Store::open(path)) {
    EXPECT_TRUE(game_.rt->start("Menu"));
    scenes_.push_back("Menu");
  }

  void frame() {
    game_.rt->frame();
    const std::string now = game_.rt->activeSceneName();
    if (now != scenes_.back()) scenes_.push_back(now);
  }

  // Plays until the moment, within the bound; false when it never comes.
  bool playUntil(const Moment& m) {
    std::size_t met = 0;
    int since = 0;
    for (int f = 0; f < kFrameBound; ++f) {
      frame();
      if (scenes_.back() != m.scene) {
        met = 0;
        since = 0;
        continue;
      }
      if (met < m.conditions.size() && m.conditions[met](store())) {
        ++met;
        since = 0;
        if (met < m.conditions.size()) continue;  // the next condition on a later frame
      }
      if (met == m.conditions.size() && since++ == m.after) return true;
    }
    return false;
  }

  // Plays until the standings have ended the tournament.
  bool playToTheEnd() {
    for (int f = 0; f < kFrameBound; ++f) {
      frame();
      const std::size_t n = scenes_.size();
      if (n >= 2 && scenes_[n - 2] == "Standings" && scenes_[n - 1] == "Menu") return true;
    }
    return false;
  }

  const SaveStore& store() const { return game_.rt->store(); }
  const engine::watch::RacerHistory& history() const { return *game_.history; }
  const std::vector<std::string>& scenes() const { return scenes_; }
  const std::vector<std::string>& errors() const { return game_.errors; }

 private:
  Game game_;
  std::vector<std::string> scenes_;
};

struct KillCase {
  const char* name;
  std::vector<Moment> kills;           // each in the session that the kill before it left
  std::vector<std::string> resumedOn;  // the track each session after a kill went on to
};

int points(const SaveStore& s, std::string_view code) { return s.GetInt(code); }

int totalPoints(const SaveStore& s) {
  int total = 0;
  for (std::string_view code : marbles::kRoster) total += points(s, code);
  return total;
}

// The board holds five racers in falling order of their points, and nobody left off it has
// more than the fifth.
void expectBoardFollowsThePoints(const SaveStore& s) {
  std::vector<std::string> board;
  for (std::string_view key : marbles::kStandingSlotKeys) board.push_back(s.GetString(key));
  int previous = 1 << 30;
  for (const std::string& code : board) {
    ASSERT_TRUE(marbles::isRacerCode(code)) << "'" << code << "' on the board";
    EXPECT_LE(points(s, code), previous) << code;
    previous = points(s, code);
  }
  for (std::string_view code : marbles::kRoster) {
    const bool onBoard = std::find(board.begin(), board.end(), code) != board.end();
    EXPECT_TRUE(onBoard || points(s, code) <= previous) << code << " has more points than the fifth";
  }
}

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledTournament : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledTournament, ResumesWithNinePointsForEveryRace) {
  const KillCase& c = GetParam();
  const testsupport::TempDir dir("marbles-kills");
  const std::string path = (dir / "save.db").string();
  for (std::size_t k = 0; k <= c.kills.size(); ++k) {
    SCOPED_TRACE(k == 0 ? std::string("the first session") : "the session after kill " + std::to_string(k));
    Session session(path);
    if (k > 0) {
      ASSERT_EQ(session.store().GetInt(marbles::kTournamentKey), 1) << "the kill left no tournament";
    }
    const bool ended = k == c.kills.size() ? session.playToTheEnd() : session.playUntil(c.kills[k]);
    ASSERT_TRUE(ended) << "never got there; scenes: " << ::testing::PrintToString(session.scenes());
    if (k > 0) {
      ASSERT_GE(session.scenes().size(), 2u);
      EXPECT_EQ(session.scenes()[1], c.resumedOn[k - 1]);
    }
    EXPECT_TRUE(session.errors().empty()) << session.errors().front();
    if (k == c.kills.size()) {
      EXPECT_EQ(totalPoints(session.store()), 27);
      expectBoardFollowsThePoints(session.store());
      // Ended on the standings once or more, it counts once, with the points it ended with.
      EXPECT_EQ(session.history().tournaments(), 1);
      const std::vector<engine::watch::Standing> last = session.history().last();
      ASSERT_EQ(last.size(), 1u);
      int counted = 0;
      for (const auto& [code, p] : last[0].places) {
        EXPECT_EQ(p, points(session.store(), code)) << code;
        counted += p;
      }
      EXPECT_EQ(counted, 27);
    }
  }
}

const Moment kTrack1Start{"Track1", {}, 0};
const Moment kTrack1OneIn{"Track1", {filled(1)}, 0};
const Moment kTrack2Start{"Track2", {}, 0};
// Track2 starts with Track1's slots: they empty when its store-reset trigger erases them.
const Moment kTrack2Erase{"Track2", {empty(1)}, 0};
const Moment kTrack2EraseAndASecond{"Track2", {empty(1)}, 60};
const Moment kTrack2OneIn{"Track2", {empty(1), filled(1)}, 0};
const Moment kTrack2TwoIn{"Track2", {empty(1), filled(2)}, 0};
const Moment kTrack2Podium{"Track2", {empty(1), filled(3)}, 300};
const Moment kTrack3AllIn{"Track3", {empty(1), filled(8)}, 0};
const Moment kStandings{"Standings", {}, 120};

INSTANTIATE_TEST_SUITE_P(
    Moments, KilledTournament,
    ::testing::Values(KillCase{"Track1BeforeItsStart", {kTrack1Start}, {"Track1"}},
                      KillCase{"Track1AfterOneFinisher", {kTrack1OneIn}, {"Track1"}},
                      KillCase{"Track2BeforeItsStart", {kTrack2Start}, {"Track2"}},
                      KillCase{"Track2AtTheErase", {kTrack2Erase}, {"Track2"}},
                      KillCase{"Track2ASecondAfterTheErase", {kTrack2EraseAndASecond}, {"Track2"}},
                      KillCase{"Track2AfterOneFinisher", {kTrack2OneIn}, {"Track2"}},
                      KillCase{"Track2AfterTwoFinishers", {kTrack2TwoIn}, {"Track2"}},
                      KillCase{"Track2OnThePodium", {kTrack2Podium}, {"Track2"}},
                      KillCase{"Track3WithEightIn", {kTrack3AllIn}, {"Track3"}},
                      KillCase{"OnTheStandings", {kStandings}, {"Track3"}},
                      KillCase{"TwiceBetweenFinishers", {kTrack2OneIn, kTrack2TwoIn}, {"Track2", "Track2"}},
                      KillCase{"OnThePodiumThenAtTheReplaysStart", {kTrack2Podium, kTrack2Start}, {"Track2", "Track2"}},
                      KillCase{"OnTheStandingsTwice", {kStandings, kStandings}, {"Track3", "Track3"}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
