/*
 * Races one track many times and tallies the finishes. In the parent, runOddsWorkers starts the
 * workers, reads their stdout and stderr through pipes in one poll loop and adds each parsed line
 * to the tally; in a worker, runOddsWorker calls raceOnce for its share of the indices and prints
 * the results. A race's seed depends on the run's seed and its index, not on which worker runs it.
 * The parent reads the pipes to their end before it waits for the processes, because a worker
 * blocked on a full pipe could not exit.
 */
#include "odds_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <functional>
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

// A pid of 0 marks a worker that did not start, and a descriptor of -1 a pipe already closed; the
// loops below skip both.
struct Worker {
  pid_t pid = 0;
  int out = -1, err = -1;              // the read ends of its stdout and stderr
  std::string outPending, errPending;  // output short of a whole line
};

pid_t spawn(const std::string& exe, const std::vector<std::string>& args, int outFd, int errFd) {
  // The copy gives argv writable strings. It must be complete before the pointers are taken, since
  // a later insert could move the strings.
  std::vector<std::string> all = args;
  all.insert(all.begin(), exe);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 1 and 2 do not inherit close-on-exec, so they survive into the worker while
  // the O_CLOEXEC originals close there.
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// Reads what fd has into pending and hands on each whole line; false at its end (closed then).
bool readLines(int& fd, std::string& pending, const std::function<void(const std::string&)>& line) {
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // Zero means every write end is closed. Other read errors end the pipe too, and the -1 takes it
  // out of the next poll; text without a newline stays in pending for the caller.
  if (n <= 0) {
    close(fd);
    fd = -1;
    return false;
  }
  // Reads of "ab" and then "c\nd" hand on "abc" and leave "d" pending.
  pending.append(buf, std::size_t(n));
  for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
    line(pending.substr(0, nl));
  return true;
}

}  // namespace

std::uint64_t oddsRaceSeed(std::uint64_t runSeed, std::uint64_t index) {
  return engine::streamSeed(runSeed, engine::RandomStream::OddsRaces, index);
}

RaceFinish raceOnce(const OddsRun& run, std::uint64_t index) {
  marbles::resetProcessWideValues();  // as in a process of its own
  platform::Registry registry;
  marbles::registerGame(registry);
  engine::RuntimeOptions ro;
  ro.scenesDir = run.scenesDir;
  ro.frameSeconds = kFrameSeconds;
  ro.seed = oddsRaceSeed(run.seed, index);
  ro.autoplay = true;  // the start gate opens by itself
  ro.registry = &registry;
  ro.log = [](platform::LogLevel level, std::string_view text) {
    if (level != platform::LogLevel::Info) engine::writeStderrLine(level, text);
  };
  engine::Runtime rt(std::move(ro));
  if (!run.sceneJson.empty()) rt.addScene(run.scene, run.sceneJson);
  engine::watch::RaceWatch watch(rt, marbles::watchOptions(0, false));
  if (!rt.start(run.scene)) throw std::runtime_error("odds: scene '" + run.scene + "' cannot be loaded");
  if (!watch.racing()) throw std::runtime_error("odds: scene '" + run.scene + "' has no race (no track with racers)");
  // 300 s at 1/60 s a frame makes 18000 frames.
  const auto bound = static_cast<std::uint64_t>(kRaceBoundSeconds / kFrameSeconds);
  auto inTime = [&watch, &run] { return run.finishWithin <= 0 || watch.raceTime() <= run.finishWithin; };
  RaceFinish out;
  // Read after every frame on the track: the frame that leaves it (the podium's button, while
  // a racer is still on its way) shows the next scene's empty order.
  auto read = [&watch, &out] {
    // The result is indexed by racer, not by rank: ranked {2, 0, 1} gives racer 2 position 1,
    // racer 0 position 2 and racer 1 position 3. A racer still on its way gets its current
    // position, with the last field false.
    const engine::watch::RaceOrder& order = watch.order();
    out.resize(order.size());
    const std::vector<std::size_t>& ranked = order.order();
    for (std::size_t k = 0; k < ranked.size(); ++k) {
      const engine::watch::RacerState& r = order.racer(ranked[k]);
      out[ranked[k]] = {r.code, r.startSlot, static_cast<int>(k + 1), r.place != 0};
    }
  };
  // Read once before the first frame, so that there is an order to return even if that frame
  // leaves the scene.
  read();
  while (!watch.order().settled() && rt.frameCount() < bound && inTime()) {
    rt.frame();
    if (rt.activeSceneName() != run.scene) break;
    read();
  }
  return out;
}

int runOddsWorker(const OddsRun& run, std::uint64_t index, std::uint64_t count, std::ostream& out) {
  for (std::uint64_t i = index; i < run.races; i += count) {
    out << engine::watch::raceLine(i, raceOnce(run, i)) << "\n";
    // Without a flush per race, finished lines could sit in the buffer and be lost when SIGTERM
    // ends the worker.
    out.flush();
  }
  return 0;
}

std::string selfExe() {
  char buf[PATH_MAX];
  // readlink adds no terminating null, so the string is built from the returned length; a failure
  // gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

OddsGathered runOddsWorkers(const OddsRun& run, const std::string& exe, unsigned jobs, const OddsWatch& watch) {
  OddsGathered got{engine::watch::OddsTally(run.races), false, {}};
  // Zero jobs count as one, and 8 jobs for 3 races become 3 workers.
  const auto count = static_cast<unsigned>(
      std::min<std::uint64_t>(std::max(jobs, 1u), std::max<std::uint64_t>(run.races, 1)));
  std::vector<Worker> workers(count);
  std::vector<pollfd> polled;
  polled.reserve(2 * count + 1);
  engine::ProgressLine progress({"odds", "races", run.races, count, watch.progress});
  for (unsigned w = 0; w < count && got.error.empty(); ++w) {
    int out[2], err[2];
    // Close-on-exec keeps a later worker from inheriting these ends; a write end held there would
    // delay the end of file on this pipe.
    if (pipe2(out, O_CLOEXEC) != 0) {
      got.error = std::string("odds: no pipe for a worker: ") + std::strerror(errno);
      break;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
      got.error = std::string("odds: no pipe for a worker: ") + std::strerror(errno);
      close(out[0]);
      close(out[1]);
      break;
    }
    std::vector<std::string> args{"--scenes",      run.scenesDir,
                                  "--seed",        std::to_string(run.seed),
                                  "--odds",        std::to_string(run.races),
                                  "--odds-worker", std::to_string(w) + "/" + std::to_string(count)};
    if (run.trackCandidate)  // the worker builds the same scene from the candidate, named by the run
      args.insert(args.end(), {"--track-candidate", std::to_string(*run.trackCandidate)});
    args.insert(args.end(), {"--scene", run.scene});
    workers[w].pid = spawn(exe, args, out[1], err[1]);
    // The parent must drop its write ends, or its reads would never see the end of the pipes.
    close(out[1]);
    close(err[1]);
    workers[w].out = out[0];
    workers[w].err = err[0];
    if (workers[w].pid == 0) got.error = "odds: cannot start " + exe;
  }

  auto take = [&got](const std::string& line) {
    auto parsed = engine::watch::parseRaceLine(line);
    if (!parsed || !got.tally.add(parsed->first, parsed->second)) got.error = "odds: a worker printed '" + line + "'";
  };
  auto relay = [&progress](const std::string& line) { progress.interject(line); };
  bool stopping = false;  // the workers were told to end
  auto stopAll = [&workers, &stopping] {
    stopping = true;
    // kill with pid 0 would signal the parent's own process group, hence the test.
    for (const Worker& w : workers)
      if (w.pid != 0) kill(w.pid, SIGTERM);
  };
  auto stopAsked = [&watch] {
    pollfd p{watch.stopFd, POLLIN, 0};
    return watch.stopFd >= 0 && poll(&p, 1, 0) > 0;
  };
  if (!got.error.empty()) stopAll();  // the ones started go too
  for (;;) {
    polled.clear();
    for (const Worker& w : workers)
      for (const int fd : {w.out, w.err})
        if (fd >= 0) polled.push_back({fd, POLLIN, 0});
    if (polled.empty()) break;
    // The stop descriptor is left out once stopping, as it may stay readable and make each poll
    // return at once.
    if (!stopping && watch.stopFd >= 0) polled.push_back({watch.stopFd, POLLIN, 0});
    const int ready = poll(polled.data(), polled.size(), static_cast<int>(1000 * engine::ProgressLine::kTerminalEvery));
    // After EINTR the loop goes on: the revents are still the 0 they were pushed with, so nothing
    // is read this turn.
    if (ready < 0 && errno != EINTR) {
      got.error = std::string("odds: waiting for the workers: ") + std::strerror(errno);
      stopAll();
      break;
    }
    for (const pollfd& p : polled) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (p.fd == watch.stopFd) {
        got.stopped = true;
        stopAll();  // what they finished is in their pipes still, read to the end below
        continue;
      }
      for (Worker& w : workers) {
        // A race line cut short at the end of stdout stays in outPending and is not counted,
        // whereas a last stderr line without a newline is relayed.
        if (w.out == p.fd) readLines(w.out, w.outPending, take);
        if (w.err == p.fd && !readLines(w.err, w.errPending, relay) && !w.errPending.empty()) {
          relay(w.errPending);
          w.errPending.clear();
        }
      }
    }
    progress.advance(got.tally.count());
  }
  for (const Worker& w : workers)
    for (const int fd : {w.out, w.err})
      if (fd >= 0) close(fd);
  // Ctrl-C on a terminal reaches the workers too, and they may all end before the stop is read.
  if (!got.stopped && got.error.empty() && stopAsked()) got.stopped = stopping = true;
  for (const Worker& w : workers) {
    if (w.pid == 0) continue;
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is expected once the workers were told to stop; at other times it is a
    // failure.
    const bool ended = stopping && WIFSIGNALED(status);
    if (!ended && (!WIFEXITED(status) || WEXITSTATUS(status) != 0) && got.error.empty())
      got.error = "odds: a worker failed (its errors are above)";
  }
  // A stopped run may lack races, so the search for gaps is for runs that went to their end.
  if (got.error.empty() && !got.stopped)
    for (std::uint64_t i = 0; i < run.races; ++i)
      if (!got.tally.has(i)) {
        got.error = "odds: race " + std::to_string(i) + " is missing";
        break;
      }
  if (got.error.empty())
    progress.finish(got.stopped);
  else
    progress.abandon();
  return got;
}

}  // namespace player
