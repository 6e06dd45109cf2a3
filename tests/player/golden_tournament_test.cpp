// A seed's whole tournament, as the built `marbles` prints it, equals the golden file: the same
// seed replays the same races and props with every compiler and standard library CI builds
// with. After a change that is meant to alter the races, regenerate the file with
//   build/default/app/marbles --autoplay --seed 9 > tests/player/golden/tournament_seed_9.txt
// and say in the commit why the races changed.

#include <gtest/gtest.h>

#include <string>

#include "player_process.h"

namespace {

class GoldenTournament : public playertest::PlayerRun {
 protected:
  GoldenTournament() : PlayerRunOn("marbles-golden") {}
};

TEST_F(GoldenTournament, SeedNinePrintsTheGoldenFile) {
  const std::string golden = playertest::readFile(MARBLES_SOURCE_DIR "/tests/player/golden/tournament_seed_9.txt");
  ASSERT_FALSE(golden.empty()) << "the golden file is missing";
  const playertest::Result r = run({"--autoplay", "--seed", "9"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, golden);
}

// Frames of another length play the same races: only the frame count and the game time the
// frames add up to may differ.
TEST_F(GoldenTournament, SeedNinePlaysTheSameRacesAtAnyFrameLength) {
  std::string golden = playertest::readFile(MARBLES_SOURCE_DIR "/tests/player/golden/tournament_seed_9.txt");
  auto races = [](std::string out) { return out.substr(0, out.rfind("tournament complete")); };
  golden = races(golden);
  ASSERT_FALSE(golden.empty());
  for (const char* dt : {"0.0069444444", "0.021", "0.05"}) {
    SCOPED_TRACE(dt);
    const playertest::Result r = run({"--autoplay", "--seed", "9", "--dt", dt});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(races(r.out), golden);
  }
}

}  // namespace
