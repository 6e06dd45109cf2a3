/*
 * Splits a run of races over child processes and gathers their finishes in race order. Each child
 * writes one line per race to a pipe that replaces its stdout; the parent polls all pipes until
 * they are closed, then waits for the children. A race's seed depends only on the run's seed and
 * the race's index, so the number of workers does not change which seeds are played. A failed
 * start, a failed child, an unreadable line or a missing race discards the whole result.
 */
#include "odds_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "engine/runtime/random_draws.h"
#include "engine/runtime/runtime.h"
#include "engine/host/log_sink.h"
#include "engine/watch/race_watch.h"
#include "game/register_game.h"

extern char** environ;

namespace player {

namespace {

using engine::watch::RaceFinish;

// A race that has not settled after this much game time is taken as it stands.
constexpr double kRaceBoundSeconds = 300;
constexpr double kFrameSeconds = 1.0 / 60;

// A pid of 0 means that no process was started, and an fd of -1 that there is no pipe left to
// read; the loops below skip such workers.
struct Worker {
  pid_t pid = 0;
  int fd = -1;
  std::string pending;  // output short of a whole line
};

pid_t spawn(const std::string& exe, const std::vector<std::string>& args, int outFd) {
  std::vector<std::string> all = args;
  all.insert(all.begin(), exe);
  std::vector<char*> argv;
  // argv points into the strings of all, so all must not change from here until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy on descriptor 1 does not inherit close-on-exec, so it stays open in the child while
  // the pipe's original ends close.
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

}  // namespace

std::uint64_t oddsRaceSeed(std::uint64_t runSeed, std::uint64_t index) {
  return engine::streamSeed(runSeed, engine::RandomStream::OddsRaces, index);
}

RaceFinish raceOnce(const OddsRun& run, std::uint64_t index) {
  // A worker plays several races in turn, and static values left by one would leak into the next.
  marbles::resetProcessWideValues();  // as in a process of its own
  // Declared before the runtime, which holds a pointer to it, so that it is destroyed after it.
  platform::Registry registry;
  marbles::registerGame(registry);
  engine::RuntimeOptions ro;
  ro.scenesDir = run.scenesDir;
  ro.frameSeconds = kFrameSeconds;
  ro.seed = oddsRaceSeed(run.seed, index);
  ro.autoplay = true;  // the start gate opens by itself
  ro.registry = &registry;
  // Informational lines are dropped; the rest goes to stderr, because a worker's stdout carries
  // only race lines.
  ro.log = [](platform::LogLevel level, std::string_view text) {
    if (level != platform::LogLevel::Info) engine::writeStderrLine(level, text);
  };
  engine::Runtime rt(std::move(ro));
  engine::watch::RaceWatch watch(rt, marbles::watchOptions(0, false));
  if (!rt.start(run.scene)) throw std::runtime_error("odds: scene '" + run.scene + "' cannot be loaded");
  if (!watch.racing()) throw std::runtime_error("odds: scene '" + run.scene + "' has no race (no track with racers)");
  const auto bound = static_cast<std::uint64_t>(kRaceBoundSeconds / kFrameSeconds);
  while (!watch.order().settled() && rt.activeSceneName() == run.scene && rt.frameCount() < bound) rt.frame();
  RaceFinish out;
  const engine::watch::RaceOrder& order = watch.order();
  out.resize(order.size());
  const std::vector<std::size_t>& ranked = order.order();
  for (std::size_t k = 0; k < ranked.size(); ++k) {
    const engine::watch::RacerState& r = order.racer(ranked[k]);
    // Stored under the racer's own index, with the rank as a value: if racer 4 leads, out[4] gets
    // place 1. The last field tells whether the racer has a recorded place, as the bound may end a
    // race before all do.
    out[ranked[k]] = {r.code, r.startSlot, static_cast<int>(k + 1), r.place != 0};
  }
  return out;
}

int runOddsWorker(const OddsRun& run, std::uint64_t index, std::uint64_t count, std::ostream& out) {
  // Workers take turns by index: with 10 races and 4 workers, worker 1 plays 1, 5 and 9. No race
  // is played twice.
  for (std::uint64_t i = index; i < run.races; i += count) {
    out << engine::watch::raceLine(i, raceOnce(run, i)) << "\n";
    out.flush();
  }
  return 0;
}

std::string selfExe() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so the string is built from the returned length.
  return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

std::optional<std::vector<RaceFinish>> runOddsWorkers(const OddsRun& run, const std::string& exe, unsigned jobs,
                                                      std::string& error) {
  // At least one worker, and no more than there are races: 8 jobs for 3 races start 3.
  const auto count = static_cast<unsigned>(
      std::min<std::uint64_t>(std::max(jobs, 1u), std::max<std::uint64_t>(run.races, 1)));
  std::vector<Worker> workers(count);
  for (unsigned w = 0; w < count; ++w) {
    int fds[2];
    // Close-on-exec keeps later children from inheriting this pipe. After a failure here, the
    // workers already started are still drained and waited for.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error = std::string("odds: no pipe for a worker: ") + std::strerror(errno);
      break;
    }
    workers[w].pid = spawn(
        exe,
        {"--scenes", run.scenesDir, "--scene", run.scene, "--seed", std::to_string(run.seed), "--odds",
         std::to_string(run.races), "--odds-worker", std::to_string(w) + "/" + std::to_string(count)},
        fds[1]);
    // The parent must drop its write end, or the pipe would never report its end after the child
    // exits.
    close(fds[1]);
    workers[w].fd = fds[0];
    if (workers[w].pid == 0) error = "odds: cannot start " + exe;
  }

  std::vector<std::optional<RaceFinish>> races(run.races);
  // Lines arrive in whatever order the workers finish, so each is filed under the index it
  // carries.
  auto take = [&](const std::string& line) {
    auto parsed = engine::watch::parseRaceLine(line);
    if (!parsed || parsed->first >= run.races)
      error = "odds: a worker printed '" + line + "'";
    else
      races[parsed->first] = std::move(parsed->second);
  };
  for (;;) {
    std::vector<pollfd> open;
    for (const Worker& w : workers)
      if (w.fd >= 0) open.push_back({w.fd, POLLIN, 0});
    if (open.empty()) break;
    // After an interrupted poll the revents are still 0, so the pass below reads nothing and the
    // loop polls again.
    if (poll(open.data(), open.size(), -1) < 0 && errno != EINTR) break;
    for (const pollfd& p : open) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = *std::find_if(workers.begin(), workers.end(), [&p](const Worker& x) { return x.fd == p.fd; });
      char buf[4096];
      const ssize_t n = read(w.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      // A hang-up alone does not close the pipe, as data may still be buffered; only an end of
      // file or a read error does.
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        continue;
      }
      w.pending.append(buf, std::size_t(n));
      // A read can stop in the middle of a line: the complete lines are taken and the rest waits
      // for the next read.
      for (std::size_t nl; (nl = w.pending.find('\n')) != std::string::npos; w.pending.erase(0, nl + 1))
        take(w.pending.substr(0, nl));
    }
  }
  for (const Worker& w : workers) {
    if (w.pid == 0) continue;
    int status = 0;
    // Waiting comes after the pipes are drained, since a child blocked on a full pipe would never
    // exit.
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) error = "odds: a worker failed (its errors are above)";
  }
  if (!error.empty()) return std::nullopt;
  std::vector<RaceFinish> out;
  for (std::uint64_t i = 0; i < run.races; ++i) {
    if (!races[i]) {
      error = "odds: race " + std::to_string(i) + " is missing";
      return std::nullopt;
    }
    out.push_back(std::move(*races[i]));
  }
  return out;
}

}  // namespace player
