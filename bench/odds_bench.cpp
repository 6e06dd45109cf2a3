// Races per second of an odds run of Track1 on the built player's worker processes: on one
// worker, and on one per core; their ratio is how well the races spread over the cores.

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "odds_run.h"

namespace {

double racesPerSecond(const bench::Args& a, unsigned jobs, std::uint64_t races) {
  const player::OddsRun run{a.scenes, "Track1", a.seed, races, {}, {}, 0};
  const double t0 = bench::nowSeconds();
  if (const player::OddsGathered got = player::runOddsWorkers(run, MARBLES_PLAYER, jobs); !got.error.empty()) {
    std::fprintf(stderr, "%s\n", got.error.c_str());
    return 0;
  }
  return double(races) / (bench::nowSeconds() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<double> one, all, ratio;
  for (int r = 0; r < a.reps; ++r) {
    one.push_back(racesPerSecond(a, 1, 8));
    all.push_back(racesPerSecond(a, cores, 8 * cores));
    ratio.push_back(all.back() / one.back());
  }
  std::printf("odds races: %.2f/s on one worker, %.2f/s on %u; %.2fx\n", bench::spreadOf(one).median,
              bench::spreadOf(all).median, cores, bench::spreadOf(ratio).median);
  bench::row("odds races on one worker", bench::spreadOf(one), "races/s", "");
  bench::row("odds races on one worker per core", bench::spreadOf(all), "races/s", "");
  bench::row("odds scaling, all cores over one", bench::spreadOf(ratio), "x", "");
  return 0;
}
