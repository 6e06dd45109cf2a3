// Drawing a frame of Track1 mid-race at 1280x720 with this machine's GL (llvmpipe here): the
// draw list, the sun's shadow map, the lit surfaces and the resolve, waited for with glFinish;
// with 4x multisampling (the player's setting) and without, to show what it costs. Counters:
// draw calls and triangles per frame. Goal: at most 8 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/context.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "scene/game_scenes_support.h"

namespace {

constexpr int kMidRace = 900;  // frames: the racers are spread over the first bends

void BM_Track1MidRace(benchmark::State& state) {
  std::string error;
  engine::render::ContextSettings c;
  c.width = 1280;
  c.height = 720;
  auto context = engine::render::GlContext::create(c, error);
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  gamescenes::Game game(3);
  if (!game.rt->start("Track1")) {
    state.SkipWithError("Track1 does not load");
    return;
  }
  game.rt->frame();
  game.rt->press("start");
  game.rt->frames(kMidRace);
  engine::render::RenderSettings settings;
  settings.samples = int(state.range(0));
  engine::render::Renderer renderer(settings);
  engine::DrawList list;
  engine::render::FrameStats stats;
  for (auto _ : state) {
    game.rt->fillDrawList(list);
    stats = renderer.render(list, 1280, 720);
    glFinish();
  }
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["items"] = double(list.items.size());
  state.SetLabel(context->description() + ", " + std::to_string(renderer.samples()) + "x MSAA");
}
BENCHMARK(BM_Track1MidRace)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same without the picture: what building the draw list costs the runtime.
void BM_Track1DrawList(benchmark::State& state) {
  gamescenes::Game game(3);
  if (!game.rt->start("Track1")) {
    state.SkipWithError("Track1 does not load");
    return;
  }
  game.rt->frame();
  game.rt->press("start");
  game.rt->frames(kMidRace);
  engine::DrawList list;
  for (auto _ : state) {
    game.rt->fillDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_Track1DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
