// A seed's whole tournament, as the built `marbles` prints it, equals the golden file: the same
// seed replays the same races and props with every compiler and standard library CI builds
// with. After a change that is meant to alter the races, regenerate the file with
//   build/default/app/marbles --autoplay --seed 9 > tests/player/golden/tournament_seed_9.txt
// and say in the commit why the races changed.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>

#include <fstream>
#include <sstream>
#include <string>

#include "player_process.h"
#include "support/temp_dir.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GoldenTournament, SeedNinePrintsTheGoldenFile) {
  MARBLES_SKIP_UNLESS_GOLDEN_RACES();
  const std::string golden = readFile(MARBLES_SOURCE_DIR "/tests/player/golden/tournament_seed_9.txt");
  ASSERT_FALSE(golden.empty()) << "the golden file is missing";
  const testsupport::TempDir dir("marbles-golden");
  const std::string outPath = (dir / "stdout").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = playertest::spawnPlayer({"--autoplay", "--seed", "9"}, actions);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_NE(pid, 0);
  ASSERT_EQ(playertest::waitForExit(pid), 0);
  EXPECT_EQ(readFile(outPath), golden);
}

}  // namespace
