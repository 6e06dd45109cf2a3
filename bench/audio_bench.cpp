// What sound costs: a physics step of sixteen marbles with and without its contact hits read,
// and making every clip at start-up (the silent mixer does nothing else).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/mixer.h"
#include "physics/physics_scenes.h"

namespace {

using namespace physicsscenes;

constexpr int kStepsPerRun = 600;  // rebuild before the marbles come to rest

// Arg 0: hits not reported; 1: reported.
void BM_StepWithHits(benchmark::State& state) {
  std::vector<Placed> bodies = trackBodies();
  for (Placed& m : marbleBodies()) bodies.push_back(std::move(m));
  auto make = [&] {
    auto w = std::make_unique<engine::physics::PhysicsWorld>();
    addAll(*w, bodies, 1);
    w->setReportHits(state.range(0) != 0);
    return w;
  };
  auto w = make();
  std::vector<engine::physics::TriggerEntry> entries;
  std::size_t hits = 0;
  int steps = 0;
  for (auto _ : state) {
    if (++steps == kStepsPerRun) {
      state.PauseTiming();
      w = make();
      steps = 0;
      state.ResumeTiming();
    }
    entries.clear();
    w->step(1.0f / 60, entries);
    hits += w->hits().size();
  }
  state.counters["hits/step"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_StepWithHits)->Arg(0)->Arg(1);

void BM_MakeClips(benchmark::State& state) {
  for (auto _ : state) {
    engine::audio::Mixer m({}, {});
    benchmark::DoNotOptimize(m.seconds(engine::audio::Clip::Chime));
  }
}
BENCHMARK(BM_MakeClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
