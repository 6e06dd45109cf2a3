// Races per second of an odds run of Track1 on the built player's worker processes: on one
// worker, and on one per core; the ratio of the two is how well the work spreads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "odds_run.h"

namespace {

void BM_OddsRaces(benchmark::State& state) {
  const auto jobs = static_cast<unsigned>(state.range(0) > 0 ? state.range(0)
                                                             : std::max(1u, std::thread::hardware_concurrency()));
  const player::OddsRun run{MARBLES_SOURCE_DIR "/scenes", "Track1", 1, std::uint64_t(4 * jobs)};
  std::uint64_t races = 0;
  for (auto _ : state) {
    std::string error;
    const auto done = player::runOddsWorkers(run, MARBLES_PLAYER, jobs, error);
    if (!done) state.SkipWithError(error.c_str());
    races += run.races;
  }
  state.counters["jobs"] = jobs;
  state.counters["races/s"] = benchmark::Counter(double(races), benchmark::Counter::kIsRate);
}
// 1: one worker; 0: one per core.
BENCHMARK(BM_OddsRaces)->Arg(1)->Arg(0)->ArgName("jobs")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
