// The player's sound on SDL's disk audio driver: a headless run is silent unless it asks for
// sound; asked, a track is heard and a scene without sounds is silence; with no driver at all
// the run goes on, saying so once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the player with SDL's disk audio driver writing into this test's directory.
class PlayerSound : public playertest::PlayerRun {
 protected:
  PlayerSound() : PlayerRunOn("marbles-player-sound") {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", audio().c_str(), 1);
  }
  ~PlayerSound() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }

  std::string audio() const { return (dir / "audio.raw").string(); }

  // The samples written, 16-bit, both channels interleaved.
  std::vector<std::int16_t> samples() const {
    std::ifstream in(audio(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / sizeof(std::int16_t));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
    return out;
  }
  int peak() const {
    int p = 0;
    for (std::int16_t v : samples()) p = std::max(p, std::abs(int(v)));
    return p;
  }
};

// A track's start gate beeps at once and its marbles click within the first second.
const std::vector<std::string> kTrack = {"--scene", "Track1", "--frames", "120", "--store", ":memory:"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(PlayerSound, AHeadlessTrackIsHeardOnlyWithSound) {
  struct Case {
    std::vector<std::string> flags;
    bool heard;
  };
  const Case cases[] = {{{}, false}, {{"--sound"}, true}, {{"--sound", "--mute"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    fs::remove(audio());
    const playertest::Result r = run(with(kTrack, c.flags));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fs::exists(audio()), c.heard);  // a device opened at all
    if (c.heard) {
      EXPECT_GT(peak(), 1000);
    }
    EXPECT_THAT(r.err, ::testing::Not(::testing::HasSubstr("sound off")));
  }
}

TEST_F(PlayerSound, ASceneWithoutSoundsIsSilence) {
  scene("Quiet", R"({"objects": [{"name": "floor"}]})");
  const playertest::Result r = run(
      withScenes({"--scene", "Quiet", "--frames", "60", "--store", ":memory:", "--sound"}));
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(samples().empty());  // the device ran
  EXPECT_EQ(peak(), 0);
}

TEST_F(PlayerSound, NoAudioDriverRunsSilentAfterOneInfoLine) {
  ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  const playertest::Result r = run(with(kTrack, {"--sound"}));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, ::testing::MatchesRegex("\\[info\\] sound off: [^\n]*\n"));
}

}  // namespace

// A whole tournament, squeezed together as a headless run plays it so that its sounds pile up
// more than a player ever hears them: no sample reaches -1 dBFS.
TEST_F(PlayerSound, AWholeTournamentStaysBelowMinusOneDecibelOfFullScale) {
  const playertest::Result r = run({"--autoplay", "--seed", "9", "--sound", "--store", ":memory:"});
  ASSERT_EQ(r.code, 0) << r.err;
  const int ceiling = int(32768 * 0.891);  // -1 dBFS
  EXPECT_GT(peak(), 3000) << "the tournament is heard";
  EXPECT_LE(peak(), ceiling);
}
