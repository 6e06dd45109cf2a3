// The race watch beside Track1's race, as the player has it: the frames of the race's first
// twenty seconds with and without the watch, and what the watch adds to a frame. (The watch
// measures only after something moved, so its update is timed within real frames.)

#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/watch/race_watch.h"
#include "game_run.h"

namespace {

constexpr int kFrames = 1200;  // twenty seconds of the race

// Microseconds a frame over the race's first frames.
double raceFrames(const bench::Args& a, bool watched) {
  bench::GameRun g(a, false);
  if (!watched) g.watch.reset();
  g.rt->start("Track1");
  g.rt->frame();
  g.rt->press("start");
  const double t0 = bench::nowSeconds();
  g.rt->frames(kFrames);
  return 1e6 * (bench::nowSeconds() - t0) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  std::vector<double> plain, watched, added;
  for (int r = 0; r < a.reps; ++r) {
    plain.push_back(raceFrames(a, false));
    watched.push_back(raceFrames(a, true));
    added.push_back(watched.back() - plain.back());
  }
  const bench::Spread p = bench::spreadOf(plain), w = bench::spreadOf(watched), d = bench::spreadOf(added);
  std::printf("Track1 frames %.1f us, watched %.1f us: the watch adds %.2f us a frame\n", p.median, w.median, d.median);
  bench::row("Track1 frame", p, "us", "");
  bench::row("Track1 frame, watched", w, "us", "");
  bench::row("the watch a frame", d, "us", "");
  return 0;
}
