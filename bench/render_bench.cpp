// Drawing a frame of Track1 mid-race at 1280x720 with this machine's GL (llvmpipe here): the
// draw list, the sun's shadow map, the lit surfaces and the resolve, waited for with glFinish.
// One case per multisampling setting: the player's (the renderer's own choice for this
// context), and 4x and none forced, to show what each costs. Counters: draw calls, triangles
// and the CPU time of all threads, per frame. Goal: at most 8 ms in the player's setting.
//
// Defaults: 5 repetitions of at least 2 s each, aggregates only; any --benchmark_* flag given
// overrides them. LP_NUM_THREADS sets llvmpipe's rasteriser threads.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "engine/render/context.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "scene/game_scenes_support.h"

namespace {

constexpr int kMidRace = 900;  // frames: the racers are spread over the first bends
constexpr int kWidth = 1280, kHeight = 720;

// CPU seconds of every thread of the process: llvmpipe's rasteriser threads included, so a
// figure that other work on the machine does not inflate as much as the wall clock's.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Track1 with its race started and kMidRace frames played; nullptr when it does not load.
std::unique_ptr<gamescenes::Game> midRace(benchmark::State& state) {
  auto game = std::make_unique<gamescenes::Game>(3);
  if (!game->rt->start("Track1")) {
    state.SkipWithError("Track1 does not load");
    return nullptr;
  }
  game->rt->frame();
  game->rt->press("start");
  game->rt->frames(kMidRace);
  return game;
}

struct FrameCase {
  const char* name;
  int samples;  // RenderSettings::samples; kAutoSamples: the player's setting
};

const FrameCase kFrameCases[] = {
    {"player", engine::render::kAutoSamples},
    {"msaa4", 4},
    {"msaa_off", 0},
};

void frame(benchmark::State& state, const FrameCase& c) {
  std::string error;
  engine::render::ContextSettings cs;
  cs.width = kWidth;
  cs.height = kHeight;
  auto context = engine::render::GlContext::create(cs, error);
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto game = midRace(state);
  if (!game) return;
  engine::render::RenderSettings settings;
  settings.samples = c.samples;
  engine::render::Renderer renderer(settings);
  engine::DrawList list;
  engine::render::FrameStats stats;
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    game->rt->fillDrawList(list);
    stats = renderer.render(list, kWidth, kHeight);
    glFinish();
  }
  state.counters["cpu_ms_all_threads"] = benchmark::Counter((processCpuSeconds() - cpuBefore) * 1e3 /
                                                            double(state.iterations()));
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["items"] = double(list.items.size());
  state.SetLabel(context->description() + ", " + std::to_string(renderer.samples()) + "x MSAA");
}

// The same without the picture: what building the draw list costs the runtime.
void drawList(benchmark::State& state) {
  auto game = midRace(state);
  if (!game) return;
  engine::DrawList list;
  for (auto _ : state) {
    game->rt->fillDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = double(list.items.size());
}

}  // namespace

int main(int argc, char** argv) {
  // The defaults go first so that the command line's own flags win.
  std::vector<char*> args{argv[0]};
  std::string defaults[] = {"--benchmark_min_time=2", "--benchmark_repetitions=5",
                            "--benchmark_report_aggregates_only=true"};
  for (std::string& d : defaults) args.push_back(d.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  for (const FrameCase& c : kFrameCases)
    benchmark::RegisterBenchmark((std::string("BM_Track1MidRace/") + c.name).c_str(), frame, c)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Track1DrawList", drawList)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
