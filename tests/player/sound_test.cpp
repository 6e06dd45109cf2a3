// The player's sound: a headless run stays silent unless asked, and runs the same either way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the player with SDL's disk audio driver writing into this test's directory.
class PlayerSound : public ::testing::Test {
 protected:
  PlayerSound() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", audio().c_str(), 1);
  }
  ~PlayerSound() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }

  std::string audio() const { return (dir / "audio.raw").string(); }

  playertest::Result run(const std::vector<std::string>& args) {
    const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    playertest::Result r;
    const pid_t pid = playertest::spawnPlayer(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid == 0) return r;
    r.code = playertest::waitForExit(pid);
    std::ifstream err(errPath);
    std::ostringstream s;
    s << err.rdbuf();
    r.err = s.str();
    return r;
  }

  testsupport::TempDir dir{"marbles-player-sound"};
};

// A track's start gate beeps at once and its marbles click: a run that opened the device
// would have written them. Without --sound nothing opens it, and nothing is said about sound.
TEST_F(PlayerSound, AHeadlessRunIsSilentByDefault) {
  const playertest::Result r = run({"--scene", "Track1", "--frames", "120", "--store", ":memory:"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(audio()));
  EXPECT_THAT(r.err, ::testing::Not(::testing::HasSubstr("sound")));
}

}  // namespace
