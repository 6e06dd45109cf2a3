// Where the player reads its data: MARBLES_DATA, the installed layout beside the executable,
// the build tree's marker, in that order; and the player's clear refusal when there is none.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data_dir.h"
#include "player_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A prefix with bin/marbles in it, and the places the lookup may find.
class DataDirTest : public ::testing::Test {
 protected:
  DataDirTest() {
    fs::create_directories(dir / "prefix/bin");
    std::ofstream(exe()) << "";
  }
  fs::path exe() const { return dir / "prefix/bin/marbles"; }
  fs::path installed() const { return dir / "prefix/share/marbles"; }
  fs::path source() const { return dir / "source"; }
  void marker(const fs::path& names) {
    std::ofstream(dir / "prefix/bin" / player::kBuildTreeMarker) << names.string() << "\n";
  }

  testsupport::TempDir dir{"marbles-data"};
};

struct Case {
  const char* what;
  std::optional<std::string> env;  // MARBLES_DATA relative to the fixture, "" as set but empty
  bool installed, marker, markerTargetExists;
  std::string found;  // the fixture's directory found, or "" for none
  std::string error;  // part of the error when none is found
};

TEST_F(DataDirTest, LooksInOrderAndSaysWhereItLooked) {
  const std::vector<Case> cases = {
      {"MARBLES_DATA wins", "env", true, true, true, "env", ""},
      {"an empty MARBLES_DATA counts as unset", "", true, false, false, "prefix/share/marbles", ""},
      {"MARBLES_DATA that is no directory is an error, not a fallback", "nowhere", true, true, true, "",
       "MARBLES_DATA names"},
      {"the installed layout before the build tree", std::nullopt, true, true, true, "prefix/share/marbles", ""},
      {"the build tree's marker", std::nullopt, false, true, true, "source", ""},
      {"a marker naming a missing directory", std::nullopt, false, true, false, "", "named by"},
      {"nothing at all", std::nullopt, false, false, false, "", "share/marbles' is not a directory; set MARBLES_DATA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(installed());
    fs::remove_all(source());
    fs::remove_all(dir / "env");
    fs::remove(dir / "prefix/bin" / player::kBuildTreeMarker);
    fs::create_directories(dir / "env");
    if (c.installed) fs::create_directories(installed());
    if (c.markerTargetExists) fs::create_directories(source());
    if (c.marker) marker(source());
    const std::string env = c.env ? (c.env->empty() ? "" : (dir / *c.env).string()) : "";
    const player::DataDir d = player::findDataDir(c.env ? env.c_str() : nullptr, exe(), "../share/marbles");
    if (c.found.empty()) {
      EXPECT_TRUE(d.path.empty()) << d.path;
      EXPECT_THAT(d.error, HasSubstr(c.error));
    } else {
      EXPECT_EQ(d.path, dir / c.found);
      EXPECT_EQ(d.error, "");
    }
  }
}

TEST_F(DataDirTest, WithoutItsOwnLocationOnlyMarblesDataHelps) {
  EXPECT_THAT(player::findDataDir(nullptr, "", "../share/marbles").error, HasSubstr("cannot tell where it is"));
  EXPECT_EQ(player::findDataDir(dir.path().c_str(), "", "../share/marbles").path, dir.path());
}

TEST(ExecutablePath, IsThisProgramsOwnFile) {
  EXPECT_EQ(fs::canonical(player::executablePath("ignored")), fs::canonical("/proc/self/exe"));
}

// ----- the player itself -----

class PlayerData : public playertest::PlayerRun {
 protected:
  PlayerData() : PlayerRunOn("marbles-player-data") {}

  // A data directory of one empty scene, so that --check tells which catalogue was read.
  fs::path oneSceneData(const std::string& name) {
    fs::create_directories(dir / name / "scenes");
    std::ofstream(dir / name / "scenes/Only.json") << R"({"objects": []})";
    return dir / name;
  }
  // Runs `program` (default: the built player) with MARBLES_DATA set to `data` (nullptr: unset).
  playertest::Result runWithData(const char* data, std::vector<std::string> args, const fs::path& program = {}) {
    const char* before = std::getenv(player::kDataEnv);
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    data ? setenv(player::kDataEnv, data, 1) : unsetenv(player::kDataEnv);
    playertest::Result r = run(std::move(args), {}, 0, program.empty() ? playertest::kPlayer : program.string());
    saved ? setenv(player::kDataEnv, saved->c_str(), 1) : unsetenv(player::kDataEnv);
    return r;
  }
};

TEST_F(PlayerData, MarblesDataNamesTheCatalogueAndScenesOverridesIt) {
  const fs::path data = oneSceneData("data");
  playertest::Result r = runWithData(data.c_str(), {"--check"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("checked 1 scene(s)"));

  // --scenes needs no data directory, so a wrong MARBLES_DATA does not matter then.
  r = runWithData((dir / "nowhere").c_str(), {"--check", "--scenes", (data / "scenes").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("checked 1 scene(s)"));
}

TEST_F(PlayerData, AMarblesDataThatIsNoDirectoryEndsTheRunWithExitOne) {
  const playertest::Result r = runWithData((dir / "nowhere").c_str(), {"--check"});
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err,
              HasSubstr("[error] MARBLES_DATA names '" + (dir / "nowhere").string() + "', which is not a directory"));
}

// A copy of the player away from its build tree: it reads share/marbles beside it, and with
// nothing there it says where it looked.
TEST_F(PlayerData, ACopyFindsItsDataBesideItOrSaysWhereItLooked) {
  fs::create_directories(dir / "prefix/bin");
  const fs::path copy = dir / "prefix/bin/marbles";
  fs::copy_file(playertest::kPlayer, copy);
  playertest::Result r = runWithData(nullptr, {"--check"}, copy);
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("[error] no game data: '" + (dir / "prefix/share/marbles").string() +
                               "' is not a directory; set MARBLES_DATA or give --scenes"));

  fs::create_directories(dir / "prefix/share");
  fs::rename(oneSceneData("data"), dir / "prefix/share/marbles");
  r = runWithData(nullptr, {"--check"}, copy);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("checked 1 scene(s)"));
}

}  // namespace
