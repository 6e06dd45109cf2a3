#pragma once

// `--odds N`: N races of one track, each in a runtime of its own with a seed derived from the
// run's seed and the race's number, on worker processes of this very program (the game keeps
// process-wide values, so races share nothing but the read-only scene files). Worker W of J
// races W, W + J, W + 2J, ... and prints a line per race; the table is made from the lines in
// race order, so it is the same on any number of workers.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/watch/odds.h"

namespace player {

struct OddsRun {
  std::string scenesDir;
  std::string scene;
  std::uint64_t seed = 0;
  std::uint64_t races = 0;
};

// The seed of race `index` of a run.
std::uint64_t oddsRaceSeed(std::uint64_t runSeed, std::uint64_t index);

// One race, here: every racer's start slot and place. Throws std::runtime_error when the scene
// cannot be loaded or has no race.
engine::watch::RaceFinish raceOnce(const OddsRun& run, std::uint64_t index);

// A worker's part: races index, index + count, ... each printed as its race line. 0 when all ran.
int runOddsWorker(const OddsRun& run, std::uint64_t index, std::uint64_t count, std::ostream& out);

// Starts `jobs` workers of the program at exe and gathers the races in their order; nullopt
// with error set when a worker failed.
std::optional<std::vector<engine::watch::RaceFinish>> runOddsWorkers(const OddsRun& run, const std::string& exe,
                                                                     unsigned jobs, std::string& error);

// This program's own file (/proc/self/exe), for starting its workers.
std::string selfExe();

}  // namespace player
