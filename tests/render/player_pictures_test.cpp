// Pictures from the built player: screenshots are written and change nothing the run prints,
// and a run that asks for one where no GL context can be had fails at once.

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "player/player_process.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

class PlayerPictures : public playertest::PlayerRunOn<RenderTest> {
 protected:
  PlayerPictures() : PlayerRunOn("marbles-pictures") {}

  // The player headless with args; extraEnv (NAME=VALUE) added to its environment.
  playertest::Result play(const std::vector<std::string>& args, std::vector<std::string> extraEnv = {}) {
    std::vector<std::string> all = {"--headless"};
    all.insert(all.end(), args.begin(), args.end());
    // The GL driver does not free all it holds when the player's context goes; the player's own
    // memory is checked by the runs of the other tests, which make no pictures.
    extraEnv.emplace_back("LSAN_OPTIONS=detect_leaks=0");
    return run(std::move(all), std::move(extraEnv));
  }

  std::string shot(const std::string& name, int frame) { return (dir / name).string() + "@" + std::to_string(frame); }
};

TEST_F(PlayerPictures, ScreenshotsAreWrittenAndAutoplayPrintsTheSameWithThem) {
  const std::vector<std::string> game = {"--autoplay", "--seed", "5"};
  const playertest::Result plain = play(game);
  std::vector<std::string> pictured = game;
  pictured.insert(pictured.end(), {"--size", "320x180", "--debug-draw", "--screenshot", shot("start.png", 120),
                                   "--screenshot", shot("race.png", 1500)});
  const playertest::Result withPictures = play(pictured);
  ASSERT_EQ(plain.code, 0) << plain.err;
  ASSERT_EQ(withPictures.code, 0) << withPictures.err;
  EXPECT_EQ(withPictures.out, plain.out);
  for (const char* name : {"start.png", "race.png"}) {
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info((dir / name).c_str(), &w, &h, &channels)) << name;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
  }
}

// A file that cannot be opened, and one that opens but takes no bytes (a full disk).
TEST_F(PlayerPictures, AScreenshotThatCannotBeWrittenFailsTheRunAfterIt) {
  const struct {
    std::string file, why;
  } cases[] = {
      {(dir / "no" / "such" / "dir.png").string(), "No such file or directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const playertest::Result r = play({"--scene", "Track1", "--frames", "5", "--store", ":memory:", "--size", "64x36",
                                       "--screenshot", c.file + "@3"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("screenshot " + c.file + "@3: cannot write " + c.file + " (" + c.why + ")"), std::string::npos)
        << r.err;
  }
}

// A picture beyond the bound is refused before anything is drawn, naming the option.
TEST_F(PlayerPictures, AScreenshotSizeBeyondTheBoundFailsAtOnceNamingTheOption) {
  const playertest::Result r = play({"--scene", "Track1", "--frames", "5", "--store", ":memory:", "--size",
                                     "16384x16384", "--screenshot", shot("huge.png", 1)});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("[error] cannot make the screenshots: --size 16384x16384 is too large a picture"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "huge.png"));
}

// glvnd finds no EGL driver at all: no context can be made.
const std::vector<std::string> kNoGl = {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json"};

TEST_F(PlayerPictures, WithNoGlContextAScreenshotRunFailsAtOnceAndAPlainRunPlays) {
  const std::vector<std::string> run = {"--scene", "Track1", "--frames", "30", "--store", ":memory:"};
  std::vector<std::string> pictured = run;
  pictured.insert(pictured.end(), {"--screenshot", shot("never.png", 30)});
  const playertest::Result failed = play(pictured, kNoGl);
  if (failed.code == 0) GTEST_SKIP() << "the GL drivers could not be hidden from the player here";
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find("cannot make the screenshots: no OpenGL ES 3.0 context"), std::string::npos) << failed.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
  const playertest::Result plain = play(run, kNoGl);
  EXPECT_EQ(plain.code, 0) << plain.err;
}

// The track pictures in the cache, by file name, with the time each was written.
std::map<std::string, std::filesystem::file_time_type> picturesIn(const std::filesystem::path& cache) {
  std::map<std::string, std::filesystem::file_time_type> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(cache / "pictures", ec))
    out[e.path().filename().string()] = e.last_write_time();
  return out;
}

// Distinct colours in a box of the picture around (x, y): a plain tile has one or two.
int coloursAround(const std::string& file, int x, int y, int half) {
  int w = 0, h = 0, channels = 0;
  unsigned char* p = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (!p) return 0;
  std::set<int> seen;
  for (int j = std::max(0, y - half); j < std::min(h, y + half); ++j)
    for (int i = std::max(0, x - 2 * half); i < std::min(w, x + 2 * half); ++i) {
      const unsigned char* c = p + (std::size_t(j) * w + i) * 3;
      seen.insert(c[0] << 16 | c[1] << 8 | c[2]);
    }
  stbi_image_free(p);
  return int(seen.size());
}

// The track choice's tiles show pictures the game draws of its tracks, kept in the cache by the
// scene's text: drawn once, found by the next run, and drawn anew for a scene that changed.
TEST_F(PlayerPictures, TheTrackChoiceDrawsEachTracksPictureOnceAndAgainWhenItsSceneChanges) {
  const std::filesystem::path cache = dir / "cache";
  const std::vector<std::string> env = {"MARBLES_CACHE=" + cache.string()};
  auto open = [&](const std::string& picture, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--scene", "Menu",    "--frames", "100",     "--store",      ":memory:",
                                     "--size",  "640x360", "--press",  "race@92", "--screenshot", shot(picture, 100)};
    args.insert(args.end(), more.begin(), more.end());
    return play(args, env);
  };
  const playertest::Result first = open("choice.png");
  ASSERT_EQ(first.code, 0) << first.err;
  const auto drawn = picturesIn(cache);
  ASSERT_EQ(drawn.size(), 3u);
  for (const char* track : {"Track1", "Track2", "Track3"})
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [&](const auto& p) { return p.first.starts_with(std::string("track-") + track + "-"); }),
              1)
        << track;
  // The upper parts of Track 1's tile, centred at (730, 220) of the 1920x1080 reference (a third
  // of it here), and of the day's tile, whose track was never raced here and stays plain.
  EXPECT_GT(coloursAround((dir / "choice.png").string(), 243, 58, 6), 40) << "a picture on the tile";
  EXPECT_LT(coloursAround((dir / "choice.png").string(), 397, 108, 6), 4);

  const playertest::Result again = open("again.png");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(picturesIn(cache), drawn) << "found in the cache, not drawn again";

  const std::filesystem::path scenes = dir / "scenes";
  std::filesystem::copy(MARBLES_SOURCE_DIR "/scenes", scenes);
  std::ofstream(scenes / "Track2.json", std::ios::app) << "\n";
  const playertest::Result changed = open("changed.png", {"--scenes", scenes.string()});
  ASSERT_EQ(changed.code, 0) << changed.err;
  const auto now = picturesIn(cache);
  EXPECT_EQ(now.size(), 4u) << "Track2 drawn again under its new text's key";
  for (const auto& [name, written] : drawn) EXPECT_EQ(now.at(name), written) << name;
}

}  // namespace
}  // namespace rendertest
