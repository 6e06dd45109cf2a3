// Cost of the runtime's own work per frame: per-frame steps over many components, lookups by
// name, and a real active-flag change with its handling.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace {

class Ticker : public platform::Component {
 public:
  void frame() override { ++ticks; }
  long ticks = 0;
};

// Appended rather than "o" + to_string(i), which g++ 12 at -O3 flags as an overlapping copy.
std::string objectName(long i) {
  std::string n = "o";
  n += std::to_string(i);
  return n;
}

engine::RuntimeOptions quiet(platform::Registry& registry) {
  engine::RuntimeOptions o;
  o.registry = &registry;
  o.log = [](platform::LogLevel, std::string_view) {};
  return o;
}

void BM_FrameWithComponents(benchmark::State& state) {
  platform::Registry registry;
  engine::Runtime rt(quiet(registry));
  for (int i = 0; i < state.range(0); ++i) rt.create(objectName(i))->add<Ticker>();
  rt.frame();
  for (auto _ : state) rt.frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(16)->Arg(256)->Arg(4096);

void BM_FindByNameLastOf(benchmark::State& state) {
  platform::Registry registry;
  engine::Runtime rt(quiet(registry));
  for (int i = 0; i < state.range(0); ++i) rt.create(objectName(i));
  const std::string last = objectName(state.range(0) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(rt.findByName(last));
}
BENCHMARK(BM_FindByNameLastOf)->Arg(16)->Arg(256);

void BM_ActiveFlagToggle(benchmark::State& state) {
  platform::Registry registry;
  engine::Runtime rt(quiet(registry));
  platform::Object o = rt.create("flag");
  for (int i = 0; i < 8; ++i) rt.create("child", o)->add<Ticker>();
  bool on = true;
  for (auto _ : state) {
    on = !on;
    o->setActive(on);
  }
}
BENCHMARK(BM_ActiveFlagToggle);

void BM_ActiveFlagSameValue(benchmark::State& state) {
  platform::Registry registry;
  engine::Runtime rt(quiet(registry));
  platform::Object o = rt.create("flag");
  for (auto _ : state) o->setActive(true);
}
BENCHMARK(BM_ActiveFlagSameValue);

}  // namespace

BENCHMARK_MAIN();
