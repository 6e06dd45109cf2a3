// The race watch beside Track1's race, as the player has it: the frames of the race's first
// twenty seconds with and without the watch, and what the watch adds to a frame. (The watch
// measures only after something moved, so its update is timed within real frames.) Also the
// track path's reading alone, over the racers' positions of those frames, each racer keeping
// its segment from one reading to the next as the watch does.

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

// Nanoseconds a reading over the positions of the race's first frames, recorded once.
struct Recorded {
  engine::watch::TrackPath path;
  std::vector<std::vector<platform::Vec3>> frames;  // each frame, every racer's position
};

Recorded record(const bench::Args& a) {
  bench::GameRun g(a, false);
  g.rt->start("Track1");
  g.rt->frame();
  g.rt->press("start");
  Recorded r{engine::watch::TrackPath(g.rt->trackLines()), {}};
  const std::vector<platform::Object> racers = g.rt->dynamicObjects();
  for (int f = 0; f < kFrames; ++f) {
    g.rt->frame();
    std::vector<platform::Vec3>& at = r.frames.emplace_back();
    for (platform::Object o : racers)
      if (const platform::SceneObject* s = o.get()) at.push_back(s->position());
  }
  return r;
}

double readings(const Recorded& r) {
  constexpr int kRounds = 20;
  std::vector<std::size_t> hints(r.frames.front().size(), 0);
  float sum = 0;
  long n = 0;
  const double t0 = bench::nowSeconds();
  for (int round = 0; round < kRounds; ++round)
    for (const std::vector<platform::Vec3>& at : r.frames)
      for (std::size_t i = 0; i < at.size() && i < hints.size(); ++i, ++n) sum += r.path.progress(at[i], hints[i]);
  const double t = bench::nowSeconds() - t0;
  if (sum == -1) std::printf("\n");  // keeps the readings
  return 1e9 * t / double(n);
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
  const Recorded recorded = record(a);
  std::vector<double> reading;
  for (int r = 0; r < a.reps; ++r) reading.push_back(readings(recorded));
  const bench::Spread p = bench::spreadOf(plain), w = bench::spreadOf(watched), d = bench::spreadOf(added);
  std::printf("Track1 frames %.1f us, watched %.1f us: the watch adds %.2f us a frame\n", p.median, w.median, d.median);
  bench::row("Track1 frame", p, "us", "");
  bench::row("Track1 frame, watched", w, "us", "");
  bench::row("the watch a frame", d, "us", "");
  bench::row("a track path reading", bench::spreadOf(reading), "ns", "");
  return 0;
}
