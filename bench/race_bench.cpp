// Races and a whole tournament as the player runs them (`marbles --autoplay`: the same loop,
// report included): game seconds per wall-clock second, for each track scene and for the whole
// tournament from the runtime's creation to the standings' end.

#include <cstdio>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "autoplay_report.h"
#include "bench_util.h"
#include "game_run.h"

namespace {

constexpr double kBoundSeconds = 600;  // as the player's autoplay bound

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

struct Scene {
  double wall = 0, game = 0;
};

struct Tournament {
  std::map<std::string, Scene> scenes;
  double wall = 0, game = 0;
  int races = 0;
};

Tournament tournament(const bench::Args& a) {
  NullBuffer nothing;
  std::ostream out(&nothing);
  Tournament t;
  const double start = bench::nowSeconds();
  bench::GameRun g(a);
  engine::Runtime& rt = *g.rt;
  player::AutoplayReport report(out, g.watch.get());
  rt.start("Menu");
  report.observe(rt);
  while (!report.finished() && rt.realtimeSinceLaunch() < kBoundSeconds) {
    const std::string scene = rt.activeSceneName();
    const double game0 = rt.realtimeSinceLaunch();
    const double t0 = bench::nowSeconds();
    rt.frame();
    report.observe(rt);
    Scene& s = t.scenes[scene];
    s.wall += bench::nowSeconds() - t0;
    s.game += rt.realtimeSinceLaunch() - game0;
  }
  t.game = rt.realtimeSinceLaunch();
  t.races = report.races();
  g.watch.reset();
  g.sound.reset();
  g.rt.reset();
  t.wall = bench::nowSeconds() - start;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  std::map<std::string, std::vector<double>> speed;
  std::vector<double> whole, wall;
  for (int r = 0; r < a.reps; ++r) {
    const Tournament t = tournament(a);
    std::printf("rep %d: %d races, %.1f s of game time in %.3f s: %.0fx real time\n", r + 1, t.races, t.game, t.wall,
                t.game / t.wall);
    whole.push_back(t.game / t.wall);
    wall.push_back(t.wall);
    for (const auto& [scene, s] : t.scenes)
      if (bench::isTrack(scene)) speed[scene].push_back(s.game / s.wall);
  }
  for (const auto& [scene, v] : speed) bench::row(scene + " race speed", bench::spreadOf(v), "x real time", "");
  bench::row("tournament speed", bench::spreadOf(whole), "x real time", ">= 330");
  bench::row("tournament wall time", bench::spreadOf(wall), "s", "");
  return 0;
}
