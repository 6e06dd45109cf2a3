// Pictures from the built player: screenshots are written and change nothing the run prints,
// and a run that asks for one where no GL context can be had fails at once.

#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>

#include <fstream>
#include <sstream>

#include "player/player_process.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace rendertest {
namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayerPictures : public RenderTest {
 protected:
  // The player headless with args; extraEnv (NAME=VALUE) added to its environment.
  Outcome play(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = playertest::playerCommand();
    all.emplace_back("--headless");
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The GL driver does not free all it holds when the player's context goes; the player's own
    // memory is checked by the runs of the other tests, which make no pictures.
    std::vector<std::string> envText(extraEnv);
    envText.emplace_back("LSAN_OPTIONS=detect_leaks=0");
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    Outcome r;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
      ADD_FAILURE() << "cannot start " << playertest::kPlayer;
      return r;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.code = playertest::waitForExit(pid);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
  }

  std::string shot(const std::string& name, int frame) { return (dir / name).string() + "@" + std::to_string(frame); }

  testsupport::TempDir dir{"marbles-pictures"};
};

TEST_F(PlayerPictures, ScreenshotsAreWrittenAndAutoplayPrintsTheSameWithThem) {
  const std::vector<std::string> game = {"--autoplay", "--seed", "5"};
  const Outcome plain = play(game);
  std::vector<std::string> pictured = game;
  pictured.insert(pictured.end(), {"--size", "320x180", "--debug-draw", "--screenshot", shot("start.png", 120),
                                   "--screenshot", shot("race.png", 1500)});
  const Outcome withPictures = play(pictured);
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

TEST_F(PlayerPictures, AScreenshotThatCannotBeWrittenFailsTheRunAfterIt) {
  const Outcome r = play({"--scene", "Track1", "--frames", "5", "--store", ":memory:", "--size", "64x36",
                          "--screenshot", (dir / "no" / "such" / "dir.png").string() + "@3"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("dir.png@3"), std::string::npos) << r.err;
}

// glvnd finds no EGL driver at all: no context can be made.
const std::vector<std::string> kNoGl = {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json"};

TEST_F(PlayerPictures, WithNoGlContextAScreenshotRunFailsAtOnceAndAPlainRunPlays) {
  const std::vector<std::string> run = {"--scene", "Track1", "--frames", "30", "--store", ":memory:"};
  std::vector<std::string> pictured = run;
  pictured.insert(pictured.end(), {"--screenshot", shot("never.png", 30)});
  const Outcome failed = play(pictured, kNoGl);
  if (failed.code == 0) GTEST_SKIP() << "the GL drivers could not be hidden from the player here";
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find("cannot make the screenshots: no OpenGL ES 3.0 context"), std::string::npos) << failed.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
  const Outcome plain = play(run, kNoGl);
  EXPECT_EQ(plain.code, 0) << plain.err;
}

}  // namespace
}  // namespace rendertest
