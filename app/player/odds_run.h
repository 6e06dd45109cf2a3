#pragma once

// `--odds N`: N races of one track, each in a runtime of its own with a seed derived from the
// run's seed and the race's number, on worker processes of this very program (the game keeps
// process-wide values, so races share nothing but the read-only scene files). Worker W of J
// races W, W + J, W + 2J, ... and prints a line per race; the table counts the lines in any
// order they come, and is the same on any number of workers.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/host/progress_line.h"
#include "engine/watch/odds.h"

namespace player {

struct OddsRun {
  std::string scenesDir;
  std::string scene;
  std::uint64_t seed = 0;
  std::uint64_t races = 0;
  // A generated track: its candidate seed, which the workers build it from, and its scene.
  std::optional<std::uint64_t> trackCandidate;
  std::string sceneJson;
  double finishWithin = 0;  // > 0: a racer not over the finish after this much race time has not finished
};

// The seed of race `index` of a run.
std::uint64_t oddsRaceSeed(std::uint64_t runSeed, std::uint64_t index);

// One race, here: every racer's start slot and place. Throws std::runtime_error when the scene
// cannot be loaded or has no race.
engine::watch::RaceFinish raceOnce(const OddsRun& run, std::uint64_t index);

// A worker's part: races index, index + count, ... each printed as its race line. 0 when all ran.
int runOddsWorker(const OddsRun& run, std::uint64_t index, std::uint64_t count, std::ostream& out);

// How a run of workers is watched: its progress on stderr, and a stop it heeds.
struct OddsWatch {
  engine::ProgressStyle progress = engine::ProgressStyle::Off;
  int stopFd = -1;  // once readable: stop the workers and keep the races they finished
};

// What the workers gathered: every race they finished, each once.
struct OddsGathered {
  engine::watch::OddsTally tally;
  bool stopped = false;  // the stop came while they ran: tally holds what they had finished
  std::string error;     // a worker failed or printed what is not a race line; empty when none did
};

// Starts `jobs` workers of the program at exe (no more than there are races) and gathers their
// races. Everything that grows with the run is allocated before the first worker starts. The
// workers' stderr comes through here, so a progress line drawn on a terminal steps aside for it.
OddsGathered runOddsWorkers(const OddsRun& run, const std::string& exe, unsigned jobs, const OddsWatch& watch = {});

// This program's own file (/proc/self/exe), for starting its workers.
std::string selfExe();

}  // namespace player
