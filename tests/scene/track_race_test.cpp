// Every track, raced from its start control for many seeds: the race ends within the bound
// (every marble finished or taken out by the plane below), at least eight marbles finish, the
// race gives 9 points and no step meets a scene fault.

#include <gtest/gtest.h>

#include <numeric>

#include "game_scenes_support.h"

namespace {

// Sanitizer builds run a quarter of the seeds: the same paths, a quarter of the time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeedsPerPiece = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSeedsPerPiece = 2;
#else
constexpr int kSeedsPerPiece = 5;
#endif
#else
constexpr int kSeedsPerPiece = 5;
#endif
constexpr int kPieces = 4;  // 4 x 5 = 20 seeds per track, in pieces that CTest can run in parallel

struct Piece {
  const char* track;
  int first;  // first seed of the piece
};

class TrackRace : public testing::TestWithParam<Piece> {};

TEST_P(TrackRace, EndsWithEightFinishersAndNinePoints) {
  for (int seed = GetParam().first; seed < GetParam().first + kSeedsPerPiece; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    gamescenes::Game g(static_cast<std::uint64_t>(seed));
    const double took = gamescenes::raceTrack(g, GetParam().track);
    EXPECT_GE(took, 0) << g.marblesLeft() << " marble(s) still on the track after " << gamescenes::kRaceBoundSeconds
                       << " s: " << g.whereLeft();
    EXPECT_GE(g.finishers(), 8);
    int total = 0;
    for (std::string_view code : marbles::kRoster) total += g.rt->store().GetInt(std::string(code));
    EXPECT_EQ(total, 9);
    EXPECT_TRUE(g.errors.empty()) << g.errors.front();
  }
}

// Where every marble is after some frames of a track's race, bit for bit.
std::vector<float> marblesAfter(gamescenes::Game& g, const char* track, int frames) {
  EXPECT_TRUE(g.rt->start(track));
  g.rt->frame();
  g.rt->press("start");
  g.rt->frames(frames);
  std::vector<float> out;
  platform::Object all = g.rt->findByName("marbles");
  for (std::string_view code : marbles::kRoster)
    if (platform::Object m = all ? all->descendant(code) : platform::Object{}) {
      const platform::Vec3 p = m->position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
  return out;
}

// A track's race is the seed's whatever scene ran before it: a whole race on another track
// leaves nothing in the physics that the next race meets (its start jitter draws from the
// load's own stream, so both runs load their track second).
TEST(TrackRaceAfter, ARaceRunsTheSameAfterAnotherTracksRace) {
  std::vector<float> expected;
  {
    gamescenes::Game g(5);  // one game at a time: each is the host while it lives
    ASSERT_TRUE(g.rt->start("Menu"));
    g.rt->frames(2);
    expected = marblesAfter(g, "Track2", 600);
  }
  ASSERT_FALSE(expected.empty());
  gamescenes::Game g(5);
  ASSERT_GE(gamescenes::raceTrack(g, "Track1"), 0);
  EXPECT_EQ(marblesAfter(g, "Track2", 600), expected);
}

std::vector<Piece> pieces() {
  std::vector<Piece> out;
  for (const char* track : {"Track1", "Track2", "Track3"})
    for (int p = 0; p < kPieces; ++p) out.push_back({track, p * 5});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrackRace, testing::ValuesIn(pieces()), [](const testing::TestParamInfo<Piece>& i) {
  return std::string(i.param.track) + "_seeds" + std::to_string(i.param.first);
});

}  // namespace

// The places panel shows this race's places only: before the race's first finisher the game's
// panel may still hold the last race's flags (it read the slots before the race's erase), and
// the panel stays hidden till then; from that finish on it is up.
TEST(TrackRaceAfter, ThePlacesPanelShowsOnlyThisRacesPlaces) {
  gamescenes::Game g(5);
  ASSERT_GE(gamescenes::raceTrack(g, "Track1"), 0);
  ASSERT_NE(g.rt->store().GetString("x1"), "") << "the last race's slots are filled";
  ASSERT_TRUE(g.rt->start("Track2"));
  const platform::Object panel = g.rt->findByName("Canvas")->descendant("panel");
  ASSERT_TRUE(panel);
  g.rt->frame();
  g.rt->press("start");
  int frame = 0;
  for (; frame < 60 * gamescenes::kRaceBoundSeconds && g.watch->order().finished() == 0; ++frame) {
    ASSERT_FALSE(panel->activeSelf()) << "frame " << frame << ", before the first finish";
    g.rt->frame();
  }
  ASSERT_GT(g.watch->order().finished(), 0) << "nobody finished";
  g.rt->frame();
  EXPECT_TRUE(panel->activeSelf()) << "after the first finish";
}
