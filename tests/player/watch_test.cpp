// Watching races from the command line: an odds table replays from its seed on any number of
// workers, and --order-every prints the live order as the race goes.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "player_process.h"

namespace {

using playertest::readFile;

class Odds : public playertest::PlayerRun {
 protected:
  Odds() : PlayerRunOn("marbles-odds") {}
};
using OrderEvery = playertest::PlayerRun;

TEST_F(Odds, TheSameSeedPrintsTheSameTableOnOneWorkerAndOnEight) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const std::vector<std::string> args = {"--odds", "16", "--scene", "Track2", "--seed", "3"};
  std::vector<std::string> one = args, eight = args;
  one.insert(one.end(), {"--jobs", "1", "--odds-csv", (dir / "one.csv").string()});
  eight.insert(eight.end(),
               {"--jobs", "8", "--odds-csv", (dir / "eight.csv").string(), "--odds-png", (dir / "eight.png").string()});
  const playertest::Result a = run(one), b = run(eight);
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_NE(a.out.find("odds on Track2: 16 races from seed 3"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("15 degrees of freedom"), std::string::npos) << a.out;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(readFile(dir / "one.csv"), readFile(dir / "eight.csv"));
  EXPECT_EQ(readFile(dir / "eight.png").substr(1, 3), "PNG");

  std::vector<std::string> other = args;
  other[5] = "4";
  const playertest::Result c = run(other);
  ASSERT_EQ(c.code, 0) << c.err;
  EXPECT_NE(c.out.substr(c.out.find('\n')), a.out.substr(a.out.find('\n'))) << "another seed, other races";
}

// The player with its stderr on a pseudo-terminal, as a person at a terminal runs it, and its
// stdout in a file of dir. In a process group of its own, so the test can send a signal to the
// whole group as a terminal's Ctrl-C does.
class OnTerminal {
 public:
  OnTerminal(const testsupport::TempDir& dir, const std::vector<std::string>& args) : outPath_(dir / "stdout") {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
      return;
    }
    const std::string terminal = ptsname(master_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_ = playertest::spawnPlayer(args, actions, playertest::kPlayer, {"TERM=xterm"}, &attributes);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~OnTerminal() {
    if (pid_ > 0 && code_ < 0) {
      killpg(pid_, SIGKILL);
      playertest::waitForExit(pid_);
    }
    if (master_ >= 0) close(master_);
  }

  pid_t pid() const { return pid_; }
  const std::string& seen() const { return seen_; }  // all the terminal was sent so far

  // Reads what the terminal is sent until until(seen()) holds (true) or the player's end (false).
  bool readUntil(const std::function<bool(const std::string&)>& until) {
    while (!until(seen_)) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 1000) < 0 && errno != EINTR) return false;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, std::size_t(n));
      if (n < 0 && errno == EIO) return false;  // no one has the terminal open any more
    }
    return true;
  }
  // Reads to the end and waits for the player: its exit code.
  int end() {
    readUntil([](const std::string&) { return false; });
    code_ = playertest::waitForExit(pid_);
    return code_;
  }
  std::string out() const { return readFile(outPath_); }

 private:
  std::filesystem::path outPath_;
  int master_ = -1;
  pid_t pid_ = 0;
  int code_ = -1;
  std::string seen_;
};

// The processes whose parent is pid.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> out;
  DIR* proc = opendir("/proc");
  if (!proc) return out;
  while (const dirent* e = readdir(proc)) {
    const pid_t child = std::atoi(e->d_name);
    if (child <= 0) continue;
    const std::string stat = readFile("/proc/" + std::string(e->d_name) + "/stat");
    const std::size_t close = stat.rfind(')');  // after the program's name, which may hold anything
    int ppid = 0;
    char state = 0;
    if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
        ppid == pid)
      out.push_back(child);
  }
  closedir(proc);
  return out;
}

// On a terminal the run draws its line and ends with a summary; on a file and quiet there is no
// progress line at all (a run this short shows none of the lines of ten seconds); the table on
// stdout is the same byte for byte.
TEST_F(Odds, ATerminalSeesTheProgressLineAndTheSummaryAndStdoutStaysTheSame) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const std::vector<std::string> args = {"--odds", "24", "--scene", "Track2", "--seed", "3", "--jobs", "4"};
  OnTerminal terminal(dir, args);
  ASSERT_EQ(terminal.end(), 0) << terminal.seen();
  const std::string table = terminal.out();
  EXPECT_EQ(table.substr(0, table.find('\n')), "odds on Track2: 24 races from seed 3; 95% intervals in brackets");
  EXPECT_NE(terminal.seen().find("\r\x1b[Kodds: 0/24 races (0%), 4 workers"), std::string::npos) << terminal.seen();
  EXPECT_TRUE(std::regex_search(
      terminal.seen(),
      std::regex("\r\x1b\\[Kodds: [1-9]\\d*/24 races \\(\\d+%\\), [0-9.]+ races/s, [^,]+ left, 4 workers")))
      << terminal.seen();
  EXPECT_TRUE(std::regex_search(
      terminal.seen(), std::regex("\r\x1b\\[K\\[info\\] odds: 24 races in [0-9.]+ s, [0-9.]+ races/s, 4 workers\r?\n")))
      << terminal.seen();

  // Off a terminal: no more progress lines than whole ten seconds the run took (none, unless a
  // loaded machine made it that slow), then the summary.
  const std::regex progress(R"(\[info\] odds: \d+/24 races .*)");
  const std::regex summary(R"(\[info\] odds: 24 races in [0-9.]+ s, [0-9.]+ races/s, 4 workers)");
  for (const bool quiet : {false, true}) {
    std::vector<std::string> onFile = args;
    if (quiet) onFile.push_back("--quiet");
    const auto start = std::chrono::steady_clock::now();
    const playertest::Result r = run(onFile);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, table) << "quiet " << quiet;
    if (quiet) {
      EXPECT_EQ(r.err, "");
      continue;
    }
    std::istringstream err(r.err);
    std::vector<std::string> lines;
    for (std::string l; std::getline(err, l);) lines.push_back(l);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), summary)) << r.err;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], progress)) << r.err;
    EXPECT_LE(double(lines.size() - 1), took / 10) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
  }
}

// Ctrl-C half way, sent as a terminal sends it (to the player and its workers, one process
// group) and as kill sends it (to the player alone): the races finished make a table marked
// partial, the CSV and the chart are written, the exit code is 130 and no worker is left.
TEST_F(Odds, CtrlCHalfWayPrintsAPartialTableAndLeavesNoWorker) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  for (const bool wholeGroup : {true, false}) {
    SCOPED_TRACE(wholeGroup ? "Ctrl-C to the process group" : "SIGINT to the player alone");
    const std::string to = wholeGroup ? "group" : "alone";
    const std::string csv = (dir / (to + ".csv")).string(), png = (dir / (to + ".png")).string();
    OnTerminal terminal(dir,
                        {"--odds", "160", "--scene", "Track1", "--jobs", "4", "--odds-csv", csv, "--odds-png", png});
    const std::regex line("odds: (\\d+)/160 races");
    ASSERT_TRUE(terminal.readUntil([&line](const std::string& seen) {
      int done = 0;
      for (auto it = std::sregex_iterator(seen.begin(), seen.end(), line); it != std::sregex_iterator(); ++it)
        done = std::stoi((*it)[1]);
      return done >= 80;
    })) << terminal.seen();
    const std::vector<pid_t> workers = childrenOf(terminal.pid());
    EXPECT_EQ(workers.size(), 4u);
    ASSERT_EQ(wholeGroup ? killpg(terminal.pid(), SIGINT) : kill(terminal.pid(), SIGINT), 0);
    EXPECT_EQ(terminal.end(), 130) << terminal.seen();

    std::smatch m;
    const std::string out = terminal.out();
    ASSERT_TRUE(std::regex_search(
        out, m, std::regex("^odds on Track1: (\\d+) of 160 races from seed 0 \\(partial: the run was interrupted\\);")))
        << out;
    const int races = std::stoi(m[1]);
    EXPECT_GE(races, 80);
    EXPECT_LT(races, 160);
    EXPECT_NE(out.find("degrees of freedom"), std::string::npos) << out;
    EXPECT_NE(terminal.seen().find("[info] odds: interrupted after " + std::to_string(races) + " of 160 races"),
              std::string::npos)
        << terminal.seen();
    EXPECT_NE(readFile(csv).find("\ntest,slot wins," + std::to_string(races) + ","), std::string::npos)
        << readFile(csv);
    EXPECT_EQ(readFile(png).substr(1, 3), "PNG");
    for (const pid_t w : workers) EXPECT_TRUE(kill(w, 0) != 0 && errno == ESRCH) << "worker " << w << " is left";
  }
}

TEST_F(Odds, AWorkerThatCannotRaceFailsTheRun) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const playertest::Result r = run({"--odds", "3", "--scene", "Menu", "--jobs", "2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("odds: scene 'Menu' has no race"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// The chart goes to a file that takes no bytes: the run fails naming it, the table printed.
TEST_F(Odds, AChartThatCannotBeWrittenFailsTheRun) {
  MARBLES_SKIP_UNDER_EMULATOR("--odds starts its workers");
  const playertest::Result r = run({"--odds", "1", "--scene", "Track2", "--jobs", "1", "--odds-png", "/dev/full"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("odds: cannot write /dev/full (No space left on device)"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("odds on Track2: 1 races"), std::string::npos) << r.out;
}

// Every five seconds of race time the order of all sixteen, those who finished first with
// their times; from the start control's press on.
TEST_F(OrderEvery, PrintsTheLiveOrderAsTheRaceGoes) {
  const playertest::Result r = run({"--scene", "Track1", "--frames", "3000", "--store", ":memory:", "--press",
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
