// Watching races from the command line: an odds table replays from its seed on any number of
// workers, and --order-every prints the live order as the race goes.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "player_process.h"
#include "support/temp_dir.h"

namespace {

using playertest::readFile;

// Runs the player with stdout and stderr in files of dir.
playertest::Result run(const testsupport::TempDir& dir, const std::vector<std::string>& args) {
  return playertest::runPlayer(dir.path(), args);
}

TEST(Odds, TheSameSeedPrintsTheSameTableOnOneWorkerAndOnEight) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const testsupport::TempDir dir("marbles-odds");
  const std::vector<std::string> args = {"--odds", "16", "--scene", "Track2", "--seed", "3"};
  std::vector<std::string> one = args, eight = args;
  one.insert(one.end(), {"--jobs", "1", "--odds-csv", (dir / "one.csv").string()});
  eight.insert(eight.end(),
               {"--jobs", "8", "--odds-csv", (dir / "eight.csv").string(), "--odds-png", (dir / "eight.png").string()});
  const playertest::Result a = run(dir, one), b = run(dir, eight);
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_NE(a.out.find("odds on Track2: 16 races from seed 3"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("15 degrees of freedom"), std::string::npos) << a.out;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(readFile(dir / "one.csv"), readFile(dir / "eight.csv"));
  EXPECT_EQ(readFile(dir / "eight.png").substr(1, 3), "PNG");

  std::vector<std::string> other = args;
  other[5] = "4";
  const playertest::Result c = run(dir, other);
  ASSERT_EQ(c.code, 0) << c.err;
  EXPECT_NE(c.out.substr(c.out.find('\n')), a.out.substr(a.out.find('\n'))) << "another seed, other races";
}

TEST(Odds, AWorkerThatCannotRaceFailsTheRun) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const testsupport::TempDir dir("marbles-odds");
  const playertest::Result r = run(dir, {"--odds", "3", "--scene", "Menu", "--jobs", "2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("odds: scene 'Menu' has no race"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// The chart goes to a file that takes no bytes: the run fails naming it, the table printed.
TEST(Odds, AChartThatCannotBeWrittenFailsTheRun) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const testsupport::TempDir dir("marbles-odds");
  const playertest::Result r = run(dir, {"--odds", "1", "--scene", "Track2", "--jobs", "1", "--odds-png", "/dev/full"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("odds: cannot write /dev/full (No space left on device)"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("odds on Track2: 1 races"), std::string::npos) << r.out;
}

// Every five seconds of race time the order of all sixteen, those who finished first with
// their times; from the start control's press on.
TEST(OrderEvery, PrintsTheLiveOrderAsTheRaceGoes) {
  const testsupport::TempDir dir("marbles-order");
  const playertest::Result r = run(dir, {"--scene", "Track1", "--frames", "3000", "--store", ":memory:", "--press",
                                         "start@30", "--order-every", "5", "--seed", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::regex line(R"(^order (\d+\.\d\d): ((\d+)\.[a-z]+(\(\d+\.\d\ds\))?( |$))+$)");
  const std::regex racer(R"((\d+)\.([a-z]+)(\((\d+\.\d\d)s\))?)");
  std::istringstream in(r.out);
  double lastT = 0;
  int lines = 0;
  bool sawFinishers = false;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("order ", 0) != 0) continue;
    ++lines;
    ASSERT_TRUE(std::regex_match(l, line)) << l;
    const double t = std::stod(l.substr(6));
    EXPECT_NEAR(t - lastT, 5, 0.02) << l;
    lastT = t;
    int k = 0;
    bool running = false;
    double lastFinish = 0;
    for (auto it = std::sregex_iterator(l.begin(), l.end(), racer); it != std::sregex_iterator(); ++it) {
      EXPECT_EQ(std::stoi((*it)[1]), ++k) << l;
      if ((*it)[4].matched) {
        EXPECT_FALSE(running) << "a finisher after a racer still running: " << l;
        EXPECT_GE(std::stod((*it)[4]), lastFinish) << l;
        EXPECT_LE(std::stod((*it)[4]), t) << l;
        lastFinish = std::stod((*it)[4]);
        sawFinishers = true;
      } else {
        running = true;
      }
    }
    EXPECT_EQ(k, 16) << l;
  }
  EXPECT_GE(lines, 6);
  EXPECT_TRUE(sawFinishers) << r.out;
}

}  // namespace
