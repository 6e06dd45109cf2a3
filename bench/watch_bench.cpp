// The race watch beside Track1's race, as the player has it: the order update of one frame
// (every racer's progress along the centreline, then the order) ten seconds into the race,
// and the frames of the race's first twenty seconds with and without the watch.

#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/watch/race_watch.h"
#include "game_run.h"

namespace {

constexpr int kFrames = 1200;       // twenty seconds of the race
constexpr int kSpreadFrames = 600;  // ten seconds after the start: the field is spread out
constexpr int kUpdates = 20000;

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
  std::vector<double> update, plain, watched;
  std::size_t racers = 0, segments = 0;
  for (int r = 0; r < a.reps; ++r) {
    {
      bench::GameRun g(a, false);
      engine::watch::RaceWatch* w = g.watch.get();
      g.rt->start("Track1");
      g.rt->frame();
      g.rt->press("start");
      g.rt->frames(kSpreadFrames);
      const double t0 = bench::nowSeconds();
      std::size_t sink = 0;
      for (int i = 0; i < kUpdates; ++i) {
        w->updateProgress();
        sink += w->order().order().front();
      }
      update.push_back(1e6 * (bench::nowSeconds() - t0) / kUpdates);
      racers = w->order().size() + sink * 0;
      segments = w->path().points().size() - 1;
    }
    plain.push_back(raceFrames(a, false));
    watched.push_back(raceFrames(a, true));
  }
  const bench::Spread u = bench::spreadOf(update), p = bench::spreadOf(plain), w = bench::spreadOf(watched);
  std::printf("order update: %.3f us a frame (%zu racers, %zu segments); Track1 frames %.1f us, watched %.1f us\n",
              u.median, racers, segments, p.median, w.median);
  bench::row("race order update a frame", u, "us", "");
  bench::row("Track1 frame", p, "us", "");
  bench::row("Track1 frame, watched", w, "us", "");
  return 0;
}
