// The race watch's cost per frame on the game's Track1, mid-race: the order update alone (every
// racer's progress along the centreline, then the order), and a whole frame of the game with
// and without the watch beside it.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/watch/race_watch.h"
#include "scene/game_scenes_support.h"

namespace {

constexpr int kRaceFrames = 600;  // ten seconds after the start: the field is spread out

// Track1 ten seconds into its race.
std::unique_ptr<gamescenes::Game> midRace() {
  auto g = std::make_unique<gamescenes::Game>(3);
  g->rt->start("Track1");
  g->rt->frame();
  g->rt->press("start");
  g->rt->frames(kRaceFrames);
  return g;
}

void BM_OrderUpdate(benchmark::State& state) {
  const auto g = midRace();
  for (auto _ : state) {
    g->watch->updateProgress();
    benchmark::DoNotOptimize(g->watch->order().order().data());
  }
  state.counters["racers"] = double(g->watch->order().size());
  state.counters["segments"] = double(g->watch->path().points().size() - 1);
}
BENCHMARK(BM_OrderUpdate);

// The order is sorted afresh only when a racer moved: this is the worst case, every frame.
void BM_OrderSortWhenEveryoneMoved(benchmark::State& state) {
  const auto g = midRace();
  engine::watch::RaceOrder order = g->watch->order();
  float nudge = 0;
  for (auto _ : state) {
    nudge += 1e-3f;
    for (std::size_t i = 0; i < order.size(); ++i) order.setProgress(i, g->watch->order().racer(i).progress + nudge);
    benchmark::DoNotOptimize(order.order().data());
  }
}
BENCHMARK(BM_OrderSortWhenEveryoneMoved);

// Arg 1: with the watch. Each run of frames starts again from the same moment of the race.
void BM_TrackFrame(benchmark::State& state) {
  auto g = midRace();
  if (state.range(0) == 0) g->watch.reset();
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 600) {
      state.PauseTiming();
      g = midRace();
      if (state.range(0) == 0) g->watch.reset();
      frames = 0;
      state.ResumeTiming();
    }
    g->rt->frame();
  }
}
BENCHMARK(BM_TrackFrame)->Arg(0)->Arg(1)->ArgName("watch");

}  // namespace

BENCHMARK_MAIN();
